// A screen that only counts what the game asked of it.
#pragma once

#include "iscreen.h"

#include <string>

// Made for code that drives screens: the loading, fading, animation and freeing steps all return
// true on the first call, so a caller that waits for true gets through each of them at once. There
// is no GUI, background or dialog queue behind it, and their getters return null.
class FakeScreen : public IScreen {
public:
    explicit FakeScreen(std::string id) : id_(std::move(id)) {}

    bool LoadResources(float) override { return true; }
    bool UpdateFadeIn(float) override { return true; }
    bool AnimationEnter(float) override { return true; }
    bool AnimationLeave(float) override { return true; }
    bool UpdateFadeOut(float) override { return true; }
    bool FreeResources(float) override { return true; }
    // Returns false however often it is called, so the counter is the only thing that changes.
    bool Update(float) override {
        ++updates;
        return false;
    }
    void Render() override { ++renders; }
    void PostRender(const std::string&) override {}
    // Refers to the member, so the result must not be kept longer than the screen.
    const std::string& GetId() const override { return id_; }
    hgeGUIContainer* GetGui() override { return nullptr; }
    // No control is ever found, whatever name is asked for.
    int GetControlId(const std::string&) const override { return -1; }
    void Sync() override {}
    bool HasOpenDialogs() override { return false; }
    void DialogOpened() override {}
    void DialogClosed() override {}
    std::string GetVisibleDialogNames() override { return ""; }
    IBackGround* GetBackground() override { return nullptr; }
    IDialogQueue* GetDialogQueue() override { return nullptr; }
    void SaveGui() override {}
    void OnEntityEvent(Entity*, const std::string&, const std::string&) override {}

    int updates = 0;
    int renders = 0;

private:
    std::string id_;
};
