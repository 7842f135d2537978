// Drawing through OpenGL on a real (virtual) display: known quads drawn,
// then the snapshot's pixels checked. Skipped when there is no display.
#include "display_fixture.h"
#include "image_files.h"

#include "engine/gfx/gl/gl_graphics.h"
#include "engine/gfx/graphics.h"
#include "engine/input/clipboard.h"
#include "engine/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <cstdlib>
#include <cstring>

namespace {

class GlDrawTest : public DisplayEngineTest {
protected:
    void SetUp() override {
        DisplayEngineTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        hge_->System_SetState(HGE_TEXTUREFILTER, false);
    }

    HTEXTURE Texture(int w, int h, const std::vector<DWORD>& pixels) {
        const HTEXTURE tex = hge_->Texture_Create(w, h);
        DWORD* p = hge_->Texture_Lock(tex, false);
        EXPECT_NE(p, nullptr);
        if (p) std::copy(pixels.begin(), pixels.end(), p);
        hge_->Texture_Unlock(tex);
        return tex;
    }

    void Quad(float x, float y, float w, float h, HTEXTURE tex, DWORD col, int blend, float u0 = 0, float u1 = 1) {
        hgeQuad q{};
        const float xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
        const float us[4] = {u0, u1, u1, u0}, vs[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) q.v[i] = {xs[i], ys[i], 0.5f, col, us[i], vs[i]};
        q.tex = tex;
        q.blend = blend;
        hge_->Gfx_RenderQuad(&q);
    }

    // Takes a snapshot and reads it back.
    void Snap() {
        const std::string path = tmp_ / "shot.bmp";
        hge_->System_Snapshot(path.c_str());
        ASSERT_TRUE(test_images::ReadBmp(path, &width_, &height_, &pixels_)) << Log();
    }

