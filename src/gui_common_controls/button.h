// The control of kind "button": a picture per state, a centred caption,
// hover and click sounds and script callbacks, and an optional per-pixel
// hit mask.
#pragma once

#include <memory>

#include "gui_common_controls/acontrol.h"

class hgeFont;
class hgeSprite;

namespace Controls {

class Button : public AControl {
public:
    enum State { kUp = 0, kOver = 1, kDown = 2, kDisabled = 3, kHidden = 4 };

    Button();
    ~Button() override;

    void Draw() override;
    void ResetState() override;
    void SetFocused(bool focused) override;
    void SetHovered(bool hovered) override;
    bool OnMouseMove(float x, float y) override;
    bool OnLeftButton(bool down) override;
    bool OnRightButton(bool down) override;
    bool OnKey(int, int) override { return false; }
    void Load(lua_State* L, const std::string& screenName, IControlHost* screen) override;
    void OnEvent(Event* event) override;

    // Fails for a state outside 0..4; 4 hides the button.
    void SetState(int state);
    int GetState() const { return m_state; }
    void SetText(const std::string& text) { m_text = text; }

private:
    const FieldSpecs& KindKeys() const override;
    bool TakesClicks() const override { return true; }
    // The field of a location, whose clicks come on the press.
    bool IsField() const { return id == 10; }
    // Neither hover nor clicks reach a disabled, hidden or invisible button.
    bool IsDeaf() const { return m_state == kDisabled || m_state == kHidden || !bVisible; }
    // True where the hit mask is transparent at that point of the button.
    bool IsMaskedAt(float x, float y) const;
    bool IsMaskedUnderMouse() const;
    void Hover();
    void Unhover();
    bool Click(bool down, int mouseButton);
    void CallMouseOver(bool over);
    void CallMouseMove(float x, float y);
    void CallButtonHandler(const std::string& handler, int mouseButton, bool down);

    std::unique_ptr<hgeSprite> m_up;
    std::unique_ptr<hgeSprite> m_over;
    std::unique_ptr<hgeSprite> m_down;
    std::unique_ptr<hgeSprite> m_disable;
    std::unique_ptr<hgeSprite> m_hit;
    std::string m_onClick;
    std::string m_onDown;
    std::string m_handler;
    std::string m_onMouseOver;
    std::string m_onMouseMove;
    hgeFont* m_font = nullptr;
    std::string m_text;
    int m_state = kUp;
    HEFFECT m_overSound = 0;
    bool m_focused = false;
    hgeVector m_textOffset;
    bool m_buttonUpOnly = false;
};

}  // namespace Controls
