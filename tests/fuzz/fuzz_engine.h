// The in-memory test engine, routed to every helper object and cleared for
// the next input; files exist only where the target puts them.
#pragma once

#include "tests/support/fake_hge.h"
#include "helpers/engine_ref.h"

inline FakeHge& FreshFuzzEngine() {
    static const bool routed = (helpers::SetEngineFactory(&FakeHge::Create), true);
    (void)routed;
    FakeHge& engine = FakeHge::Instance();
    engine.ResetState();
    engine.readsDisk = false;
    return engine;
}
