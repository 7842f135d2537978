// Drawing on the headless twin: textures, locks, targets, the frame record
// and snapshots.
#include "engine_fixture.h"
#include "image_files.h"

#include "engine/gfx/null/null_graphics.h"

#include <cstring>

namespace {

using test_images::Kind;

class HeadlessGfxTest : public StartedEngineTest {
protected:
    // The cast is unchecked, so it holds only while the engine under test runs on NullGraphics;
    // any other back end here would be undefined behaviour.
    engine::NullGraphics& Null() { return *static_cast<engine::NullGraphics*>(eng_->GetGraphics()); }

    // The check is EXPECT because ASSERT can't be used in a function that returns a value. A
    // failed write is recorded and the path still comes back, so the load that follows then fails
    // as well.
    std::string WriteImage(const std::string& name, Kind kind, int w, int h, const std::vector<DWORD>& px) {
        const std::string path = tmp_ / name;
        EXPECT_TRUE(test_images::Write(path, kind, w, h, px));
        return path;
    }

    // Corners run (x, 0), (x+10, 0), (x+10, 10), (x, 10). The texture coordinates are the
    // positions divided by 10, so x = 20 gives a quad from 20 to 30 with u from 2 to 3.
    static hgeQuad Quad(HTEXTURE tex, int blend, float x = 0) {
        hgeQuad q{};
        const float xs[4] = {x, x + 10, x + 10, x};
        const float ys[4] = {0, 0, 10, 10};
        for (int i = 0; i < 4; ++i) q.v[i] = {xs[i], ys[i], 0.5f, 0xFFFFFFFF, xs[i] / 10, ys[i] / 10};
        q.tex = tex;
        q.blend = blend;
        return q;
    }
};

TEST_F(HeadlessGfxTest, LoadsEachImageKindWithExactSizeAndPixels) {
    // 3x2, odd sizes so no padding can hide.
    const std::vector<DWORD> px = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080};
    for (Kind kind : {Kind::kPng, Kind::kBmp, Kind::kTga}) {
        // The name has no extension, so the loader can't tell the format from it.
        const std::string path = WriteImage("img" + std::to_string(static_cast<int>(kind)), kind, 3, 2, px);
        const HTEXTURE tex = hge_->Texture_Load(path.c_str(), 0, false);
        ASSERT_NE(tex, 0u) << static_cast<int>(kind);
        EXPECT_EQ(hge_->Texture_GetWidth(tex), 3);
        EXPECT_EQ(hge_->Texture_GetHeight(tex, true), 2);
        const DWORD* p = hge_->Texture_Lock(tex, true);
        ASSERT_NE(p, nullptr);
        // Indexing straight through both rows works only if the pitch is exactly 3: p[3] must be
        // the first pixel of the second row.
        for (std::size_t i = 0; i < px.size(); ++i) EXPECT_EQ(p[i], px[i]) << static_cast<int>(kind) << " " << i;
        hge_->Texture_Unlock(tex);
        hge_->Texture_Free(tex);
    }
}

TEST_F(HeadlessGfxTest, LoadsJpeg) {
    const HTEXTURE tex = hge_->Texture_Load(LARKSPUR_SOURCE_DIR "/tests/data/red_3x2.jpg", 0, false);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(hge_->Texture_GetWidth(tex), 3);
    EXPECT_EQ(hge_->Texture_GetHeight(tex), 2);
    const DWORD p = *hge_->Texture_Lock(tex, true, 2, 1, 1, 1);
    hge_->Texture_Unlock(tex);
    // JPEG carries no alpha, so the pixel must come out opaque. It is also lossy, hence bounds for
    // the colours instead of exact values.
    EXPECT_EQ(GETA(p), 0xFFu);
    EXPECT_GT(GETR(p), 0xF0u);
    EXPECT_LT(GETG(p), 0x10u);
}

TEST_F(HeadlessGfxTest, PngKeepsAlpha) {
    // The second pixel has half alpha over a full red. Premultiplied colours would bring that red
    // down to about 0x80, so the exact match below also shows that they are left alone.
    const std::string path = WriteImage("a.png", Kind::kPng, 2, 1, {0x00000000, 0x80FF8040});
    const HTEXTURE tex = hge_->Texture_Load(path.c_str(), 0, true);
    const DWORD* p = hge_->Texture_Lock(tex, true, 1, 0, 1, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, 0x80FF8040u);
    hge_->Texture_Unlock(tex);
}

