// The helper classes on the headless engine: the sample game's system font,
// cursor and particles drawn into the engine's frame record.
#include "engine/core/engine.h"
#include "engine/gfx/null/null_graphics.h"
#include "helpers/gfx/hgeanimation.h"
#include "helpers/text/hgefont.h"
#include "helpers/particles/hgeparticle.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Each test gets its own engine: SetUp builds and starts it without sound, Frame draws one scene
// through it, and TearDown shuts it down before releasing it. Texture handles are therefore good
// only within one test.
class HeadlessDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        hge = hgeCreate(HGE_VERSION);
        hge->System_SetState(HGE_LOGFILE, (tmp / "engine.log").c_str());
        hge->System_SetState(HGE_USESOUND, false);
        // A failed assertion here skips the test body, but GoogleTest still runs TearDown, so the
        // shutdown also follows a failed start.
        ASSERT_TRUE(hge->System_Initiate()) << hge->System_GetErrorMessage();
    }
    void TearDown() override {
        hge->System_Shutdown();
        hge->Release();
    }
    // The quads are read through a reference into the graphics object, so use them before TearDown
    // and before another scene is drawn. The casts are unchecked and hold only while the engine
    // runs on NullGraphics.
    const std::vector<engine::NullGraphics::DrawnQuad>& Frame(const std::function<void()>& draw) {
        hge->Gfx_BeginScene();
        draw();
        hge->Gfx_EndScene();
        return static_cast<engine::NullGraphics*>(static_cast<engine::Engine*>(hge)->GetGraphics())->FrameQuads();
    }

    testing_support::TempDir tmp;
    HGE* hge = nullptr;
};

TEST_F(HeadlessDrawTest, SystemFontDrawsGlyphsFromItsTexture) {
    hgeFont font(LARKSPUR_SOURCE_DIR "/assets/system/font/font.fnt");
    ASSERT_NE(font.TextureHandle(), 0u);
    EXPECT_EQ(hge->Texture_GetWidth(font.TextureHandle()), 256);
    // The string is five bytes, the '!' ending the hex escape, and each byte gives one quad. The
    // second quad starts at 10 + 9 = 19.
    const auto& quads = Frame([&] { font.Draw(10, 20, HGETEXT_LEFT, "Caf\xE9!"); });
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_EQ(quads[4].tex, font.TextureHandle());
    EXPECT_FLOAT_EQ(quads[1].v[0].x, 19);  // one 9-pixel advance on
    // The glyph cell of 'A' holds drawn (opaque) pixels.
    float x, y, w, h;
    font.Glyph('A')->SourceRect(&x, &y, &w, &h);
    const DWORD* pixels = hge->Texture_Lock(font.TextureHandle(), true, static_cast<int>(x), static_cast<int>(y),
                                            static_cast<int>(w), static_cast<int>(h));
    ASSERT_NE(pixels, nullptr);
    int opaque = 0;
    for (int row = 0; row < static_cast<int>(h); ++row) {
        // Rows lie a full texture width apart, the 256 checked above, not the cell width w. Each
        // comparison adds 0 or 1.
        for (int col = 0; col < static_cast<int>(w); ++col) opaque += GETA(pixels[row * 256 + col]) > 0x80;
    }
    hge->Texture_Unlock(font.TextureHandle());
    EXPECT_GT(opaque, 10);
}

TEST_F(HeadlessDrawTest, CursorSheetHoldsTwelveFrames) {
    const HTEXTURE tex = hge->Texture_Load(LARKSPUR_SOURCE_DIR "/assets/system/cursor/system_cursor.png");
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(hge->Texture_GetWidth(tex, true), 128);
    EXPECT_EQ(hge->Texture_GetHeight(tex, true), 96);
    hgeAnimation cursor(tex, 12, 12.0f, 0, 0, 32, 32);
    // A 128-pixel sheet holds four 32-pixel frames a row, so frame 11, counted from 0, is column 3
    // of row 2: its corner is at 96, 64.
    cursor.ShowFrame(11);
    const auto& quads = Frame([&] { cursor.Draw(0, 0); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].v[0].tx, 96.0f / 128);
    EXPECT_FLOAT_EQ(quads[0].v[0].ty, 64.0f / 96);
    hge->Texture_Free(tex);
}

// Textures are checked engine handles: a sprite that outlives its texture
// draws with a handle the engine no longer knows, and nothing breaks; the
// particle system keeps its sprite alive itself.
TEST_F(HeadlessDrawTest, ObjectsOutlivingTheirTextureAndSpriteOwnersDoNotDangle) {
    const HTEXTURE tex = hge->Texture_Load(LARKSPUR_SOURCE_DIR "/assets/particles/particles.png");
    ASSERT_NE(tex, 0u);
    auto sprite = std::make_shared<hgeSprite>(tex, 0, 0, 32, 32);
    sprite->SetAnchor(16, 16);
    hgeParticleSystem ps(LARKSPUR_SOURCE_DIR "/assets/particles/sparkle.psi", sprite);
    // With the test's reference gone, only the particle system can keep the sprite alive.
    sprite.reset();
    hge->Texture_Free(tex);
    ps.StartAt(200, 200);
    for (int i = 0; i < 30; ++i) ps.Tick(1.0f / 60);
    const auto& quads = Frame([&] { ps.Draw(); });
    EXPECT_EQ(quads.size(), static_cast<std::size_t>(ps.AliveCount()));
    // Keeps the comparison above from passing as 0 == 0.
    EXPECT_GT(ps.AliveCount(), 0);
    EXPECT_EQ(hge->Texture_GetWidth(tex), 0);
}

}  // namespace
