// The control of kind "check": a box whose boolean value the player toggles
// by clicking.
#pragma once

#include <memory>

#include "gui_common_controls/acontrol.h"

class hgeSprite;

class Check : public AControl {
public:
    Check();
    ~Check() override;

    void Draw() override;
    bool OnLeftButton(bool down) override;
    void Load(lua_State* L, const std::string& screenName, IControlHost* screen) override;
    void OnEvent(Event* event) override;

    void SetValue(bool value) { m_value = value; }
    bool GetValue() const { return m_value; }

private:
    const FieldSpecs& KindKeys() const override;
    bool TakesClicks() const override { return true; }
    std::unique_ptr<hgeSprite> m_back;
    std::unique_ptr<hgeSprite> m_pin;
    bool m_value = false;
    std::string m_onClick;
    std::string m_handler;
};
