/*
 * Normalises, measures and rotates 2D vectors; unit lengths come from an approximate inverse
 * square root, while Magnitude uses the exact one.
 */
#include "helpers/values/hgevector.h"

#include <cmath>
#include <cstdint>
#include <cstring>

float FastInvSqrt(float x) {
    std::int32_t i;
    std::memcpy(&i, &x, sizeof i);
    // Integer arithmetic on the float's bits gives a first estimate, which the return line refines
    // once. For 0 the result is large but finite, so MakeUnit leaves a zero vector at zero.
    const std::int32_t j = 0x5F3759DF - (i >> 1);
    float y;
    std::memcpy(&y, &j, sizeof y);
    const double yd = y;
    return static_cast<float>(yd * (1.5 - 0.4999 * static_cast<double>(x) * yd * yd));
}

float hgeVector::Magnitude() const { return static_cast<float>(std::sqrt(DotProduct(*this))); }

hgeVector& hgeVector::MakeUnit() {
    const float k = FastInvSqrt(DotProduct(*this));
    x *= k;
    y *= k;
    return *this;
}

float hgeVector::Angle(const hgeVector* v) const {
    if (!v) return std::atan2(y, x);
    hgeVector s = *this, t = *v;
    s.MakeUnit();
    t.MakeUnit();
    // The approximate unit lengths can put the dot product a hair outside
    // [-1, 1], where the arc cosine has no value.
    float d = s.DotProduct(t);
    if (d > 1.0f) d = 1.0f;
    if (d < -1.0f) d = -1.0f;
    return std::acos(d);
}

hgeVector& hgeVector::Rotate(float a) {
    const float c = std::cos(a), s = std::sin(a);
    // Both results need the old x and y.
    const float nx = x * c - y * s;
    const float ny = x * s + y * c;
    x = nx;
    y = ny;
    return *this;
}
