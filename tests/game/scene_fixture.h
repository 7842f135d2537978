// A started Lua state, the fake engine, a resource manager loaded from a
// small resource script and a player for events: what entities, their
// animations and screen backgrounds are built from.
#pragma once

#include "common/common.h"
#include "lua_fixture.h"
#include "managers/resourse_manager.h"
#include "player.h"
#include "tests/support/fake_hge.h"

#include <memory>
#include <string>

class SceneFixture : public LuaFixture {
protected:
    void SetUp() override {
        LuaFixture::SetUp();
        engine().ResetState();
        helpers::SetEngineFactory(&FakeHge::Create);
        g_hge = &engine();  // the hit tests read textures through it
        engine().images["pic.png"] = {32, 32};
        engine().images["font.png"] = {64, 32};
        engine().files["f.fnt"] = "[HGEFONT]\nBitmap=font.png\nChar=\"a\",0,0,8,8,0,0\nChar=\"b\",8,0,8,8,0,0\n";
        engine().files["static.res"] =
            "Texture pic { filename = pic.png }\n"
            "Sprite picture { texture = pic rect = 0, 0, 8, 8 hotspot = 4, 4 }\n"
            "Sprite p { texture = pic rect = 0, 0, 4, 4 color = FF102030 }\n"
            "Sprite q { texture = pic rect = 4, 0, 4, 4 color = FF405060 }\n"
            "Sprite r { texture = pic rect = 8, 0, 4, 4 color = FF708090 }\n"
            "Animation walk { texture = pic rect = 0, 0, 4, 4 frames = 3 fps = 10 mode = FORWARD, NOLOOP }\n"
            "Animation jump { texture = pic rect = 0, 4, 4, 4 frames = 2 fps = 10 mode = FORWARD, NOLOOP }\n"
            "Animation spin { texture = pic rect = 0, 8, 4, 4 frames = 2 fps = 10 mode = FORWARD, LOOP }\n"
            "Font f { filename = f.fnt }\n"
            "Particle sparks { filename = none.psi sprite = p }\n";
        ResourseManager::Init("static.res", "");
        player_ = std::make_unique<Player>("player", "episode", 0);
    }

    void TearDown() override {
        player_.reset();
        g_player = nullptr;
        delete g_resourceManager;
        g_resourceManager = nullptr;
        g_hge = nullptr;
        helpers::SetEngineFactory(nullptr);
        LuaFixture::TearDown();
    }

    static FakeHge& engine() { return FakeHge::Instance(); }

    // Runs `assignment` (such as "t = {...}") and pushes the global `name`.
    void Push(const std::string& assignment, const char* name = "t") {
        Run(assignment);
        lua_getglobal(g_luaState, name);
    }

    std::unique_ptr<Player> player_;
};
