// The control of kind "progress": a bar whose fill shows a value from 0 to 1
// and slides to a new value at a fixed speed, with particles at the fill
// edge, a sound while it moves and a script call when it fills up.
#pragma once

#include <memory>

#include "gui_common_controls/acontrol.h"

class hgeParticleSystem;
class hgeSprite;

class ProgressBar : public AControl {
public:
    // The sprites, when given, are copied.
    ProgressBar(const std::string& name, const hgeBoundingRect& rect, const hgeSprite* back,
                const hgeSprite* middle, const hgeSprite* front, const std::string& handler);
    ~ProgressBar() override;

    void Draw() override;
    void Tick(float dt) override;
    void Load(lua_State* L, const std::string& screenName, IControlHost* screen) override;
    void OnEvent(Event* event) override;

    // Clamped to 0..1; no slide.
    void SetValueNow(float value);
    // Clamped to 0..1; slides there.
    void SetValue(float value);
    // The drawn value, not the target.
    float GetValue() const { return m_value; }
    float GetTarget() const { return m_target; }
    bool IsAnimating() const { return m_state == 1; }

private:
    const FieldSpecs& KindKeys() const override;
    // Value units per second, a full sweep taking the fill time.
    float FillSpeed() const;
    float FillEdgeX() const { return rect.x1 + (rect.x2 - rect.x1) * m_value; }
    void CallGotMax();

    int m_state = 0;
    float m_value = 0.0f;
    float m_target = 0.0f;
    std::unique_ptr<hgeSprite> m_back;
    std::unique_ptr<hgeSprite> m_middle;
    std::unique_ptr<hgeSprite> m_front;
    std::string m_handler;
    std::unique_ptr<hgeParticleSystem> m_particles;
    std::unique_ptr<hgeParticleSystem> m_fillParticles;
    HEFFECT m_sound = 0;
    float m_soundTimer = 0.0f;
    std::string m_onGotMax;
    int m_fillTime = 1000;
};
