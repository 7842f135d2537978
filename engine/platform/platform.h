// What the game needs of the operating system, in Linux terms: the program
// path and working folder, the player's data folder, files, the message box
// and the message queue, the clipboard, debugger output, launching a file or
// address and the primary display's size. The single-instance lock and the
// run-time options have modules of their own beside this one.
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
// True when a file can be created in the folder (checked by making one).
bool IsWritableFolder(const std::string& folder);
// True when the file can be opened for writing (it is not created).
bool IsWritableFile(const std::string& path);
// The title as one folder name: '/', '\', NUL and control characters become
// '_', and a name that is empty or only dots becomes "_" followed by it.
// Ordinary titles stay as they are.
std::string SafeFolderName(const std::string& title);
bool CopyFileOverwrite(const std::string& from, const std::string& to);
bool DeleteFile(const std::string& path);

// SIGINT and SIGTERM: the first asks the game to close (TakeCloseSignal
// reports it once); a second one ends the process at once, whatever the game
// is doing, with a line on standard error.
void InstallCloseSignals();
bool TakeCloseSignal();

// The refresh rate of the first display in frames a second, 0 when the
// video system is not running or the display does not say.
int DisplayRefreshRate();

// Sent where a debugger would see it: standard error while a debugger is
// attached, else nowhere (a failure that ends the game reaches standard
// error once, through the error box); also nowhere when silenced (as the
// fuzz targets do, whose inputs fail by the million).
void DebugOutput(const std::string& text);
void SilenceDebugOutput();
// The error box: written to standard error and, when a display is there,
// shown with the system's message box. False when there is a display but the
// box could not be shown on it (or LARKSPUR_ERROR_BOX=window asks for the
// game's own window instead), so the caller can show the text another way.
bool ShowErrorBox(const std::string& caption, const std::string& text);
// Drops every pending window message unhandled, so a box comes up on a quiet queue.
void DiscardPendingEvents();
// The clipboard's text as UTF-8; false when it holds none or there is no
// window to ask through.
bool ClipboardText(std::string* utf8);
// Hands a file or address to the desktop's opener, without a shell.
bool Launch(const std::string& target);

// The desktop size of the primary display; false while no display is open.
bool PrimaryDisplaySize(int* width, int* height);

}  // namespace platform