TEST_F(HeadlessGfxTest, BadImagesLogAndReturnZero) {
    // The text after a valid PNG signature can't be decoded, so this file looks like a PNG at
    // first and fails later.
    testing_support::WriteFile(tmp_ / "junk.png", "\x89PNG\r\n\x1a\nnot really");
    testing_support::WriteFile(tmp_ / "empty.png", "");
    for (const char* name : {"junk.png", "empty.png", "missing.png"}) {
        EXPECT_EQ(hge_->Texture_Load((tmp_ / name).c_str(), 0, false), 0u) << name;
    }
    EXPECT_EQ(hge_->Texture_Load(nullptr, 0, false), 0u);
    // The log has to tell a file that exists but can't be decoded from one that isn't there.
    const std::string log = Log();
    EXPECT_NE(log.find("Texture_Load: can't load " + (tmp_ / "junk.png")), std::string::npos) << log;
    EXPECT_NE(log.find("Texture_Load: can't find " + (tmp_ / "missing.png")), std::string::npos) << log;
}

TEST_F(HeadlessGfxTest, CreateIsZeroFilledAndLockRectanglesUseTheTextureWidthAsPitch) {
    const HTEXTURE tex = hge_->Texture_Create(5, 3);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(hge_->Texture_GetWidth(tex), 5);
    EXPECT_EQ(hge_->Texture_GetHeight(tex), 3);
    DWORD* all = hge_->Texture_Lock(tex, false);
    ASSERT_NE(all, nullptr);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(all[i], 0u);
    for (int i = 0; i < 15; ++i) all[i] = static_cast<DWORD>(i);
    // The refused lock must leave the first one in force; the single unlock below is enough to
    // make the texture lockable again.
    EXPECT_EQ(hge_->Texture_Lock(tex, true), nullptr) << "already locked";
    hge_->Texture_Unlock(tex);

    // The pointer goes to the rectangle's corner, 1 * 5 + 2 = 7, but the rows stay 5 apart.
    // Stepping by the rectangle's width of 2 would read index 9, outside the rectangle, in place
    // of 12.
    DWORD* part = hge_->Texture_Lock(tex, true, 2, 1, 2, 2);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part[0], 7u);       // (2, 1)
    EXPECT_EQ(part[1], 8u);       // (3, 1)
    EXPECT_EQ(part[5], 12u);      // (2, 2): one pitch of 5 on
    hge_->Texture_Unlock(tex);

    // Rectangles outside the texture are refused.
    EXPECT_EQ(hge_->Texture_Lock(tex, true, 4, 0, 2, 1), nullptr);
    EXPECT_EQ(hge_->Texture_Lock(tex, true, -1, 0, 1, 1), nullptr);
    // Rows run from 0 to 2, so 3 is the first one out of range.
    EXPECT_EQ(hge_->Texture_Lock(tex, true, 0, 3, 1, 1), nullptr);
    EXPECT_EQ(hge_->Texture_Create(0, 4), 0u);
}

TEST_F(HeadlessGfxTest, FreedAndZeroHandlesAreHarmless) {
    const HTEXTURE first = hge_->Texture_Create(4, 4);
    hge_->Texture_Free(first);
    // The order matters: the new texture must exist before the old handle is freed again, or there
    // would be nothing for the stale handle to hit.
    const HTEXTURE second = hge_->Texture_Create(8, 2);   // reuses the slot
    EXPECT_NE(first, second);
    hge_->Texture_Free(first);                            // stale: must not free `second`
    hge_->Texture_Free(0);
    EXPECT_EQ(hge_->Texture_GetWidth(second), 8);
    // A stale handle reads as 0, not as the 8 of the texture created after it.
    EXPECT_EQ(hge_->Texture_GetWidth(first), 0);
    EXPECT_EQ(hge_->Texture_GetHeight(0), 0);
    EXPECT_EQ(hge_->Texture_Lock(first), nullptr);
    EXPECT_EQ(hge_->Texture_Lock(0), nullptr);
    hge_->Texture_Unlock(first);
    hge_->Target_Free(0);
    // A texture handle given to the target call must do no harm either.
    hge_->Target_Free(first);
    EXPECT_FALSE(hge_->Gfx_BeginScene(12345));
}

