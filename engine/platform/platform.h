// What the game needs of the operating system, in Linux terms: the program
// path and working folder, the player's data folder, files, the message box,
// debugger output, launching a file or address, the primary display's size
// and the single-instance lock.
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

// True when the game should run with its headless devices: LARKSPUR_HEADLESS
// set to anything but "0", SDL_VIDEODRIVER=dummy, or no display at all.
bool HeadlessRequested();

// Sent where a debugger would see it: standard error.
void DebugOutput(const std::string& text);
// The error box: written to standard error and, when a display is there, shown.
void ShowErrorBox(const std::string& caption, const std::string& text);
// Hands a file or address to the desktop's opener, without a shell.
bool Launch(const std::string& target);

// The desktop size of the primary display; false while no display is open.
bool PrimaryDisplaySize(int* width, int* height);

}  // namespace platform
