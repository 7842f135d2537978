// Failure reporting: the game's one exception type and its assertion forms,
// and the debug resources (the system font and the system cursor).
#pragma once

#include <exception>
#include <string>

class crush_exception : public std::exception {
public:
    // Builds "file(line):message\n" and sends it to the debugger output.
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

class hgeFont;
class hgeAnimation;

// The system font's file, from the program folder.
inline constexpr const char* kSystemFontPath = "assets/system/font/font.fnt";

extern hgeFont* g_systemFont;          // the developer font, from InitDebug to ReleaseDebug
extern hgeAnimation* g_systemCursor;   // the system cursor animation, never deleted
extern int g_debugInitCount;

// Creates the system font and the system cursor animation; once per process.
void InitDebug();
// Deletes the system font.
void ReleaseDebug();