TEST_F(HeadlessGfxTest, FrameRecordKeepsQuadsLinesAndCountsRuns) {
    const HTEXTURE a = hge_->Texture_Create(2, 2), b = hge_->Texture_Create(2, 2);
    ASSERT_TRUE(hge_->Gfx_BeginScene(0));
    EXPECT_FALSE(hge_->Gfx_BeginScene(0)) << "nested scene";
    hge_->Gfx_Clear(0xFF102030);
    const hgeQuad quads[] = {Quad(a, BLEND_DEFAULT), Quad(a, BLEND_DEFAULT, 20), Quad(b, BLEND_DEFAULT),
                             Quad(b, BLEND_COLORADD | BLEND_ALPHAADD), Quad(0, BLEND_DEFAULT)};
    for (const hgeQuad& q : quads) hge_->Gfx_RenderQuad(&q);
    hge_->Gfx_RenderLine(1, 2, 3, 4, 0xFF00FF00, 0.25f);
    // Colour and depth are left to their defaults; the record must show opaque white.
    hge_->Gfx_RenderLine(5, 6, 7, 8);
    // A null quad adds nothing, so the count below stays at 5.
    hge_->Gfx_RenderQuad(nullptr);
    hge_->Gfx_EndScene();

    const auto& drawn = Null().FrameQuads();
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[1].tex, a);
    // The second quad starts at 20 and its second corner lies 10 further right.
    EXPECT_EQ(drawn[1].v[1].x, 30.0f);
    EXPECT_EQ(drawn[3].blend, BLEND_COLORADD | BLEND_ALPHAADD);
    EXPECT_EQ(drawn[4].tex, 0u);
    ASSERT_EQ(Null().FrameLines().size(), 2u);
    EXPECT_EQ(Null().FrameLines()[0].color, 0xFF00FF00u);
    EXPECT_EQ(Null().FrameLines()[1].color, 0xFFFFFFFFu);
    // a,a,b | b+add | untextured | lines
    EXPECT_EQ(Null().FrameDrawCalls(), 4);
    EXPECT_EQ(Null().ClearColor(), 0xFF102030u);

    // The record survives until the next frame starts, then starts afresh;
    // a clear between quads of one texture splits their run.
    ASSERT_TRUE(hge_->Gfx_BeginScene(0));
    EXPECT_TRUE(Null().FrameQuads().empty());
    hge_->Gfx_RenderQuad(&quads[0]);
    hge_->Gfx_Clear(0xFF102030);
    // Texture and blend match the quad before the clear, so without it the two would make one
    // call.
    hge_->Gfx_RenderQuad(&quads[1]);
    hge_->Gfx_EndScene();
    EXPECT_EQ(Null().FrameDrawCalls(), 2);
}

// Draw calls by the batching rule that the OpenGL back end follows: a few
// textures interleaved in one blend mode, untextured quads among them, take
// one call; a fifth texture, a blend change or a line starts another.
TEST_F(HeadlessGfxTest, InterleavedTexturesShareOneDrawCall) {
    HTEXTURE tex[5];
    // Five textures, because a call takes four: index 4 is the first that can't join the others.
    for (HTEXTURE& t : tex) t = hge_->Texture_Create(4, 4);
    const HTEXTURE freed = hge_->Texture_Create(4, 4);
    hge_->Texture_Free(freed);
    // Both values lie below -1, which already means no texture, and so can't be mistaken for an
    // index.
    constexpr int kLine = -2, kFreed = -3;   // a line; a quad whose texture is gone
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> drawn;   // texture index (-1 none), blend
        int calls;
    };
    const int d = BLEND_DEFAULT, add = BLEND_COLORADD | BLEND_ALPHABLEND;
    std::vector<std::pair<int, int>> interleaved;
    for (int i = 0; i < 10000; ++i) interleaved.push_back({i % 4, d});
    // In the fifth texture case, 0 to 3 fill the first call, 4 opens the second and shares it with
    // 0, 1 and 2, and 3 opens the third with 4. In the blend case the return to the default mode
    // costs a third call, although texture 1 was drawn in that mode before.
    const Case cases[] = {
        {"10,000 quads over 4 textures", interleaved, 1},
        {"untextured among textured", {{0, d}, {-1, d}, {1, d}, {-1, d}, {kFreed, d}, {2, d}}, 1},
        {"a fifth texture", {{0, d}, {1, d}, {2, d}, {3, d}, {4, d}, {0, d}, {1, d}, {2, d}, {3, d}, {4, d}}, 3},
        {"blend changes", {{0, d}, {1, d}, {0, add}, {1, add}, {1, d}}, 3},
        {"a line between quads", {{0, d}, {kLine, d}, {1, d}}, 3},
    };
    for (const Case& c : cases) {
        // Each case gets its own frame, so the calls of the one before don't add to its count.
        ASSERT_TRUE(hge_->Gfx_BeginScene(0));
        for (const auto& [index, blend] : c.drawn) {
            if (index == kLine) {
                hge_->Gfx_RenderLine(0, 0, 5, 5);
                continue;
            }
            // kFreed is negative too, so it has to be tested before the check for no texture.
            const hgeQuad q = Quad(index == kFreed ? freed : index < 0 ? 0 : tex[index], blend);
            hge_->Gfx_RenderQuad(&q);
        }
        hge_->Gfx_EndScene();
        EXPECT_EQ(Null().FrameDrawCalls(), c.calls) << c.name;
    }
}

