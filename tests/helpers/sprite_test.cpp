/*
 * Draws sprites on the recording engine and reads back the quads to check corner positions,
 * texture coordinates, colours and engine references. A sprite keeps its source rectangle in
 * texels and divides by the texture's size to get coordinates, so most tests set a rectangle, draw
 * once and take quad 0. Taking the quads also empties the record, so the next take sees just the
 * later draws.
 */
#include "tests/support/fake_hge.h"
#include "helpers/gfx/hgesprite.h"

namespace {

class SpriteTest : public FakeEngineTest {};

// Corners run from top left through top right and bottom right to bottom left, as seen before
// rotation; want must hold four. The tolerance absorbs rounding in the sine and cosine.
void ExpectCorners(const hgeQuad& q, std::vector<std::pair<float, float>> want) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q.v[i].x, want[static_cast<std::size_t>(i)].first, 1e-4) << "vertex " << i;
        EXPECT_NEAR(q.v[i].y, want[static_cast<std::size_t>(i)].second, 1e-4) << "vertex " << i;
    }
}

TEST_F(SpriteTest, NewSpriteDefaultsAndTextureCoordinates) {
    const HTEXTURE tex = engine().AddTexture(256, 128);
    // On a 256 by 128 texture, the texels from 64 to 128 across and 32 to 64 down give 0.25 to 0.5
    // both ways.
    hgeSprite s(tex, 64, 32, 64, 32);
    EXPECT_EQ(s.Blend(), 2);
    EXPECT_EQ(s.VertexColor(2), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(s.VertexZ(3), 0.5f);
    s.Draw(0, 0);
    const hgeQuad q = engine().TakeQuads().at(0);
    EXPECT_EQ(q.tex, tex);
    EXPECT_FLOAT_EQ(q.v[0].tx, 0.25f);
    EXPECT_FLOAT_EQ(q.v[0].ty, 0.25f);
    EXPECT_FLOAT_EQ(q.v[2].tx, 0.5f);
    EXPECT_FLOAT_EQ(q.v[2].ty, 0.5f);
}

TEST_F(SpriteTest, DrawPlacesHotSpotAtPosition) {
    hgeSprite s(0, 0, 0, 64, 32);
    // The hot spot lands on the draw position: the left edge is 100 - 32 = 68 and the right edge
    // 68 + 64 = 132.
    s.SetAnchor(32, 16);
    s.Draw(100, 100);
    ExpectCorners(engine().TakeQuads().at(0), {{68, 84}, {132, 84}, {132, 116}, {68, 116}});
}

TEST_F(SpriteTest, TransformedDrawAndBounds) {
    hgeSprite s(0, 0, 0, 10, 20);
    s.SetAnchor(5, 10);
    s.DrawTransformed(100, 100, 0.0f, 2.0f, 0.0f);  // vertical scale 0 follows the horizontal one
    ExpectCorners(engine().TakeQuads().at(0), {{90, 80}, {110, 80}, {110, 120}, {90, 120}});

    // A quarter turn sends (x, y) to (-y, x), so the top left corner (-5, -10) ends at (10, -5).
    s.DrawTransformed(0, 0, 3.14159265f / 2, 1.0f, 1.0f);
    ExpectCorners(engine().TakeQuads().at(0), {{10, -5}, {10, 5}, {-10, 5}, {-10, -5}});

    hgeBoundingRect r;
    s.TransformedBounds(100, 100, 0.0f, 2.0f, 0.0f, &r);  // here 0 is taken literally
    EXPECT_FLOAT_EQ(r.x1, 90);
    EXPECT_FLOAT_EQ(r.x2, 110);
    EXPECT_FLOAT_EQ(r.y1, 100);
    EXPECT_FLOAT_EQ(r.y2, 100);
}

TEST_F(SpriteTest, MirrorRoundTripAndSourceRectKeepsMirror) {
    hgeSprite s(engine().AddTexture(100, 100), 10, 20, 30, 40);
    s.Draw(0, 0);
    const hgeQuad plain = engine().TakeQuads().at(0);

    s.SetMirror(true, false);
    s.Draw(0, 0);
    hgeQuad q = engine().TakeQuads().at(0);
    EXPECT_FLOAT_EQ(q.v[0].tx, plain.v[1].tx);
    EXPECT_FLOAT_EQ(q.v[3].tx, plain.v[2].tx);

    s.SetSourceRect(0, 0, 50, 50);
    s.Draw(0, 0);
    q = engine().TakeQuads().at(0);
    EXPECT_FLOAT_EQ(q.v[0].tx, 0.5f);  // still mirrored
    EXPECT_FLOAT_EQ(q.v[1].tx, 0.0f);
    EXPECT_FLOAT_EQ(s.Width(), 50);

    // With rectangle and mirror both back, the coordinates must equal the first draw's; a swap
    // applied twice or left behind would show here.
    s.SetSourceRect(10, 20, 30, 40);
    s.SetMirror(false, false);
    s.Draw(0, 0);
    q = engine().TakeQuads().at(0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(q.v[i].tx, plain.v[i].tx);
        EXPECT_FLOAT_EQ(q.v[i].ty, plain.v[i].ty);
    }
}

TEST_F(SpriteTest, NewTextureKeepsTexelRectangle) {
    hgeSprite s(engine().AddTexture(100, 100), 10, 20, 30, 40);
    // The rectangle stays at 10, 20, 30, 40 texels and is divided by the new size. The bottom
    // becomes 60 / 50 = 1.2, which is not clamped.
    s.SetTextureHandle(engine().AddTexture(200, 50));
    s.Draw(0, 0);
    const hgeQuad q = engine().TakeQuads().at(0);
    EXPECT_FLOAT_EQ(q.v[0].tx, 10.0f / 200);
    EXPECT_FLOAT_EQ(q.v[0].ty, 20.0f / 50);
    EXPECT_FLOAT_EQ(q.v[2].tx, 40.0f / 200);
    EXPECT_FLOAT_EQ(q.v[2].ty, 60.0f / 50);
}

TEST_F(SpriteTest, StaleTextureCountsAsNoTexture) {
    const HTEXTURE tex = engine().AddTexture(64, 64);
    engine().Texture_Free(tex);
    hgeSprite s(tex, 0, 0, 4, 4);
    s.Draw(0, 0);
    EXPECT_FLOAT_EQ(engine().TakeQuads().at(0).v[2].tx, 4.0f);  // texture size 1.0, no division by zero
}

TEST_F(SpriteTest, CopiesTakeTheirOwnEngineReference) {
    // On the heap so that the original can go first. The one reference left must be the copy's
    // own; sharing would leave 0.
    auto* s = new hgeSprite(0, 0, 0, 8, 8);
    s->SetTint(0x80FF0000, 1);
    hgeSprite copy(*s);
    delete s;
    EXPECT_EQ(engine().refs, 1);
    EXPECT_EQ(copy.VertexColor(1), 0x80FF0000u);
    EXPECT_EQ(copy.VertexColor(0), 0xFFFFFFFFu);
}

}  // namespace
