// The table "hge": controls.
#include "lua_support/args.h"
#include "lua_support/hge_functions.h"

namespace hge_api {}  // namespace hge_api
