#include "common/game_settings.h"

std::string g_userDataPath;
const std::string g_logFileName = "game.log";
const std::string g_iniFileName = "config.ini";
std::string g_gameTitle;
bool g_closeWindow = false;
std::string g_exitHandlerName = "CloseGameWindowHandler";

const char* const kInitialConfigPath = "assets/system/all_user_initial_data/config.ini";
bool g_trophiesFlag = true;
bool g_moreGamesFlag = true;
