/*
 * Gives random floats from the engine if there is one, otherwise from a xorshift generator that
 * the seed makes repeatable.
 */
#include "particles/magic/kit/kit_random.h"

KitRandom::KitRandom(HGE* engine, int seed)
    : m_engine(engine), m_state(seed != 0 ? static_cast<std::uint32_t>(seed) : 0x9E3779B9u) {}

float KitRandom::Float(float min, float max) {
    if (m_engine != nullptr) return m_engine->Random_Float(min, max);
    // xorshift32: never reaches 0 from a state that is not 0.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // The top 24 bits fit a float exactly, so the fraction stays below 1.
    const float fraction = static_cast<float>(m_state >> 8) / static_cast<float>(1u << 24);
    return min + (max - min) * fraction;
}