TEST_F(HeadlessGfxTest, TargetsTakeTheirOwnScenesAndTheFrameKeepsTheirQuads) {
    const HTARGET target = hge_->Target_Create(64, 32, false);
    ASSERT_NE(target, 0u);
    ASSERT_TRUE(hge_->Gfx_BeginScene(target));
    const hgeQuad q = Quad(0, BLEND_DEFAULT);
    hge_->Gfx_RenderQuad(&q);
    hge_->Gfx_EndScene();
    // The target's scene belongs to the same frame, so starting the screen's scene must not empty
    // the record here, as it does once a screen scene has ended.
    ASSERT_TRUE(hge_->Gfx_BeginScene(0));
    hge_->Gfx_RenderQuad(&q);
    hge_->Gfx_EndScene();
    ASSERT_EQ(Null().FrameQuads().size(), 2u);
    EXPECT_EQ(Null().FrameQuads()[0].target, target);
    EXPECT_EQ(Null().FrameQuads()[1].target, 0u);
    hge_->Target_Free(target);
    // The second free meets a handle that is already stale and must pass quietly.
    hge_->Target_Free(target);
    EXPECT_FALSE(hge_->Gfx_BeginScene(target));
    EXPECT_EQ(hge_->Target_Create(0, 10, false), 0u);
}

TEST_F(HeadlessGfxTest, SnapshotWritesBmpsUnderNumberedNames) {
    ASSERT_TRUE(hge_->Gfx_BeginScene(0));
    hge_->Gfx_Clear(0xFF336699);
    hge_->Gfx_EndScene();
    const std::string named = tmp_ / "named.bmp";
    hge_->System_Snapshot(named.c_str());
    int w = 0, h = 0;
    std::vector<DWORD> px;
    ASSERT_TRUE(test_images::ReadBmp(named, &w, &h, &px));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    // Pixel 5000 is column 904 of row 4 (4 * 1024 + 904). Its alpha comes from ReadBmp, which sets
    // 0xFF itself, so only the colour is really tested.
    EXPECT_EQ(px[5000], 0xFF336699u);

    // Without a name: the next free shotNNN.bmp in the program folder.
    eng_->Files().SetProgramFolder(tmp_.Path() + "/");
    hge_->System_Snapshot(nullptr);
    // By now shot001.bmp exists, so this call has to move on to the next number.
    hge_->System_Snapshot(nullptr);
    EXPECT_TRUE(testing_support::Exists(tmp_ / "shot001.bmp"));
    EXPECT_TRUE(testing_support::Exists(tmp_ / "shot002.bmp"));
}

// The callback takes no arguments, so a global is its way to report back to the test.
bool g_restored = false;
bool OnRestore() {
    g_restored = true;
    return false;
}

TEST_F(HeadlessGfxTest, WindowedSwitchCallsRestoreAndKeepsTextures) {
    const HTEXTURE tex = hge_->Texture_Create(3, 3);
    // Index 4 is the centre of the 3x3 texture.
    hge_->Texture_Lock(tex, false)[4] = 0xFFABCDEF;
    hge_->Texture_Unlock(tex);
    g_restored = false;
    // The callback must be set before the switch that is meant to call it. It returns false, and
    // the switch must still take effect.
    hge_->System_SetState(HGE_GFXRESTOREFUNC, OnRestore);
    hge_->System_SetState(HGE_WINDOWED, false);
    EXPECT_TRUE(g_restored);
    EXPECT_FALSE(hge_->System_GetState(HGE_WINDOWED));
    EXPECT_EQ(hge_->Texture_Lock(tex, true)[4], 0xFFABCDEFu);
    hge_->Texture_Unlock(tex);
}

}  // namespace
