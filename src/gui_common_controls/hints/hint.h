// The control of kind "hint": a tooltip panel of its owner control that
// shows after the mouse has rested on the owner, fades in, and fades out when
// the mouse leaves or the owner is hidden.
#pragma once

#include <memory>

#include "common/fade_timer.h"
#include "gui_common_controls/acontrol.h"

class hgeSprite;

class Hint : public AControl {
public:
    enum State { kHidden = 0, kFadingIn = 1, kFadingOut = 2, kShown = 3, kWaiting = 4 };

    Hint();
    ~Hint() override;

    // The states advance here, with the engine's frame time; a hint drawn
    // twice in a frame advances twice.
    void Draw() override;
    void Load(lua_State* L, const std::string& screenName, IControlHost* screen) override;

    // From hidden only: waits, then fades in.
    void Show();
    // A waiting hint is hidden at once; any other fades out.
    void Hide();
    void ShowForOwner() override { Show(); }
    void HideForOwner() override { Hide(); }
    int GetState() const { return m_state; }

private:
    const FieldSpecs& KindKeys() const override;
    int m_state = kHidden;
    // Each fade lasts half a second.
    FadeTimer m_fade{0.5f};
    std::unique_ptr<hgeSprite> m_back;
    HEFFECT m_showSound = 0;
    HEFFECT m_hideSound = 0;
    float m_delay = 0.0f;
};
