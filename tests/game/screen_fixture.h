// Screens built from script files in this process, drawn and clicked through
// the in-memory engine, with a resource manager of a few sprites.
#pragma once

#include "agame_window.h"
#include "common/common.h"
#include "screens/menu_screens.h"
#include "lua_fixture.h"
#include "managers/resourse_manager.h"
#include "player.h"
#include "scene_work.h"
#include "tests/support/fake_hge.h"

#include <memory>
#include <string>

class ScreenFixture : public LuaFixture {
protected:
    void SetUp() override {
        LuaFixture::SetUp();
        engine().ResetState();
        helpers::SetEngineFactory(&FakeHge::Create);
        g_hge = &engine();
        AGameWindow::ms_hge = &engine();
        engine().images["pics.png"] = {128, 64};
        engine().files["static.res"] =
            "Texture pics { filename = pics.png }\n"
            "Sprite up { texture = pics rect = 0, 0, 32, 32 }\n"
            "Sprite over { texture = pics rect = 32, 0, 32, 32 }\n"
            "Sprite wide { texture = pics rect = 0, 0, 128, 64 }\n";
        ResourseManager::Init("static.res", "");
        if (g_player == nullptr) ownPlayer_ = new Player("Tovan", "1", 0);
        g_fadeTime = 1.0f;
        g_fadeTimer = 0.0f;
        g_developerMode = false;
    }
    void TearDown() override {
        ClearRegistry();
        delete g_resourceManager;
        g_resourceManager = nullptr;
        if (ownPlayer_ != nullptr) {
            delete ownPlayer_;
            g_player = nullptr;
        }
        EXPECT_EQ(lua_get_stack(), "");
        LuaFixture::TearDown();
        EXPECT_EQ(engine().refs, 0) << "engine references taken and not given back";
        helpers::SetEngineFactory(nullptr);
        g_hge = nullptr;
        AGameWindow::ms_hge = nullptr;
    }
    static void ClearRegistry() {
        g_sceneWorks.clear();
        g_prevScreens.clear();
        g_currentScreen.reset();
        g_oldScreen.reset();
        g_nextScreen.reset();
        g_screens.clear();
    }
    static FakeHge& engine() { return FakeHge::Instance(); }

    // Writes the script to a file and builds the screen of its table.
    template <class Screen = CommonScreen>
    std::shared_ptr<Screen> Load(const std::string& table, const std::string& script) {
        const std::string file = table + ".lua";
        testing_support::WriteFile(dir_ / file, script);
        return std::make_shared<Screen>(&engine(), file, table);
    }
    // A global of the scripts as text.
    std::string Global(const char* name) {
        lua_getglobal(g_luaState, name);
        const std::string text = lua_isstring(g_luaState, -1) ? lua_tostring(g_luaState, -1) : "";
        lua_pop(g_luaState, 1);
        return text;
    }
    // One frame of the GUI's input: the mouse at (x, y) with these button edges.
    void Mouse(float x, float y, std::set<int> down = {}, std::set<int> up = {}, std::set<int> held = {}) {
        engine().mouseX = x;
        engine().mouseY = y;
        engine().down = down;
        engine().up = up;
        engine().held = held;
    }

    Player* ownPlayer_ = nullptr;
};
