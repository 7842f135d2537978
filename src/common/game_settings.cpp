/*
 * Defines the settings path; the header's extern declaration gives this const external linkage.
 */
#include "common/game_settings.h"

const char* const kInitialConfigPath = "assets/system/all_user_initial_data/config.ini";
