// The engine as the benchmarks use it: headless and silent, started.
#pragma once

#include "engine/hge.h"

#include <cstdlib>

inline HGE* StartHeadlessEngine() {
    ::setenv("LARKSPUR_HEADLESS", "1", 1);
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_USESOUND, false);
    hge->System_Initiate();
    return hge;
}
