// Whether a quad shows its texture one texel to a pixel: an upright
// rectangle with its corners on whole pixels, the texture unrotated across
// it at its own size, texel edges on pixel edges. Every pixel centre then
// samples a texel centre, so nearest filtering draws what linear filtering
// draws, at a fraction of its cost on a renderer that runs on the CPU.
#pragma once

#include <cmath>

namespace engine {

// A corner of a quad in drawing pixels, with its texture coordinates.
struct QuadCorner {
    float x, y, u, v;
};

namespace texel_mapping_detail {

// Within a thousandth of a pixel of a whole number: a sample that far off
// a texel centre weighs its neighbour by less than an eighth of a step of
// an 8-bit colour.
inline bool Whole(float value) { return std::fabs(value - std::nearbyint(value)) < 1e-3f; }
inline bool Same(float a, float b) { return std::fabs(a - b) < 1e-3f; }

}  // namespace texel_mapping_detail

// `c` in drawing order around the quad, from any corner either way round.
inline bool MapsTexelsToPixels(const QuadCorner (&c)[4], int tex_width, int tex_height) {
    using texel_mapping_detail::Same;
    using texel_mapping_detail::Whole;
    if (tex_width <= 0 || tex_height <= 0) return false;
    const float width = static_cast<float>(tex_width), height = static_cast<float>(tex_height);
    for (const QuadCorner& p : c) {
        if (!Whole(p.x) || !Whole(p.y) || !Whole(p.u * width) || !Whole(p.v * height)) return false;
    }
    // Edges alternate between rows and columns: along a row only u changes,
    // by one texel a pixel; along a column only v.
    const bool first_is_row = c[0].y == c[1].y;
    for (int i = 0; i < 4; ++i) {
        const QuadCorner& a = c[i];
        const QuadCorner& b = c[(i + 1) % 4];
        const bool row = (i % 2 == 0) == first_is_row;
        const float along = row ? b.x - a.x : b.y - a.y;
        const float across = row ? b.y - a.y : b.x - a.x;
        const float texels = row ? (b.u - a.u) * width : (b.v - a.v) * height;
        const float other = row ? (b.v - a.v) * height : (b.u - a.u) * width;
        if (across != 0 || along == 0 || !Same(std::fabs(texels), std::fabs(along)) || !Same(other, 0)) return false;
    }
    return true;
}

}  // namespace engine
