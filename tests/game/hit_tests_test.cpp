#include "common/common.h"
#include "crush.h"
#include "expect_failure.h"
#include "helpers/hgeanimation.h"
#include "tests/support/fake_hge.h"

namespace {

class HitTest : public FakeEngineTest {
protected:
    void SetUp() override {
        FakeEngineTest::SetUp();
        InitCommon(&engine());
        // A 256 x 64 texture, opaque except for a transparent column at x 70.
        tex = engine().AddTexture(256, 64);
        for (int y = 0; y < 64; ++y) engine().Pixel(tex, 70, y) = 0x00FFFFFF;
    }
    HTEXTURE tex = 0;
};

TEST_F(HitTest, RotateAndLocalPoint) {
    const hgeVector r = RotatePoint(hgeVector(1, 1), hgeVector(2, 1), 3.14159265f / 2);
    EXPECT_NEAR(r.x, 1, 1e-5);
    EXPECT_NEAR(r.y, 2, 1e-5);
    const hgeVector l = ToLocalPoint(hgeVector(10, 10), 2.0f, 3.14159265f / 2, hgeVector(10, 14));
    EXPECT_NEAR(l.x, 2, 1e-5);
    EXPECT_NEAR(l.y, 0, 1e-5);
}

TEST_F(HitTest, PointOnSpriteUsesHotSpotSourceAndEdges) {
    hgeSprite s(tex, 64, 0, 16, 16);
    s.SetAnchor(8, 8);
    const hgeVector at(100, 100);
    EXPECT_TRUE(IsPointOnSprite(hgeVector(92, 92), &s, at, 1, 0));
    EXPECT_FALSE(IsPointOnSprite(hgeVector(98, 92), &s, at, 1, 0));   // texel x 70 is transparent
    EXPECT_TRUE(IsPointOnSprite(hgeVector(91.5f, 92), &s, at, 1, 0));  // -0.5 truncates to 0
    EXPECT_FALSE(IsPointOnSprite(hgeVector(108, 92), &s, at, 1, 0));  // right edge is outside
    EXPECT_TRUE(IsPointOnSprite(hgeVector(114, 92), &s, at, 2, 0));   // scaled up twice
    EXPECT_FALSE(IsPointOnSprite(hgeVector(92, 92), nullptr, at, 1, 0));
    EXPECT_FALSE(IsPointOnSprite(hgeVector(92, 92), &s, at, 0, 0));   // zero scale hits nothing,
    EXPECT_FALSE(IsPointOnSprite(at, &s, at, 0, 0));                  // not even at the position
}

TEST_F(HitTest, AnimationFrameContinuesOnNextRow) {
    hgeAnimation a(tex, 8, 10, 0, 0, 64, 32);
    a.ShowFrame(5);  // x 320 runs past 256: second row, column 1 (x 64)
    const hgeVector at(0, 0);
    EXPECT_TRUE(IsPointOnAnimationFrame(hgeVector(0, 0), &a, at, 1, 0));
    EXPECT_FALSE(IsPointOnAnimationFrame(hgeVector(6, 0), &a, at, 1, 0));  // texel (70, 32)
    engine().Pixel(tex, 64 + 1, 32) = 0;
    EXPECT_FALSE(IsPointOnAnimationFrame(hgeVector(1, 0), &a, at, 1, 0));

    hgeAnimation thin(tex, 4, 10, 0, 0, 0.5f, 0.5f);  // narrower than a pixel: no division by zero
    thin.ShowFrame(3);
    IsPointOnAnimationFrame(hgeVector(0, 0), &thin, at, 1, 0);
    hgeAnimation untextured(0, 4, 10, 0, 0, 8, 8);
    EXPECT_FALSE(IsPointOnAnimationFrame(hgeVector(1, 1), &untextured, at, 1, 0));
}

TEST_F(HitTest, PixelTransparency) {
    EXPECT_TRUE(IsPixelTransparent(tex, hgeVector(70.9f, 3)));
    EXPECT_FALSE(IsPixelTransparent(tex, hgeVector(71, 3)));
    EXPECT_FALSE(IsPixelTransparent(tex, hgeVector(256, 3)));  // outside: not transparent
    EXPECT_FALSE(IsPixelTransparent(tex, hgeVector(-0.5f, 3)));
    EXPECT_FALSE(IsPixelTransparent(0, hgeVector(1, 1)));

    hgeSprite s(tex, 64, 0, 16, 16);  // source offset and hot spot are not applied
    s.SetAnchor(8, 8);
    EXPECT_TRUE(IsSpritePixelTransparent(&s, hgeVector(30, 0), hgeVector(100, 5)));
    EXPECT_FALSE(IsSpritePixelTransparent(nullptr, hgeVector(), hgeVector(70, 5)));

    engine().lockFails = true;
    ExpectFailure([&] { IsPixelTransparent(tex, hgeVector(1, 1)); }, "can't lock texture.");
}

}  // namespace
