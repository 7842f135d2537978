// The table "hge": system, settings, files, the schedule, events, trophies and the log.
#include "lua_support/args.h"
#include "lua_support/hge_functions.h"

namespace hge_api {}  // namespace hge_api
