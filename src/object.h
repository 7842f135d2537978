// The named base of the game's objects.
#pragma once

#include <string>

class IObject {
public:
    virtual const std::string& GetName() const = 0;
    virtual std::string Describe() const = 0;

protected:
    ~IObject() = default;
};

// The quoted name, a blank, the address and a blank.
std::string DescribeObject(const std::string& name, const void* address);

class Object : public IObject {
public:
    explicit Object(const std::string& name) : m_name(name) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const std::string& GetName() const override { return m_name; }
    // The quoted name, a blank, the object's address and a blank.
    std::string Describe() const override;
    virtual void SetName(const std::string& name) { m_name = name; }

private:
    std::string m_name;
};
