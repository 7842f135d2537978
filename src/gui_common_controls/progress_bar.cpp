#include "gui_common_controls/progress_bar.h"

#include "event_system.h"
#include "helpers/particles/hgeparticle.h"
#include "helpers/values/hgerect.h"
#include "helpers/gfx/hgesprite.h"
#include "helpers/values/trunc_int.h"
#include "lua_support/fields.h"
#include "lua_support/guard.h"
#include "lua_support/lua_state.h"
#include "managers/resource_fields.h"

#include <algorithm>

namespace {

float Clamp01(float value) { return std::min(1.0f, std::max(0.0f, value)); }

// The longest fill time, in milliseconds: ten minutes.
const float kLongestFillMs = 600000.0f;

// Replaces the owned copy when the table names a known particle system.
void LoadParticles(lua_State* L, const char* field, std::unique_ptr<hgeParticleSystem>& owned) {
    if (hgeParticleSystem* found = lua_get_field_particles(L, field, nullptr)) {
        owned = std::make_unique<hgeParticleSystem>(*found);
    }
}

void LoadSprite(lua_State* L, const char* field, std::unique_ptr<hgeSprite>& owned) {
    if (const hgeSprite* found = lua_get_field_sprite(L, field)) owned = CopySprite(found);
}

}  // namespace

ProgressBar::ProgressBar(const std::string& name, const hgeBoundingRect& area, const hgeSprite* back,
                         const hgeSprite* middle, const hgeSprite* front, const std::string& handler)
    : AControl(0, area.x1, area.y1, area.x2 - area.x1, area.y2 - area.y1),
      m_back(CopySprite(back)),
      m_middle(CopySprite(middle)),
      m_front(CopySprite(front)),
      m_handler(handler) {
    (void)name;  // the name comes from the script table
}

ProgressBar::~ProgressBar() = default;

const FieldSpecs& ProgressBar::KindKeys() const {
    static const FieldSpecs keys = {
        {"back_sprite", FieldKind::kText},       {"middle_sprite", FieldKind::kText},
        {"front_sprite", FieldKind::kText},      {"time_to_fill", FieldKind::kNumber},
        {"got_max_call_back", FieldKind::kText}, {"on_change_value_snd", FieldKind::kText},
        {"particles", FieldKind::kText},         {"particles_anim", FieldKind::kText},
        {"on_event", FieldKind::kTable},         {"value", FieldKind::kNumber},
        {"controls", FieldKind::kTable},
    };
    return keys;
}

void ProgressBar::Load(lua_State* L, const std::string& screenName, IControlHost* screen) {
    AControl::Load(L, screenName, screen);
    CheckKind(L, "progress");
    LoadSprite(L, "back_sprite", m_back);
    LoadSprite(L, "middle_sprite", m_middle);
    LoadSprite(L, "front_sprite", m_front);
    m_fillTime = TruncToInt(lua_get_field_time(L, "time_to_fill", 1000.0f, kLongestFillMs, Where()));
    m_onGotMax = lua_get_field_string(L, "got_max_call_back", "");
    m_sound = lua_get_field_effect(L, "on_change_value_snd", 0);
    LoadParticles(L, "particles", m_particles);
    LoadParticles(L, "particles_anim", m_fillParticles);
    LoadEventBlock(L, m_handler);
    SetValueNow(lua_get_field_float(L, "value", 0.0f));
    LoadChildren(L, screen);
}

void ProgressBar::SetValueNow(float value) {
    m_value = m_target = Clamp01(value);
    m_state = 0;
}

void ProgressBar::SetValue(float value) {
    value = Clamp01(value);
    if (value == m_target) return;
    m_target = value;
    if (m_fillParticles != nullptr) {
        float x = FillEdgeX(), y = (rect.y1 + rect.y2) * 0.5f;
        if (m_particles != nullptr) m_particles->ReadLocation(&x, &y);
        m_fillParticles->StartAt(x, y);
    }
    m_state = 1;
}

float ProgressBar::FillSpeed() const {
    // In floating point: an integer 1000 / fill time would truncate (a fill
    // time of 1500 ms would sweep at 0 per second, one of 400 ms at 2).
    return 1000.0f / static_cast<float>(m_fillTime);
}

void ProgressBar::Tick(float dt) {
    AControl::Tick(dt);
    if (m_state == 0) {
        if (m_particles != nullptr) m_particles->Tick(dt);
        return;
    }
    const float diff = m_target - m_value;
    if (diff > 0.0f) {
        m_value += FillSpeed() * dt;
        if (m_target <= m_value) {
            m_value = m_target;
            m_state = 0;
            CallGotMax();
        }
    } else if (diff < 0.0f) {
        m_value -= FillSpeed() * dt;
        if (m_value <= m_target) {
            m_value = m_target;
            m_state = 0;
        }
    }
    if (m_sound != 0) {
        if (m_soundTimer <= 0.0f) {
            if (IsOnCurrentScreen()) m_soundTimer = hge->Channel_GetLength(hge->Effect_Play(m_sound));
        } else {
            m_soundTimer -= dt;
        }
    }
    if (m_particles != nullptr) {
        m_particles->Tick(dt);
        m_particles->MoveOrigin(FillEdgeX(), (rect.y1 + rect.y2) * 0.5f, false);
    }
    if (m_fillParticles != nullptr) m_fillParticles->Tick(dt);
}

void ProgressBar::CallGotMax() {
    if (m_onGotMax.empty() || m_value < 1.0f) return;
    if (!PushScriptFunction(m_onGotMax, "not found function name '", "'.")) return;
    lua_pushstring(g_luaState, GetName().c_str());
    lua_pushnumber(g_luaState, GetValue());
    lua_call_direct(g_luaState, 2, 0);
}

void ProgressBar::Draw() {
    if (m_back != nullptr) m_back->DrawStretched(rect.x1, rect.y1, rect.x2, rect.y2);
    if (m_middle != nullptr) {
        float x = 0, y = 0, w = 0, h = 0;
        m_middle->SourceRect(&x, &y, &w, &h);
        hgeSprite fill(m_middle->TextureHandle(), x, y, w * m_value, h);
        fill.DrawStretched(rect.x1, rect.y1, FillEdgeX(), rect.y2);
    }
    if (m_front != nullptr) m_front->DrawStretched(rect.x1, rect.y1, rect.x2, rect.y2);
    if (m_particles != nullptr) m_particles->Draw();
    if (m_fillParticles != nullptr && m_state == 1) m_fillParticles->Draw();
    AControl::Draw();
}

void ProgressBar::OnEvent(Event* event) {
    std::string result;
    double number = 0.0;
    if (!CallTextEventHandler(event, m_handler, result, true, &number)) return;
    const float value = static_cast<float>(number);
    if (IsOnCurrentScreen()) {
        SetValue(value);
    } else {
        SetValueNow(value);
    }
}
