// The engine's one random number generator.
#pragma once

#include <cstdint>

namespace engine {

class RandomGenerator {
public:
    // Seed 0 seeds from the clock.
    void Seed(int seed);
    // Uniform in [min, max], both ends included; the ends may come in any order.
    int Int(int min, int max);
    // Uniform between min and max; min may be above max.
    float Float(float min, float max);

private:
    std::uint64_t Next();
    std::uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace engine