    DWORD At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    int width_ = 0, height_ = 0;
    std::vector<DWORD> pixels_;
};

::testing::AssertionResult NearColor(DWORD c, DWORD expected) {
    auto close = [](unsigned a, unsigned b) { return (a > b ? a - b : b - a) <= 3; };
    if (close(GETR(c), GETR(expected)) && close(GETG(c), GETG(expected)) && close(GETB(c), GETB(expected))) {
        return ::testing::AssertionSuccess();
    }
    char text[64];
    std::snprintf(text, sizeof text, "0x%08X is not near 0x%08X", c, expected);
    return ::testing::AssertionFailure() << text;
}

TEST_F(GlDrawTest, QuadsBlendModesAndScrolledTexturesReachTheScreen) {
    const HTEXTURE four = Texture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    const HTEXTURE gray = Texture(1, 1, {0xFF808080});
    const HTEXTURE dark = Texture(1, 1, {0xFF404040});
    const HTEXTURE red_blue = Texture(2, 1, {0xFFFF0000, 0xFF0000FF});

    ASSERT_TRUE(hge_->Gfx_BeginScene(0));
    hge_->Gfx_Clear(0xFF000000);
    Quad(10, 10, 50, 50, 0, 0xFFFF0000, BLEND_DEFAULT);                         // untextured
    Quad(100, 10, 100, 100, four, 0xFFFFFFFF, BLEND_DEFAULT);                   // 2x2 texels of 50
    Quad(250, 10, 50, 50, gray, 0xFF00FF00, BLEND_COLORMUL | BLEND_ALPHABLEND);   // 0x80 * green
    Quad(350, 10, 50, 50, dark, 0xFF200010, BLEND_COLORADD | BLEND_ALPHABLEND);   // 0x40 + vertex
    Quad(450, 10, 50, 50, 0, 0xFFFFFFFF, BLEND_DEFAULT);
    Quad(450, 10, 50, 50, 0, 0x80000000, BLEND_COLORMUL | BLEND_ALPHABLEND);      // half black over white
    Quad(550, 10, 50, 50, 0, 0xFF404040, BLEND_DEFAULT);
    Quad(550, 10, 50, 50, 0, 0x80FF0000, BLEND_COLORMUL | BLEND_ALPHAADD);        // half red added
    Quad(650, 10, 100, 50, red_blue, 0xFFFFFFFF, BLEND_DEFAULT, 0.5f, 1.5f);      // scrolled past 1
    Quad(800, 10, 50, 50, gray, 0x80C0C0C0, BLEND_COLORADD | BLEND_ALPHABLEND);   // 0x80 + 0xC0: full, at half
    hge_->Gfx_RenderLine(10, 300, 100, 300, 0xFF00FF00);
    hge_->Gfx_EndScene();
    Snap();

    ASSERT_EQ(width_, 1024);
    ASSERT_EQ(height_, 768);
    EXPECT_TRUE(NearColor(At(5, 5), 0xFF000000));
    EXPECT_TRUE(NearColor(At(35, 35), 0xFFFF0000));
    EXPECT_TRUE(NearColor(At(10, 10), 0xFFFF0000)) << "top-left pixel is inside";
    EXPECT_TRUE(NearColor(At(60, 35), 0xFF000000)) << "right edge is outside";
    EXPECT_TRUE(NearColor(At(125, 35), 0xFFFF0000));
    EXPECT_TRUE(NearColor(At(175, 35), 0xFF00FF00));
    EXPECT_TRUE(NearColor(At(125, 85), 0xFF0000FF));
    EXPECT_TRUE(NearColor(At(175, 85), 0xFFFFFFFF));
    EXPECT_TRUE(NearColor(At(275, 35), 0xFF008000));
    EXPECT_TRUE(NearColor(At(375, 35), 0xFF604050));
    EXPECT_TRUE(NearColor(At(475, 35), 0xFF7F7F7F));
    EXPECT_TRUE(NearColor(At(575, 35), 0xFFC04040));
    EXPECT_TRUE(NearColor(At(675, 35), 0xFF0000FF)) << "u 0.5..1 is the second texel";
    EXPECT_TRUE(NearColor(At(725, 35), 0xFFFF0000)) << "u 1..1.5 repeats the first";
    EXPECT_TRUE(NearColor(At(825, 35), 0xFF808080)) << "an added colour is at most full before its alpha";
    EXPECT_TRUE(NearColor(At(50, 300), 0xFF00FF00));
    EXPECT_TRUE(NearColor(At(50, 302), 0xFF000000));
}

TEST_F(GlDrawTest, BatchesRunsAndUploadsWritableLocks) {
    const HTEXTURE a = Texture(1, 1, {0xFFFFFFFF}), b = Texture(1, 1, {0xFFFFFFFF});
    ASSERT_TRUE(hge_->Gfx_BeginScene(0));
    hge_->Gfx_Clear(0);
    for (int i = 0; i < 10; ++i) Quad(10.0f * i, 0, 5, 5, a, 0xFFFFFFFF, BLEND_DEFAULT);
    for (int i = 0; i < 10; ++i) Quad(10.0f * i, 10, 5, 5, b, 0xFFFFFFFF, BLEND_DEFAULT);
    Quad(0, 20, 5, 5, b, 0xFFFFFFFF, BLEND_COLORADD);
    hge_->Gfx_EndScene();
    EXPECT_EQ(eng_->GetGraphics()->FrameDrawCalls(), 2);

    // A writable lock of part of the texture changes what is drawn.
    const HTEXTURE tex = Texture(4, 4, std::vector<DWORD>(16, 0xFF0000FF));
    DWORD* p = hge_->Texture_Lock(tex, false, 2, 2, 2, 2);
    ASSERT_NE(p, nullptr);
    p[0] = p[1] = p[4] = p[5] = 0xFFFFFF00;
    hge_->Texture_Unlock(tex);
    ASSERT_TRUE(hge_->Gfx_BeginScene(0));
    hge_->Gfx_Clear(0);
    Quad(0, 0, 40, 40, tex, 0xFFFFFFFF, BLEND_DEFAULT);
    hge_->Gfx_EndScene();
    Snap();
    EXPECT_TRUE(NearColor(At(5, 5), 0xFF0000FF));
    EXPECT_TRUE(NearColor(At(35, 35), 0xFFFFFF00));
}

// Quads of four textures and untextured ones, interleaved in one blend mode,
// go out in one draw call yet land as drawn one by one: each its own
// texture, later ones over earlier ones, colour added or multiplied.
TEST_F(GlDrawTest, InterleavedTexturesDrawInOneCallInOrder) {
    const DWORD colors[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080};
    HTEXTURE tex[4];
    for (int i = 0; i < 4; ++i) tex[i] = Texture(1, 1, {colors[i]});
    for (int blend : {BLEND_COLORMUL | BLEND_ALPHABLEND, BLEND_COLORADD | BLEND_ALPHAADD}) {
        const bool add = (blend & BLEND_COLORADD) != 0;
        ASSERT_TRUE(hge_->Gfx_BeginScene(0));
        hge_->Gfx_Clear(0xFF000000);
        for (int i = 0; i < 12; ++i) Quad(40.0f * i, 0, 30, 30, tex[i % 4], 0xFF202020, blend);
        Quad(0, 40, 30, 30, 0, 0xFF00FFFF, blend);               // untextured
        // Overlaps: each quad covers the left half of the one before.
        for (int i = 0; i < 4; ++i) Quad(100.0f - 20 * i, 40, 40, 30, tex[i], 0xFFFFFFFF, blend);
        hge_->Gfx_EndScene();
        EXPECT_EQ(eng_->GetGraphics()->FrameDrawCalls(), 1) << add;
        Snap();
        for (int i = 0; i < 12; ++i) {
            const DWORD c = colors[i % 4];
            const DWORD expected = add ? ARGB(255, std::min(255u, GETR(c) + 0x20), std::min(255u, GETG(c) + 0x20),
                                              std::min(255u, GETB(c) + 0x20))
                                       : ARGB(255, GETR(c) * 0x20 / 255, GETG(c) * 0x20 / 255, GETB(c) * 0x20 / 255);
            EXPECT_TRUE(NearColor(At(40 * i + 15, 15), expected)) << add << " quad " << i;
        }
        EXPECT_TRUE(NearColor(At(15, 55), 0xFF00FFFF)) << add;
        for (int i = 0; i < 4; ++i) {
            // Blending onto black: the visible part of each is its own colour
            // (added: white vertex colour saturates it).
            const DWORD expected = add ? 0xFFFFFFFF : colors[i];
            EXPECT_TRUE(NearColor(At(100 - 20 * i + (i == 3 ? 10 : 30), 55), expected)) << add << " overlap " << i;
        }
    }
}

class GlDepthTest : public GlDrawTest {
protected:
    void Configure() override { hge_->System_SetState(HGE_ZBUFFER, true); }
};

// ZWRITE holds per call: a near quad that writes depth hides a farther one
// drawn later in the same batch; one that doesn't write, doesn't.
TEST_F(GlDepthTest, DepthWritesFollowTheBlendMode) {
    const HTEXTURE red = Texture(1, 1, {0xFFFF0000}), green = Texture(1, 1, {0xFF00FF00});
    for (bool zwrite : {true, false}) {
        ASSERT_TRUE(hge_->Gfx_BeginScene(0));
        hge_->Gfx_Clear(0xFF000000);
        const int blend = BLEND_DEFAULT | (zwrite ? BLEND_ZWRITE : 0);
        hgeQuad q{};
        const float xs[4] = {0, 50, 50, 0}, ys[4] = {0, 0, 50, 50};
        for (const auto& [tex, z] : {std::pair<HTEXTURE, float>{red, 0.2f}, {green, 0.8f}}) {
            for (int i = 0; i < 4; ++i) q.v[i] = {xs[i], ys[i], z, 0xFFFFFFFF, 0, 0};
            q.tex = tex;
            q.blend = blend;
            hge_->Gfx_RenderQuad(&q);
        }
        hge_->Gfx_EndScene();
        EXPECT_EQ(eng_->GetGraphics()->FrameDrawCalls(), 1);
        Snap();
        EXPECT_TRUE(NearColor(At(25, 25), zwrite ? 0xFFFF0000 : 0xFF00FF00)) << zwrite;
    }
}

TEST_F(GlDrawTest, TextureFilterStateSwitchesBetweenNearestAndLinear) {
    const HTEXTURE black_white = Texture(2, 1, {0xFF000000, 0xFFFFFFFF});
    for (bool linear : {false, true}) {
        hge_->System_SetState(HGE_TEXTUREFILTER, linear);
        ASSERT_TRUE(hge_->Gfx_BeginScene(0));
        hge_->Gfx_Clear(0);
        // u 0.25..0.75 across 100 pixels: the middle falls between the two texels.
        Quad(0, 0, 100, 10, black_white, 0xFFFFFFFF, BLEND_DEFAULT, 0.25f, 0.75f);
        hge_->Gfx_EndScene();
        Snap();
        EXPECT_TRUE(NearColor(At(10, 5), linear ? 0xFF1A1A1A : 0xFF000000)) << linear;
        EXPECT_TRUE(NearColor(At(49, 5), linear ? 0xFF7C7C7C : 0xFF000000)) << linear;
    }
}

// Large batches of several textures, drawn the cheap ways a software
// renderer allows, keep linear filtering where a sprite sits between pixels
// and the vertex colour where it is not white.
TEST_F(GlDrawTest, LargeInterleavedBatchesKeepFilteringAndColours) {
    hge_->System_SetState(HGE_TEXTUREFILTER, true);
    std::vector<DWORD> columns(128 * 128);
    for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = i % 2 ? 0xFFFFFFFF : 0xFF000000;
    const HTEXTURE first = Texture(128, 128, columns), second = Texture(128, 128, columns);
    for (float middle_x : {200.5f, 200.0f}) {
        ASSERT_TRUE(hge_->Gfx_BeginScene(0));
        hge_->Gfx_Clear(0);
        Quad(0, 0, 128, 128, first, 0xFFFFFFFF, BLEND_DEFAULT);
        Quad(middle_x, 0, 128, 128, second, 0xFFFFFFFF, BLEND_DEFAULT);
        Quad(400, 0, 128, 128, first, 0xFF808080, BLEND_DEFAULT);
        hge_->Gfx_EndScene();
        Snap();
        EXPECT_TRUE(NearColor(At(10, 10), 0xFF000000)) << middle_x;
        EXPECT_TRUE(NearColor(At(11, 10), 0xFFFFFFFF)) << middle_x;
        // Half a pixel over: each pixel lies between a black and a white texel.
        EXPECT_TRUE(NearColor(At(211, 10), middle_x == 200 ? 0xFFFFFFFF : 0xFF808080)) << middle_x;
        EXPECT_TRUE(NearColor(At(410, 10), 0xFF000000)) << middle_x;
        EXPECT_TRUE(NearColor(At(411, 10), 0xFF808080)) << middle_x;
    }
    // At whole pixels the batch goes out in one call, whichever way; a
    // texture written after that is drawn as written.
    EXPECT_EQ(eng_->GetGraphics()->FrameDrawCalls(), 1);
    DWORD* p = hge_->Texture_Lock(second, false);
    ASSERT_NE(p, nullptr);
    std::fill(p, p + columns.size(), 0xFFFF0000);
    hge_->Texture_Unlock(second);
    ASSERT_TRUE(hge_->Gfx_BeginScene(0));
    Quad(0, 0, 128, 128, first, 0xFFFFFFFF, BLEND_DEFAULT);
    Quad(200, 0, 128, 128, second, 0xFFFFFFFF, BLEND_DEFAULT);
    hge_->Gfx_EndScene();
    Snap();
    EXPECT_TRUE(NearColor(At(210, 10), 0xFFFF0000));
    EXPECT_TRUE(NearColor(At(11, 10), 0xFFFFFFFF));
}

// Large batches of several textures at fractions of a pixel and turned
// draw from the shared page in one call, filtered linearly: an edge blends
// what the texture's own wrapping puts beside it, never a neighbour on the
// page.
TEST_F(GlDrawTest, TurnedAndFractionalBatchesBlendOnlyTheirOwnTexels) {
    hge_->System_SetState(HGE_TEXTUREFILTER, true);
    // Red with a blue last column; all green.
    std::vector<DWORD> red_blue(16 * 16, 0xFFFF0000), green(16 * 16, 0xFF00FF00);
    for (int y = 0; y < 16; ++y) red_blue[static_cast<std::size_t>(y) * 16 + 15] = 0xFF0000FF;
    const HTEXTURE a = Texture(16, 16, red_blue), b = Texture(16, 16, green);
    auto turned = [&](float cx, float cy, HTEXTURE tex) {
        hgeQuad q{};
        const float c = std::cos(0.5f), s = std::sin(0.5f), us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            const float dx = (us[i] - 0.5f) * 128, dy = (vs[i] - 0.5f) * 128;
            q.v[i] = {cx + dx * c - dy * s, cy + dx * s + dy * c, 0.5f, 0xFFFFFFFF, us[i], vs[i]};
        }
        q.tex = tex;
        q.blend = BLEND_DEFAULT;
        hge_->Gfx_RenderQuad(&q);
    };
    ASSERT_TRUE(hge_->Gfx_BeginScene(0));
    hge_->Gfx_Clear(0);
    Quad(100.5f, 100.5f, 128, 128, a, 0xFFFFFFFF, BLEND_DEFAULT);
    Quad(300.5f, 100.5f, 128, 128, b, 0xFFFFFFFF, BLEND_DEFAULT);
    turned(164.25f, 400.5f, a);
    turned(420.5f, 400.75f, b);
    hge_->Gfx_EndScene();
    EXPECT_EQ(eng_->GetGraphics()->FrameDrawCalls(), 1);
    Snap();
    // The left edges: texel -1 of each is its own last column.
    const DWORD a_edge = At(100, 164), b_edge = At(300, 164);
    EXPECT_GT(GETB(a_edge), 64u) << std::hex << a_edge;
    EXPECT_GT(GETR(a_edge), 64u) << std::hex << a_edge;
    EXPECT_TRUE(NearColor(b_edge, 0xFF00FF00));
    EXPECT_TRUE(NearColor(At(427, 164), 0xFF00FF00));
    // Nowhere does one texture's colour show in the other's quads.
    for (int y = 300; y < 500; ++y) {
        for (int x = 64; x < 264; ++x) ASSERT_EQ(GETG(At(x, y)), 0u) << x << ", " << y;
        for (int x = 320; x < 520; ++x) {
            ASSERT_EQ(GETR(At(x, y)) | GETB(At(x, y)), 0u) << x << ", " << y;
        }
    }
}

