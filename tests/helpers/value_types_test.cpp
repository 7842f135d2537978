/*
 * Checks the arithmetic of the colour, rectangle and vector types directly, with no engine
 * involved. The cases fix edge behaviour that callers may lean on: colours are cut rather than
 * rounded, rectangles leave out their right and bottom edges, and unit vectors are approximate
 * while magnitudes are exact.
 */
#include "helpers/values/hgecolor.h"
#include "helpers/values/hgerect.h"
#include "helpers/values/hgevector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ColourTest, PacksByTruncationAndAddition) {
    EXPECT_EQ(hgeFloatColor(1, 1, 1, 1).ToARGB(), 0xFFFFFFFFu);
    // 0.5 * 255 = 127.5 is cut to 127, or 0x7F; below, alpha 0.999 gives 254.7 and so 0xFE.
    EXPECT_EQ(hgeFloatColor(0.5f, 0.5f, 0.5f, 0.5f).ToARGB(), 0x7F7F7F7Fu);
    EXPECT_EQ(hgeFloatColor(1, 0, 0, 0.999f).ToARGB(), 0xFEFF0000u);
    // Out of range channels are not clamped: blue 2.0 = 510 spills into green.
    EXPECT_EQ(hgeFloatColor(0, 0, 2.0f, 0).ToARGB(), 0x000001FEu);
}

TEST(ColourTest, UnpacksAndRoundTripsEveryByte) {
    const hgeFloatColor c(0x80FF0000u);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    // Dividing by 255 and multiplying back could land just under a whole number, which truncation
    // would turn into one less. XOR with a constant maps bytes one to one, so alpha also passes
    // through all 256 values.
    for (DWORD v = 0; v < 256; ++v) {
        const DWORD packed = ARGB(v, 255 - v, v, v ^ 0x5A);
        EXPECT_EQ(hgeFloatColor(packed).ToARGB(), packed) << v;
    }
    hgeFloatColor sum(0.25f, 0, 0, 1);
    sum += hgeFloatColor(0.25f, 0.5f, 0, 0) * 2.0f;
    EXPECT_FLOAT_EQ(sum.r, 0.75f);
    EXPECT_FLOAT_EQ(sum.g, 1.0f);
}

TEST(RectTest, ContainsKeepsLeftTopEdgesOnly) {
    const hgeBoundingRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(0, 0));
    EXPECT_TRUE(r.Contains(9.99f, 9.99f));
    EXPECT_FALSE(r.Contains(10, 5));
    EXPECT_FALSE(r.Contains(5, 10));
}

TEST(RectTest, IncludeStartsFromFirstPointAfterClear) {
    hgeBoundingRect r;
    // The first point sets both corners, so the rectangle does not stretch from (0, 0) to it.
    // Clear brings that state back.
    r.Include(3, 4);
    EXPECT_FLOAT_EQ(r.x1, 3);
    EXPECT_FLOAT_EQ(r.y2, 4);
    EXPECT_FALSE(r.Contains(3, 4));  // degenerate: holds no point
    r.Include(-1, 8);
    EXPECT_FLOAT_EQ(r.x1, -1);
    EXPECT_FLOAT_EQ(r.x2, 3);
    EXPECT_FLOAT_EQ(r.y2, 8);
    r.Clear();
    r.Include(100, 100);
    EXPECT_FLOAT_EQ(r.x1, 100);
    EXPECT_FLOAT_EQ(r.y1, 100);
}

TEST(RectTest, TouchingRectanglesDoNotOverlap) {
    const hgeBoundingRect a(0, 0, 10, 10);
    EXPECT_FALSE(a.Overlaps(hgeBoundingRect(10, 0, 20, 10)));
    EXPECT_FALSE(a.Overlaps(hgeBoundingRect(0, 10, 10, 20)));
    EXPECT_TRUE(a.Overlaps(hgeBoundingRect(9, 9, 20, 20)));
    // No edges cross here, so a test that looked for crossing edges would miss it.
    EXPECT_TRUE(a.Overlaps(hgeBoundingRect(2, 2, 3, 3)));  // inside
}

TEST(VectorTest, MakeUnitUsesOneNewtonStep) {
    hgeVector v(3, 4);
    v.MakeUnit();
    EXPECT_NEAR(v.x, 0.6f, 2e-3);
    EXPECT_NEAR(v.y, 0.8f, 2e-3);
    hgeVector zero;
    // A zero vector must stay zero, where dividing by its length would give NaN.
    zero.MakeUnit();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_NEAR(FastInvSqrt(4.0f), 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(hgeVector(3, 4).Magnitude(), 5.0f);  // exact, not the fast form
}

TEST(VectorTest, AngleIsNeverNaN) {
    const hgeVector x(1, 0);
    EXPECT_FLOAT_EQ(hgeVector(0, 2).Angle(), static_cast<float>(M_PI / 2));
    const hgeVector y(0, 5);
    EXPECT_NEAR(x.Angle(&y), M_PI / 2, 1e-3);
    // Parallel and opposite vectors: the approximate unit lengths put the dot
    // product off 1 (the arc cosine is steep there), and may put it outside
    // [-1, 1], where it has no value.
    for (float s : {1.0f, 2.61827f, 83.5489f, 1e-3f}) {  // the middle two give a dot product above 1
        const hgeVector same(s, s), opposite(-s, -s);
        const hgeVector a(s, s);
        EXPECT_FALSE(std::isnan(a.Angle(&same))) << s;
        // The wide tolerance is needed: a dot product of 0.997 already gives an angle of about
        // 0.077.
        EXPECT_NEAR(a.Angle(&same), 0.0f, 0.1) << s;
        EXPECT_NEAR(a.Angle(&opposite), M_PI, 0.1) << s;
    }
}

TEST(VectorTest, RotateUsesOldComponents) {
    hgeVector v(1, 0);
    // Both results need the old x. Were y worked out from the new x, which is 0, it would come out
    // as 0 instead of 1.
    v.Rotate(static_cast<float>(M_PI / 2));
    EXPECT_NEAR(v.x, 0, 1e-6);
    EXPECT_NEAR(v.y, 1, 1e-6);
    hgeVector w(2, 3);
    w += hgeVector(1, 1);
    w *= 2;
    EXPECT_EQ((w - hgeVector(1, 1)).x, 5);
    // w is (2 + 1) * 2 = 6 and (3 + 1) * 2 = 8, so the product with (1, 1) is 14.
    EXPECT_EQ(w.DotProduct(hgeVector(1, 1)), 14);
}

}  // namespace
