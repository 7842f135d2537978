// Every helper object takes its own reference to the engine when it is built
// and gives it back when it is destroyed. The references come from
// hgeCreate; tests may put an in-memory engine in its place.
#pragma once

#include "engine/hge.h"

namespace helpers {

typedef HGE* (*EngineFactory)(int version);

// One more reference to the engine the helpers draw through.
HGE* AcquireEngine();

// Replaces hgeCreate as the source of engine references; null restores it.
void SetEngineFactory(EngineFactory factory);

}  // namespace helpers
