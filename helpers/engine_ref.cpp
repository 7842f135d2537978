/*
 * One global factory pointer is consulted at each request, so changing it affects later references
 * only.
 */
#include "helpers/engine_ref.h"

namespace helpers {

namespace {
EngineFactory g_factory = nullptr;
}

HGE* AcquireEngine() { return g_factory ? g_factory(HGE_VERSION) : hgeCreate(HGE_VERSION); }

void SetEngineFactory(EngineFactory factory) { g_factory = factory; }

}  // namespace helpers
