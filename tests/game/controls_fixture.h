// Controls built from a script array into a container of no screen, or on a
// screen made current, with a sound among the resources.
#pragma once

#include "gui_common_controls/control_factory.h"
#include "screen_fixture.h"

#include <memory>
#include <string>

class Controls_ : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        engine().files["click.wav"] = "sound";
        engine().files["static.res"] += "Sound click { filename = click.wav }\n";
        delete g_resourceManager;
        g_resourceManager = nullptr;
        ResourseManager::Init("static.res", "");
    }
    void TearDown() override {
        screen_.reset();
        gui_.reset();
        ScreenFixture::TearDown();
    }
    // Builds the controls of a script array into a container of no screen.
    void Build(const std::string& array) {
        gui_ = std::make_unique<hgeGUIContainer>();
        Run("controls = " + array);
        lua_getglobal(g_luaState, "controls");
        CreateControls(g_luaState, gui_.get(), nullptr, "g_none", nullptr);
        lua_pop(g_luaState, 1);
    }
    // Builds the screen of the table, registers it and makes it current.
    void OnScreen(const std::string& table, const std::string& script) {
        screen_ = Load(table, script);
        AGameWindow::AddScreen(screen_);
        AGameWindow::SetCurrentScreen(screen_);
    }
    // One frame of the current screen: its update and its drawing.
    void Frame(float dt = 0.02f) {
        engine().delta = dt;
        engine().time += dt;
        screen_->Update(dt);
        screen_->Render();
    }
    // A left click at (x, y): the press in one frame, the release in the next.
    void Click(float x, float y) {
        const std::set<int> left = {HGEK_LBUTTON};
        Mouse(x, y, left, {}, left);
        Frame();
        Mouse(x, y, {}, left, {});
        Frame();
        Mouse(x, y);  // the release is over
    }
    // How often the sound "click" was played since the last count.
    int ClickSounds() {
        int plays = 0;
        for (const std::string& call : engine().calls) plays += call == "Effect_Play click.wav";
        engine().calls.clear();
        return plays;
    }
    template <class T = AControl>
    T* Find(const std::string& name) {
        if (screen_) return dynamic_cast<T*>(screen_->GetGui()->FindControl(screen_->GetControlId(name)));
        // The factory numbers the controls from the process-wide counter.
        for (int id = 1024; id < 1 << 20; ++id) {
            auto* control = dynamic_cast<T*>(gui_->FindControl(id));
            if (control != nullptr && control->GetName() == name) return control;
        }
        return nullptr;
    }
    std::unique_ptr<hgeGUIContainer> gui_;
    std::shared_ptr<CommonScreen> screen_;
};
