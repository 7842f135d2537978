// The lean engine, routed to every helper object and to the game's engine
// pointer, with the debugger output silenced: a fuzz target logs nothing.
#pragma once

#include "engine/platform/platform.h"
#include "helpers/engine_ref.h"
#include "tests/fuzz/lean_hge.h"

inline LeanHge& FuzzEngine() {
    static const bool routed = [] {
        helpers::SetEngineFactory(&LeanHge::Create);
        platform::SilenceDebugOutput();
        return true;
    }();
    (void)routed;
    return LeanHge::Instance();
}
