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

// One engine reference held for the lifetime of its owner. A copy takes a
// reference of its own; assignment keeps the one it has.
class EngineRef {
public:
    EngineRef() : hge_(AcquireEngine()) {}
    EngineRef(const EngineRef&) : EngineRef() {}
    EngineRef& operator=(const EngineRef&) { return *this; }
    ~EngineRef() {
        if (hge_) hge_->Release();
    }
    HGE* operator->() const { return hge_; }
    HGE* get() const { return hge_; }
    explicit operator bool() const { return hge_ != nullptr; }

private:
    HGE* hge_;
};

}  // namespace helpers
