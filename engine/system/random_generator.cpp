/*
 * Turns one 64-bit state into a sequence of numbers, which repeats for an equal nonzero seed.
 */
#include "engine/system/random_generator.h"

#include <chrono>
#include <utility>

namespace engine {

void RandomGenerator::Seed(int seed) {
    std::uint64_t s = static_cast<std::uint32_t>(seed);
    if (seed == 0) {
        s = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
    state_ = s * 0x9E3779B97F4A7C15ULL + 1;
    Next();
}

// splitmix64: small, fast and with no bad seeds.
std::uint64_t RandomGenerator::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int RandomGenerator::Int(int min, int max) {
    if (min > max) std::swap(min, max);
    // Counted in 64 bits, since the full int range has 4294967296 values. Int(5, 3) swaps its
    // ends, gets span 3 and returns 3 plus 0, 1 or 2.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

float RandomGenerator::Float(float min, float max) {
    // The upper 53 bits, as many as a double holds exactly, over 2^53 give a unit in [0, 1).
    const double unit = static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

}  // namespace engine