// A strip of animation frames wider than 256 texels, but no larger in area,
// shares the page with small textures: a large batch interleaving them at
// fractions of a pixel is one call, not a call a quad.
TEST_F(GlDrawTest, AnimationStripsShareThePageWithSmallTextures) {
    const HTEXTURE strip = Texture(320, 80, std::vector<DWORD>(320 * 80, 0xFFFF0000));
    const HTEXTURE small = Texture(16, 16, std::vector<DWORD>(16 * 16, 0xFF00FF00));
    ASSERT_TRUE(hge_->Gfx_BeginScene(0));
    hge_->Gfx_Clear(0);
    for (int i = 0; i < 4; ++i) {
        Quad(10.5f + 150.0f * i, 100.5f, 128, 128, i % 2 ? small : strip, 0xFFFFFFFF, BLEND_DEFAULT, 0.0f, 0.2f);
    }
    hge_->Gfx_EndScene();
    EXPECT_EQ(eng_->GetGraphics()->FrameDrawCalls(), 1);
    Snap();
    EXPECT_TRUE(NearColor(At(74, 164), 0xFFFF0000));
    EXPECT_TRUE(NearColor(At(224, 164), 0xFF00FF00));
    EXPECT_TRUE(NearColor(At(374, 164), 0xFFFF0000));
    EXPECT_TRUE(NearColor(At(524, 164), 0xFF00FF00));
}

