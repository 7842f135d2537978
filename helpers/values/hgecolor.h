// The floating-point colour of fades, tints and particles, and its packing
// to the engine's 0xAARRGGBB.
#pragma once

#include "engine/hge.h"

struct hgeFloatColor {
    float r, g, b, a;

    hgeFloatColor(float _r, float _g, float _b, float _a) : r(_r), g(_g), b(_b), a(_a) {}
    explicit hgeFloatColor(DWORD col) { FromARGB(col); }
    hgeFloatColor() : r(0), g(0), b(0), a(0) {}

    hgeFloatColor& operator+=(const hgeFloatColor& c) {
        r += c.r;
        g += c.g;
        b += c.b;
        a += c.a;
        return *this;
    }
    hgeFloatColor operator*(float s) const { return hgeFloatColor(r * s, g * s, b * s, a * s); }

    // Channels are not clamped: one outside 0..1 spills into its neighbours.
    DWORD ToARGB() const;
    void FromARGB(DWORD col);
};
