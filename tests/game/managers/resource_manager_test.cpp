/*
 * Checks how names are divided between a static script and a dynamic one that can be replaced, and
 * how the readers of Lua fields use the manager that holds both. Scripts, sounds and pictures are
 * entries in the fake engine's maps, so they are put there before a manager is built. The first
 * tests build a manager directly; the later ones go through g_resourceManager, which Init fills
 * and the owner's Reset clears, so the order of those calls decides what a reader sees.
 */
#include "common/common.h"
#include "crush.h"
#include "helpers/gfx/hgesprite.h"
#include "lua_fixture.h"
#include "managers/resource_fields.h"
#include "managers/resourse_manager.h"
#include "tests/support/fake_hge.h"

#include <gtest/gtest.h>

namespace {

class ResourceManager : public FakeEngineTest {
protected:
    void SetUp() override {
        FakeEngineTest::SetUp();
        // Both scripts define 'shared', here 1 wide and in the dynamic script 9 wide, so the width
        // tells which library answered. The name of 130 letters is asked for later with 140, which
        // matches only if both are cut to the same length.
        engine().files["static.res"] =
            "Sprite shared { rect = 1, 1, 1, 1 }\n"
            "Sprite only_static { rect = 2, 2, 2, 2 resgroup = 1 }\n"
            "Sprite framed { texture = frame.png rect = 0, 0, 4, 4 }\n"
            "Sprite " + std::string(130, 'n') + " { rect = 5, 5, 5, 5 }\n"
            "Sound click { filename = click.wav }\n";
        engine().files["dynamic.res"] =
            "Sprite shared { rect = 9, 9, 9, 9 }\n"
            "Sprite only_dynamic { rect = 3, 3, 3, 3 resgroup = 2 }\n";
        engine().files["next.res"] = "Sprite next { rect = 4, 4, 4, 4 }\n";
        for (const char* sound : {"click.wav", "loose.wav"}) engine().files[sound] = "RIFF";
        engine().images["frame.png"] = {4, 4};
    }
};

TEST_F(ResourceManager, StaticNamesWinAndOtherNamesGoToTheDynamicLibrary) {
    ResourseManager manager("static.res", "dynamic.res");
    EXPECT_TRUE(manager.IsStatic("shared"));
    EXPECT_TRUE(manager.IsStatic("click"));
    EXPECT_FALSE(manager.IsStatic("only_dynamic"));
    // The texture file the static library registers on first use is not a
    // static name: the index holds only what the script defined.
    ASSERT_NE(manager.GetSprite("framed"), nullptr);
    EXPECT_FALSE(manager.IsStatic("frame.png"));
    // Names beyond the libraries' length are compared cut, as the libraries do.
    EXPECT_TRUE(manager.IsStatic(std::string(140, 'n')));
    ASSERT_NE(manager.GetSprite("shared"), nullptr);
    EXPECT_EQ(manager.GetSprite("shared")->Width(), 1);
    // Kept to compare after the switch: the same pointer shows that the static sprite was not
    // loaded again.
    hgeSprite* fromStatic = manager.GetSprite("only_static");
    ASSERT_NE(manager.GetSprite("only_dynamic"), nullptr);
    EXPECT_EQ(manager.GetSprite("missing"), nullptr);
    EXPECT_TRUE(manager.LoadStaticResGroup(1));
    EXPECT_TRUE(manager.LoadResGroup(2));
    manager.FreeResGroup(2);

    // Replaces the dynamic library as a whole: its old names are gone and those of the new script
    // answer.
    manager.SwitchResources("next.res");
    EXPECT_EQ(manager.GetSprite("only_dynamic"), nullptr);
    EXPECT_NE(manager.GetSprite("next"), nullptr);
    EXPECT_EQ(manager.GetSprite("only_static"), fromStatic);  // the static library is untouched
}

TEST_F(ResourceManager, UnnamedSoundFilesAreLoadedOnceIntoTheDynamicLibrary) {
    ResourseManager manager("static.res", "");
    EXPECT_NE(manager.GetEffect("click", 0), 0u);
    // No script names this file, so it is loaded by its file name. Asking again must give the same
    // handle, not a second copy of the sound.
    const HEFFECT loose = manager.GetEffect("loose.wav", 3);
    EXPECT_NE(loose, 0u);
    EXPECT_EQ(manager.GetEffect("loose.wav", 3), loose);
    EXPECT_FALSE(manager.IsStatic("loose.wav"));
    // With neither a resource nor a file of that name the result is 0, not a failure.
    EXPECT_EQ(manager.GetEffect("nothing.wav", 0), 0u);
    EXPECT_EQ(manager.GetSprite("only_dynamic"), nullptr);
}

TEST_F(ResourceManager, OneInstancePerProcess) {
    // The second Init is refused because a manager exists, so one left over from an earlier test
    // would already make the first Init fail.
    ASSERT_EQ(g_resourceManager, nullptr);
    GlobalOwner<ResourseManager> owner(g_resourceManager);
    ResourseManager::Init(owner, "static.res", "dynamic.res");
    ResourseManager* const first = g_resourceManager;
    // The refused Init must leave both sides alone: the global still points to the first manager
    // and this owner stays empty.
    GlobalOwner<ResourseManager> second(g_resourceManager);
    ExpectFailure([&] { ResourseManager::Init(second, "static.res", "dynamic.res"); },
                  "ERROR: second initialize of ResourceManager");
    EXPECT_EQ(g_resourceManager, first);
    EXPECT_EQ(second.Get(), nullptr);
    owner.Reset();
    EXPECT_EQ(g_resourceManager, nullptr) << "the owner clears the pointer as it deletes the manager";
}

// The resource readers of script tables, before and after the manager exists.
class ResourceFields : public LuaFixture {
protected:
    void SetUp() override {
        LuaFixture::SetUp();
        FakeHge::Instance().ResetState();
        // Set before a manager is made, so that its engine is the fake one; TearDown takes it away
        // again.
        helpers::SetEngineFactory(&FakeHge::Create);
        FakeHge::Instance().files["static.res"] = "Sprite back { rect = 0, 0, 8, 8 }\n";
        // The fields cover the ways a lookup can go: a defined name, an empty one, names nothing
        // defines, and a value that is no text.
        Run("t = { sprite = 'back', none = '', unknown = 'nothing', tbl = {}, over = 'nosuch_snd' }");
        lua_getglobal(g_luaState, "t");
    }
    // Stays empty until a test calls Init, which lets a test read fields before the manager
    // exists.
    GlobalOwner<ResourseManager> resources_{g_resourceManager};
    void TearDown() override {
        // Readers must pop whatever they push; only the table from SetUp may be left.
        EXPECT_EQ(lua_get_stack(), "TABLE ");
        lua_pop(g_luaState, 1);
        // Members are destroyed only after TearDown, so without this the manager would outlive the
        // Lua state and the engine factory.
        resources_.Reset();
        helpers::SetEngineFactory(nullptr);
        LuaFixture::TearDown();
    }
};

TEST_F(ResourceFields, ReadersGiveDefaultsUntilTheManagerExists) {
    lua_State* L = g_luaState;
    EXPECT_EQ(lua_get_field_sprite(L, "sprite"), nullptr);
    // Without a manager even a filled field gives the caller's default.
    EXPECT_EQ(lua_get_field_effect(L, "sprite", 7), 7u);
    EXPECT_EQ(lua_get_field_effect(L, "none", 7), 0u);  // the empty name needs no manager

    ResourseManager::Init(resources_, "static.res", "");
    EXPECT_NE(lua_get_field_sprite(L, "sprite"), nullptr);
    EXPECT_EQ(lua_get_field_sprite(L, "none"), nullptr);
    EXPECT_EQ(lua_get_field_sprite(L, "unknown"), nullptr);
    EXPECT_EQ(lua_get_field_sprite(L, "tbl"), nullptr);
    // An empty name asks for silence and gives 0, while a missing field or a table in its place
    // falls back to the default 7.
    EXPECT_EQ(lua_get_field_effect(L, "none", 7), 0u);
    EXPECT_EQ(lua_get_field_effect(L, "missing", 7), 7u);
    EXPECT_EQ(lua_get_field_effect(L, "tbl", 7), 7u);
    EXPECT_EQ(lua_get_field_animation(L, "missing"), nullptr);
    EXPECT_EQ(lua_get_field_font(L, "unknown"), nullptr);
    EXPECT_EQ(lua_get_field_particles(L, "none", nullptr), nullptr);
}

// A sound name that gives no sound is logged with its field and, when there
// is one, what the fields describe.
TEST_F(ResourceFields, ASoundNameThatGivesNoSoundIsLoggedWithItsField) {
    lua_State* L = g_luaState;
    ResourseManager::Init(resources_, "static.res", "");
    // The warnings are read from the fake engine's log, so g_hge points to it during the two reads
    // and gets its old value back before the comparison.
    HGE* const hge = g_hge;
    g_hge = &FakeHge::Instance();
    {
        // The block limits the owner's life: the first warning includes its description, and the
        // second, read after it is gone, names the field alone.
        const FieldOwner owner("control 'play' on screen 'g_main'");
        EXPECT_EQ(lua_get_field_effect(L, "over", 7), 0u);
    }
    EXPECT_EQ(lua_get_field_effect(L, "over", 7), 0u);
    g_hge = hge;
    // The whole log is compared, so a further or repeated message would fail the test too.
    EXPECT_EQ(FakeHge::Instance().log,
              (std::vector<std::string>{
                  "WARNING: over of control 'play' on screen 'g_main' names 'nosuch_snd': no sound resource or sound "
                  "file of that name loads; nothing is played.",
                  "WARNING: over names 'nosuch_snd': no sound resource or sound file of that name loads; nothing is "
                  "played."}));
}

}  // namespace
