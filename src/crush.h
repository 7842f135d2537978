// Failure reporting: the game's one exception type and its assertion forms.
#pragma once

#include <exception>
#include <string>

class crush_exception : public std::exception {
public:
    // Builds "file(line):message\n", the file from the source tree's root
    // ("src/main/main.cpp"), and sends it to the debugger output.
    crush_exception(const char* file, int line, const std::string& message);
    crush_exception(const crush_exception&) = default;
    crush_exception& operator=(const crush_exception&) = default;
    ~crush_exception() override = default;

    const char* what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_text;
};

// Raises a failure with the message alone.
#define CRUSH(message) throw crush_exception(__FILE__, __LINE__, (message))

// Raises "Assert error: <message> <expression>" when the expression is false.
#define CRUSH_ASSERT(expression, message) \
    CRUSH_ASSERT_TEXT(expression, message, #expression)

// The same with the expression's text given, where the checked code and the
// text that names it differ.
#define CRUSH_ASSERT_TEXT(expression, message, text)                                              \
    do {                                                                                           \
        if (!(expression))                                                                         \
            throw crush_exception(__FILE__, __LINE__, std::string("Assert error: ") + (message) + " " + (text)); \
    } while (0)