// Whether the window's renderer runs on the processor, where batches of
// several textures draw from the atlas page; other drivers never use it.
bool SoftwareRenderer() {
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"}) {
        if (std::strstr(name, soft)) return true;
    }
    return false;
}

// A frame that draws from more small textures than one atlas page holds
// draws each in its own colour, and steady frames copy none of them onto
// the page again. On a hardware driver nothing is copied.
TEST_F(GlDrawTest, TexturesBeyondOnePageAreNotCopiedAgainEveryFrame) {
    auto* gl = dynamic_cast<engine::GlGraphics*>(eng_->GetGraphics());
    ASSERT_NE(gl, nullptr);
    const bool software = SoftwareRenderer();
    hge_->System_SetState(HGE_TEXTUREFILTER, true);
    constexpr int kCount = 16, kSide = 256;
    std::vector<HTEXTURE> tex;
    std::vector<DWORD> colors;
    for (int i = 0; i < kCount; ++i) {
        colors.push_back(ARGB(255, 40 + 13 * i, 255 - 11 * i, (97 * i) % 256));
        tex.push_back(Texture(kSide, kSide, std::vector<DWORD>(kSide * kSide, colors.back())));
    }
    long copies_after_warmup = 0;
    for (int frame = 0; frame < 8; ++frame) {
        if (frame == 3) copies_after_warmup = gl->AtlasCopies();
        ASSERT_TRUE(hge_->Gfx_BeginScene(0));
        hge_->Gfx_Clear(0);
        // Four textures a batch, at half pixels.
        for (int i = 0; i < kCount; ++i) Quad(10.5f + 45 * i, 10.5f, 40, 40, tex[i], 0xFFFFFFFF, BLEND_DEFAULT);
        hge_->Gfx_EndScene();
    }
    if (software) {
        EXPECT_GT(copies_after_warmup, 0) << "the page is not used";
    }
    EXPECT_EQ(gl->AtlasCopies(), copies_after_warmup);
    Snap();
    for (int i = 0; i < kCount; ++i) EXPECT_TRUE(NearColor(At(45 * i + 30, 30), colors[i])) << i;
    // Once the others are no longer drawn, the last four get the page.
    const long steady = gl->AtlasCopies();
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_TRUE(hge_->Gfx_BeginScene(0));
        for (int i = kCount - 4; i < kCount; ++i) {
            Quad(10.5f + 45 * i, 10.5f, 40, 40, tex[i], 0xFFFFFFFF, BLEND_DEFAULT);
        }
        hge_->Gfx_EndScene();
    }
    EXPECT_EQ(gl->AtlasCopies(), software ? steady + 4 : 0);
    for (HTEXTURE t : tex) hge_->Texture_Free(t);
}

