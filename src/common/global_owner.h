// The one owner of an object that the game reaches through a process-wide
// pointer. The owner points the pointer at the object it takes and clears it
// when it deletes the object, so the pointer never names a deleted object;
// a pointer that names another object by then is left as it is. The owner
// lives where the object's lifetime belongs (the game, a test fixture), as a
// rule not in a static: a static deletes its object at the process's exit,
// also in the middle of a frame after a fatal script error. (The system
// cursor animation's owner is one, debug.h: its end only gives back an
// engine reference.)
#pragma once

#include <memory>
#include <utility>

template <class T>
class GlobalOwner {
public:
    explicit GlobalOwner(T*& global) : m_global(global) {}
    ~GlobalOwner() { Reset(); }
    GlobalOwner(const GlobalOwner&) = delete;
    GlobalOwner& operator=(const GlobalOwner&) = delete;

    // Deletes the object held before, takes this one and points the global at it.
    T& Reset(std::unique_ptr<T> object) {
        Reset();
        m_object = std::move(object);
        m_global = m_object.get();
        return *m_object;
    }
    // Deletes the object held, if any, then clears the global if it named it.
    void Reset() {
        if (!m_object) return;
        const bool named = m_global == m_object.get();
        m_object.reset();
        if (named) m_global = nullptr;
    }
    T* Get() const { return m_object.get(); }

private:
    T*& m_global;
    std::unique_ptr<T> m_object;
};
