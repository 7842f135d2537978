#include "object.h"

#include <sstream>

std::string Object::Describe() const {
    std::ostringstream out;
    // The stream prints a pointer in full width on every platform.
    out << "'" << m_name << "' " << static_cast<const void*>(this) << " ";
    return out.str();
}