// Quads reaching past the edges of the window draw just their inside part,
// where they would.
TEST_F(GlDrawTest, QuadsPastTheEdgesDrawTheirInsideInPlace) {
    ASSERT_TRUE(hge_->Gfx_BeginScene(0));
    hge_->Gfx_Clear(0);
    Quad(-20, -10, 50, 30, 0, 0xFFFF0000, BLEND_DEFAULT);
    Quad(1000, 750, 50, 30, 0, 0xFF00FF00, BLEND_DEFAULT);
    Quad(-3000, 300, 6000, 1, 0, 0xFF0000FF, BLEND_DEFAULT);
    hge_->Gfx_EndScene();
    Snap();
    EXPECT_TRUE(NearColor(At(0, 0), 0xFFFF0000));
    EXPECT_TRUE(NearColor(At(29, 19), 0xFFFF0000));
    EXPECT_TRUE(NearColor(At(30, 19), 0xFF000000));
    EXPECT_TRUE(NearColor(At(29, 20), 0xFF000000));
    EXPECT_TRUE(NearColor(At(1023, 767), 0xFF00FF00));
    EXPECT_TRUE(NearColor(At(1000, 750), 0xFF00FF00));
    EXPECT_TRUE(NearColor(At(999, 767), 0xFF000000));
    EXPECT_TRUE(NearColor(At(1023, 749), 0xFF000000));
    for (int x : {0, 512, 1023}) {
        EXPECT_TRUE(NearColor(At(x, 300), 0xFF0000FF)) << x;
        EXPECT_TRUE(NearColor(At(x, 299), 0xFF000000)) << x;
        EXPECT_TRUE(NearColor(At(x, 301), 0xFF000000)) << x;
    }
}

