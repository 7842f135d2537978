// What the game writes for the developer to read: the console's echoes,
// error texts and completion lists and whatever the scripts print. Each
// text goes to the standard output and into a buffer that keeps the most
// recent output, which the console shows.
#pragma once

#include <lua.hpp>

#include <string>

// Writes the text to the standard output and keeps it.
void ConsoleWrite(const std::string& text);
// The kept text: the most recent whole lines of output, up to 16 KB, where a
// line longer than 8 KB keeps its newest 8 KB, beginning with "...".
const std::string& ConsoleOutputText();
void ConsoleOutputClear();

// Replaces the state's global print with one that writes what Lua's print
// writes (each value through tostring, tabs between, a line end) through
// ConsoleWrite, and so io.write and a file's write where they write to the
// standard output (other files are written as before).
void ConsoleInstallPrint(lua_State* L);
