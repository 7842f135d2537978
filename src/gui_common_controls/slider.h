// The control of kind "slider": a horizontal track with a knob and a value
// from 0 to 1 that the player drags.
#pragma once

#include <memory>

#include "gui_common_controls/acontrol.h"

class hgeSprite;

class Slider : public AControl {
public:
    Slider();
    ~Slider() override;

    void Draw() override;
    bool OnMouseMove(float x, float y) override;
    bool OnLeftButton(bool down) override;
    void Load(lua_State* L, const std::string& screenName, IControlHost* screen) override;
    void OnEvent(Event* event) override;

    // Clamped to 0..1.
    void SetValue(float value);
    float GetValue() const { return m_value; }

private:
    const FieldSpecs& KindKeys() const override;
    bool TakesClicks() const override { return true; }
    void CallScript(const std::string& name);

    std::unique_ptr<hgeSprite> m_back;
    std::unique_ptr<hgeSprite> m_knob;
    float m_value = 0.0f;
    bool m_dragging = false;
    std::string m_onMove;
    std::string m_handler;
    std::string m_onRelease;
};