bool g_restored = false;
bool OnRestore() {
    g_restored = true;
    return false;
}

TEST_F(GlDrawTest, TargetsAndModeSwitchesKeepTextures) {
    const HTARGET target = hge_->Target_Create(128, 64, true);
    ASSERT_NE(target, 0u);
    ASSERT_TRUE(hge_->Gfx_BeginScene(target));
    hge_->Gfx_Clear(0xFF00FF00);
    Quad(0, 0, 10, 10, 0, 0xFFFF0000, BLEND_DEFAULT);
    hge_->Gfx_EndScene();
    hge_->Target_Free(target);

    const HTEXTURE tex = Texture(1, 1, {0xFF00FFFF});
    g_restored = false;
    hge_->System_SetState(HGE_GFXRESTOREFUNC, OnRestore);
    hge_->System_SetState(HGE_WINDOWED, false);
    hge_->System_SetState(HGE_WINDOWED, true);
    EXPECT_TRUE(g_restored);
    ASSERT_TRUE(hge_->Gfx_BeginScene(0));
    hge_->Gfx_Clear(0);
    Quad(0, 0, 1024, 768, tex, 0xFFFFFFFF, BLEND_DEFAULT);
    hge_->Gfx_EndScene();
    Snap();
    EXPECT_TRUE(NearColor(At(512, 384), 0xFF00FFFF));
}

