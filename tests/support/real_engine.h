// The real engine (headless under the tests, which run with
// LARKSPUR_HEADLESS=1) held for one scope: for tests that need an engine but
// watch nothing of it but its own states and files.
#pragma once

#include "engine/hge.h"

namespace testing_support {

class RealEngine {
public:
    RealEngine() : hge_(hgeCreate(HGE_VERSION)) {}
    ~RealEngine() { hge_->Release(); }
    RealEngine(const RealEngine&) = delete;
    RealEngine& operator=(const RealEngine&) = delete;
    HGE* get() const { return hge_; }
    HGE* operator->() const { return hge_; }

private:
    HGE* hge_;
};

}  // namespace testing_support
