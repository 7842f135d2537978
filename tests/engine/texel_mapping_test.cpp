// Which quads show their texture one texel to a pixel, so that nearest
// filtering draws what linear filtering draws.
#include "engine/gfx/texel_mapping.h"

#include <gtest/gtest.h>

namespace {

using engine::MapsTexelsToPixels;
using engine::QuadCorner;

// Each corner lists x and y in pixels, then u and v as fractions of the texture; width and height
// are the texture's size in texels, so u times width gives a texel column.
struct Case {
    const char* what;
    QuadCorner corners[4];
    int width, height;
    bool expected;
};

TEST(TexelMappingTest, WholePixelsAndTexelsAtTheTexturesOwnSizeOnly) {
    // Worked through for the sheet part: u runs from 0.25 * 64 = 16 to 0.5 * 64 = 32, 16 texels
    // over 16 pixels, and v from 16 to 24, 8 texels over 8 pixels. A flip passes because the step
    // is still one texel, only backwards. The quarter turn fails although its sizes agree, since u
    // then changes down the screen instead of across.
    const Case cases[] = {
        {"a 64-px sprite at whole pixels", {{10, 20, 0, 0}, {74, 20, 1, 0}, {74, 84, 1, 1}, {10, 84, 0, 1}}, 64, 64, true},
        {"a part of a sheet on whole texels", {{0, 0, 0.25f, 0.5f}, {16, 0, 0.5f, 0.5f}, {16, 8, 0.5f, 0.75f}, {0, 8, 0.25f, 0.75f}}, 64, 32, true},
        {"flipped across", {{0, 0, 1, 0}, {8, 0, 0, 0}, {8, 8, 0, 1}, {0, 8, 1, 1}}, 8, 8, true},
        {"listed from another corner", {{8, 0, 1, 0}, {8, 8, 1, 1}, {0, 8, 0, 1}, {0, 0, 0, 0}}, 8, 8, true},
        {"half a pixel over", {{0.5f, 0, 0, 0}, {8.5f, 0, 1, 0}, {8.5f, 8, 1, 1}, {0.5f, 8, 0, 1}}, 8, 8, false},
        {"half a texel over", {{0, 0, 0.0625f, 0}, {8, 0, 1.0625f, 0}, {8, 8, 1.0625f, 1}, {0, 8, 0.0625f, 1}}, 8, 8, false},
        {"stretched twice", {{0, 0, 0, 0}, {16, 0, 1, 0}, {16, 8, 1, 1}, {0, 8, 0, 1}}, 8, 8, false},
        {"turned a quarter", {{0, 0, 0, 1}, {8, 0, 0, 0}, {8, 8, 1, 0}, {0, 8, 1, 1}}, 8, 8, false},
        {"leaning", {{1, 0, 0, 0}, {9, 0, 1, 0}, {8, 8, 1, 1}, {0, 8, 0, 1}}, 8, 8, false},
        {"no area", {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, 8, 8, false},
        {"no texture size", {{0, 0, 0, 0}, {8, 0, 1, 0}, {8, 8, 1, 1}, {0, 8, 0, 1}}, 0, 8, false},
    };
    for (const Case& c : cases) EXPECT_EQ(MapsTexelsToPixels(c.corners, c.width, c.height), c.expected) << c.what;
}

}  // namespace