// Mouse positions map between the window and the picture both ways, also
// when full screen scales and letterboxes the picture.
TEST_F(GlDrawTest, MouseMapsBetweenWindowAndPictureBothWays) {
    engine::Window& window = *eng_->GetWindow();
    for (bool windowed : {true, false}) {
        hge_->System_SetState(HGE_WINDOWED, windowed);
        for (float lx : {0.0f, 100.5f, 1023.0f}) {
            float x = lx, y = 767.0f - lx / 2;
            window.LogicalToWindow(&x, &y);
            window.WindowToLogical(&x, &y);
            EXPECT_NEAR(x, lx, 0.01f) << windowed;
            EXPECT_NEAR(y, 767.0f - lx / 2, 0.01f) << windowed;
        }
    }
}

// A real clock presents in step with the display where the driver can; the
// virtual clock never waits for it.
TEST_F(GlDrawTest, PresentsWithTheDisplayOnlyOnARealClock) {
    const int interval = SDL_GL_GetSwapInterval();
    EXPECT_EQ(interval != 0, Log().find("vertical sync") != std::string::npos) << Log();
    const bool driver_can = SDL_GL_SetSwapInterval(1) == 0;
    EXPECT_EQ(interval != 0, driver_can);
    testing_support::PinLoadedLibraries();
    hge_->System_Shutdown();

    setenv("LARKSPUR_TIMESTEP", "0.01", 1);
    ASSERT_TRUE(hge_->System_Initiate()) << hge_->System_GetErrorMessage();
    unsetenv("LARKSPUR_TIMESTEP");
    ASSERT_NE(hge_->System_GetState(HGE_HWND), nullptr);   // waits for the window
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
}

// The clipboard needs the real window too.
TEST_F(GlDrawTest, ClipboardTextComesAsWindowsText) {
    ASSERT_EQ(SDL_SetClipboardText("for i=1,2 do\nprint(\"\xC3\xA9\")"), 0) << SDL_GetError();
    std::string text;
    ASSERT_TRUE(engine::GetClipboardText(&text));
    EXPECT_EQ(text, "for i=1,2 do\r\nprint(\"\xE9\")");
}

}  // namespace
