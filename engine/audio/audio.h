// Sound: effects, streams, music and channels over a mixer, played on the
// sound device or, without one, advanced by the engine clock.
#pragma once

#include "engine/hge.h"

namespace engine {

class Audio {
public:
    virtual ~Audio() = default;
    // Called by the main loop once per turn with the time step.
    virtual void Advance(double /*seconds*/) {}
    // HGE_FXVOLUME, HGE_MUSVOLUME and HGE_STREAMVOLUME, 0 to 100.
    virtual void SetVolumes(int /*effects*/, int /*music*/, int /*streams*/) {}
};

}  // namespace engine
