// What the game needs of the operating system, in Linux terms: the program
// path and working folder, the player's data folder, files, the message box
// and the message queue, the clipboard, debugger output and launching a file
// or address. The single-instance lock and the run-time options have modules
// of their own beside this one.
#pragma once

#include <string>

namespace platform {

// Full path of the running program (from /proc/self/exe), or "" on failure.
std::string ProgramPath();
bool SetWorkingFolder(const std::string& folder);

// $XDG_DATA_HOME, else $HOME/.local/share, created when missing; "" on failure.
std::string ApplicationDataFolder();
bool PathExists(const std::string& path);
bool CreateFolder(const std::string& path);   // true when it exists afterwards
bool CopyFileOverwrite(const std::string& from, const std::string& to);
bool DeleteFile(const std::string& path);

// Sent where a debugger would see it: standard error.
void DebugOutput(const std::string& text);
// The error box: written to standard error and, when a display is there, shown.
void ShowErrorBox(const std::string& caption, const std::string& text);
// Drops every pending window message unhandled, so a box comes up on a quiet queue.
void DiscardPendingEvents();
// The clipboard's text as UTF-8; false when it holds none or there is no
// window to ask through.
bool ClipboardText(std::string* utf8);
// Hands a file or address to the desktop's opener, without a shell.
bool Launch(const std::string& target);

}  // namespace platform
