// The control of kind "number": a counter that shows an integer and counts
// to a new value at a base speed, never longer than a maximum time.
#pragma once

#include "gui_common_controls/acontrol.h"

class hgeFont;

class Number : public AControl {
public:
    Number(const std::string& name, int id, const hgeBoundingRect& rect);

    void Draw() override;
    void Tick(float dt) override;
    void Load(lua_State* L, const std::string& screenName, IControlHost* screen) override;
    void OnEvent(Event* event) override;

    // Counts to the value, or sets it at once when `now` is true.
    void SetValue(float value, bool now);
    // The value shown, before truncation.
    float GetValue() const { return m_current; }
    float GetTarget() const { return m_target; }
    bool IsCounting() const { return m_state == 1; }
    float GetDuration() const { return m_duration; }

private:
    const FieldSpecs& KindKeys() const override;
    int m_state = 0;
    float m_current = 0.0f;
    float m_start = 0.0f;
    float m_target = 0.0f;
    float m_maxTime = 3.0f;
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    float m_baseSpeed = 25.0f;
    float m_speed = 0.0f;
    hgeFont* m_font = nullptr;
    std::string m_handler;
};
