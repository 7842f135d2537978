// The random numbers of the particle kit: the engine's, or a generator of
// its own whose seed repeats the same effects.
#pragma once

#include "engine/hge.h"

#include <cstdint>

class KitRandom {
public:
    // With an engine, its numbers; without one, the kit's own from the seed
    // (0 takes a fixed seed).
    KitRandom(HGE* engine, int seed);

    // A number in [min, max].
    float Float(float min, float max);

private:
    HGE* m_engine;
    std::uint32_t m_state;
};
