#pragma once

#include "engine/hge.h"

// Runs the game on the engine and shuts the engine down and releases it on
// every path. The game's own and standard exceptions are logged and passed
// on; any other is logged as "unknown error." and the result is false.
bool run_game(HGE* hge);
