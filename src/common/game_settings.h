// The game's process-wide settings: where the player's files live, the
// title, and the window's close request and its script handler.
#pragma once

#include <string>

// The player folder, with its trailing separator; set when the game starts.
extern std::string g_userDataPath;
extern const std::string g_logFileName;
extern const std::string g_iniFileName;
extern std::string g_gameTitle;
// Set by the scripts to let the window close.
extern bool g_closeWindow;
// The global script function that the window's close button calls.
extern std::string g_exitHandlerName;
// Whether the game offers trophies and more games, from the settings.
extern bool g_trophiesFlag;
extern bool g_moreGamesFlag;

// The installation's settings file, relative to the program folder.
extern const char* const kInitialConfigPath;
