// The native functions of the table "hge", by area. Each follows the
// argument rules of args.h, reports a failure by throwing crush_exception
// and runs under the guard only: the table in hge_table.cpp is the one
// place that lists them.
#pragma once

#include <lua.hpp>

namespace hge_api {

// Screens, the screen history and dialogs: screen_functions.cpp.

// Controls: control_functions.cpp.

// Audio, the cursor, resources and particles: media_functions.cpp.

// System, settings, files, the schedule, events, trophies and the log:
// system_functions.cpp.

}  // namespace hge_api
