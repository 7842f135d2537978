// The sample game's resource scripts, loaded whole through the resource
// library from the source tree's asset folder.
#include "engine/core/engine.h"
#include "tests/support/fake_hge.h"
#include "helpers/engine_ref.h"
#include "helpers/gfx/hgeanimation.h"
#include "helpers/gfx/hgedistort.h"
#include "helpers/text/hgefont.h"
#include "helpers/particles/hgeparticle.h"
#include "helpers/resources/hgeresource.h"
#include "helpers/text/hgestrings.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

class SampleResourcesTest : public FakeEngineTest {
protected:
    // Serves every file of the asset tree under its game path, and every
    // PNG as a loadable image of its own size.
    void SetUp() override {
        // Has to come first: it clears the files and images that the loop below fills in.
        FakeEngineTest::SetUp();
        const fs::path root = fs::path(LARKSPUR_SOURCE_DIR);
        for (const auto& entry : fs::recursive_directory_iterator(root / "assets")) {
            if (!entry.is_regular_file()) continue;
            // The generic form uses forward slashes on every platform, matching names such as
            // assets/data/res/static.res in the scripts.
            const std::string name = fs::relative(entry.path(), root).generic_string();
            const std::string bytes = testing_support::ReadFile(entry.path().string());
            engine().files[name] = bytes;
            // A PNG has an 8-byte signature, then the header chunk's length and type in 4 bytes
            // each, so width starts at byte 16 and height at byte 20. Both end by byte 24, hence
            // the size check.
            if (entry.path().extension() == ".png" && bytes.size() >= 24) {
                // PNG numbers are stored high byte first: 00 00 00 80 reads as 128.
                auto be32 = [&](std::size_t at) {
                    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
                    return int(b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]);
                };
                engine().images[name] = {be32(16), be32(20)};
            }
        }
    }
};

TEST_F(SampleResourcesTest, StaticAndDynamicScriptsLoadAndPreloadWhole) {
    hgeResourceLibrary st("assets/data/res/static.res");
    hgeResourceLibrary dyn("assets/data/res/dynamic.res");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log.
    ASSERT_TRUE(engine().log.empty()) << engine().log.front();

    // Every kind is defined by one of the scripts.
    std::set<int> kinds;
    // The set counts a kind once even if both scripts define it, so 12 means that together they
    // cover twelve different kinds.
    for (const hgeResourceLibrary* rm : {&st, &dyn}) {
        for (int kind = RES_RESOURCE; kind < RES_KINDS; ++kind) {
            if (rm->FirstDesc(kind)) kinds.insert(kind);
        }
    }
    EXPECT_EQ(12u, kinds.size());

    EXPECT_TRUE(st.PreloadGroup(0));
    EXPECT_TRUE(dyn.PreloadGroup(0));
    EXPECT_TRUE(engine().log.empty()) << engine().log.front();

    // The included audio script, and a sprite that inherits from another.
    EXPECT_NE(0u, st.Effect("click"));
    EXPECT_NE(0u, st.Music("theme"));
    EXPECT_NE(0u, st.Stream("ambience"));
    // Comparing handles shows that the sprite uses the one loaded texture instead of a second copy
    // of it.
    EXPECT_EQ(st.Texture("tiles"), st.Sprite("tile_green")->TextureHandle());
    float x, y, w, h;
    st.Sprite("tile_green")->SourceRect(&x, &y, &w, &h);
    EXPECT_EQ(32.0f, x);
    EXPECT_NE(nullptr, st.Sprite("cursor"));
    ASSERT_NE(nullptr, st.Font("title_font"));
    EXPECT_NE(nullptr, st.Font("title_font")->Glyph('A'));
    EXPECT_EQ(1.5f, st.Font("title_font")->GlyphScale());
    EXPECT_STREQ("Welcome to Larkspur!", st.TextTable("ui_text")->Lookup("welcome"));
    // The table's escapes must arrive as real characters: plain quotes and a line feed.
    EXPECT_STREQ("She said \"look closer\"\nand smiled.", st.TextTable("ui_text")->Lookup("quote"));
    // A result of 0 means the text begins with the word. Reading the data as a C string relies on
    // the zero byte that the fake engine puts after each loaded file.
    EXPECT_EQ(0, std::string(static_cast<const char*>(st.RawData("credits"))).find("Larkspur"));
    EXPECT_NE(0u, st.RenderTarget("screen_copy"));

    // Play modes are bit flags, so the script's two modes must both be present and no other.
    EXPECT_EQ(HGEANIM_LOOP | HGEANIM_PINGPONG, dyn.Animation("hero_bounce")->PlayMode());
    EXPECT_EQ(4, dyn.Animation("hero_walk")->FrameCount());
    // The same shared pointer, not an equal sprite: the particle system and the library own it
    // together.
    EXPECT_EQ(dyn.SharedSprite("spark"), dyn.ParticleSystem("sparkle")->info.sprite);
    EXPECT_GT(dyn.ParticleSystem("sparkle")->info.nEmission, 0);
    EXPECT_NE(0u, dyn.DistortionGrid("pond")->TextureHandle());
    EXPECT_STREQ("Something glints under the water.", dyn.TextTable("pond_text")->Lookup("pond_hint"));
    EXPECT_NE(0u, dyn.RenderTarget("ripples"));

    // The spark's picture was registered in the spark's group, so the group
    // takes it along.
    RTexture* sparkTexture = static_cast<RTexture*>(dyn.FindDesc(RES_TEXTURE, "assets/particles/particles.png"));
    ASSERT_NE(nullptr, sparkTexture);
    EXPECT_EQ(10, sparkTexture->resgroup);
    dyn.UnloadGroup(10);
    EXPECT_EQ(0u, sparkTexture->handle);
    // Unloading must stop at the group's edge: this texture stays loaded while the spark's handle
    // has gone to 0.
    EXPECT_NE(0u, dyn.FindDesc(RES_TEXTURE, "water_texture")->handle);
}

