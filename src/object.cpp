#include "object.h"

#include <sstream>

std::string DescribeObject(const std::string& name, const void* address) {
    std::ostringstream out;
    // The stream prints a pointer in full width on every platform.
    out << "'" << name << "' " << address << " ";
    return out.str();
}

std::string Object::Describe() const { return DescribeObject(m_name, this); }