// The same scripts on the headless engine: every picture, sound and
// module decodes.
TEST(SampleResourcesOnEngine, EveryResourceLoadsOnTheHeadlessEngine) {
    // Takes the helpers off any factory set before, so that they use the real engine and not the
    // fake.
    helpers::SetEngineFactory(nullptr);
    testing_support::TempDir tmp;
    HGE* hge = hgeCreate(HGE_VERSION);
    ASSERT_NE(nullptr, hge);
    // Set before System_Initiate so that messages from starting up reach the file too.
    hge->System_SetState(HGE_LOGFILE, (tmp / "engine.log").c_str());
    hge->System_SetState(HGE_WINDOWED, true);
    ASSERT_TRUE(hge->System_Initiate()) << hge->System_GetErrorMessage();
    // The cast is needed because the program folder is set on the engine class, not through the
    // HGE interface. Relative script and picture names then resolve from the source tree, whatever
    // the working directory.
    static_cast<engine::Engine*>(hge)->Files().SetProgramFolder(std::string(LARKSPUR_SOURCE_DIR) + "/");
    {
        // The inner block ends the libraries' lives, and with them their hold on textures and
        // sounds, before the engine shuts down.
        hgeResourceLibrary st("assets/data/res/static.res");
        hgeResourceLibrary dyn("assets/data/res/dynamic.res");
        EXPECT_TRUE(st.PreloadGroup(0));
        EXPECT_TRUE(dyn.PreloadGroup(0));
        EXPECT_EQ(128, hge->Texture_GetWidth(st.Texture("tiles")));
        EXPECT_EQ(32, hge->Texture_GetHeight(dyn.Texture("hero_texture")));
        EXPECT_NE(0u, st.Music("theme"));
        EXPECT_NE(nullptr, st.Font("system_font")->Glyph('a'));
    }
    hge->System_Shutdown();
    hge->Release();
    // Read after the engine is released, so that the log also holds what was written during
    // shutdown. The temporary folder is still there, as tmp lives to the end of the test.
    const std::string log = testing_support::ReadFile(tmp / "engine.log");
    EXPECT_EQ(std::string::npos, log.find("can't")) << log;
}

}  // namespace
