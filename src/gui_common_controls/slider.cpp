#include "gui_common_controls/slider.h"

#include "crush.h"
#include "event_system.h"
#include "helpers/values/hgerect.h"
#include "helpers/gfx/hgesprite.h"
#include "lua_support/fields.h"
#include "lua_support/guard.h"
#include "lua_support/lua_state.h"
#include "managers/resource_fields.h"

#include <algorithm>

namespace {

float Clamp01(float value) { return std::min(1.0f, std::max(0.0f, value)); }

}  // namespace

Slider::Slider() : AControl(0, 0, 0, 0, 0) { SetInteractive(); }

Slider::~Slider() = default;

const FieldSpecs& Slider::KindKeys() const {
    static const FieldSpecs keys = {
        {"back_sprite", FieldKind::kText}, {"curret_sprite", FieldKind::kText}, {"on_move", FieldKind::kText},
        {"on_release", FieldKind::kText},  {"on_event", FieldKind::kTable},     {"controls", FieldKind::kTable},
    };
    return keys;
}

void Slider::Load(lua_State* L, const std::string& screenName, IControlHost* screen) {
    AControl::Load(L, screenName, screen);
    CheckKind(L, "slider");
    m_back = CopySprite(lua_get_field_sprite(L, "back_sprite"));
    m_knob = CopySprite(lua_get_field_sprite(L, "curret_sprite"));
    m_onMove = lua_get_field_string(L, "on_move", "");
    m_onRelease = lua_get_field_string(L, "on_release", "");
    LoadEventBlock(L, m_handler);
    LoadChildren(L, screen);
}

void Slider::SetValue(float value) { m_value = Clamp01(value); }

void Slider::Draw() {
    m_value = Clamp01(m_value);
    const hgeBoundingRect& o = GetOffset();
    if (m_back != nullptr) {
        m_back->SetTint(colour);
        m_back->DrawStretched(rect.x1 + o.x1, rect.y1 + o.y1, rect.x2 + o.x2, rect.y2 + o.y2);
    }
    if (m_knob != nullptr) {
        m_knob->SetTint(colour);
        m_knob->Draw(rect.x1 + (rect.x2 - rect.x1) * m_value + o.x1, rect.y1 + (rect.y2 - rect.y1) * 0.5f + o.y1);
    }
    AControl::Draw();
}

bool Slider::OnLeftButton(bool down) {
    if (DeveloperLeftButton(down)) return false;
    m_dragging = down;
    if (!down && !m_onRelease.empty()) CallScript(m_onRelease);
    return false;
}

bool Slider::OnMouseMove(float x, float) {
    if (DeveloperMouseMove()) return false;
    if (!m_dragging) return false;
    const float width = rect.x2 - rect.x1;
    // A slider without width has no position to take from the mouse: it
    // keeps its value rather than dividing by zero.
    if (width > 0.0f) m_value = std::min(width, std::max(0.0f, x)) / width;
    if (!m_onMove.empty()) CallScript(m_onMove);
    return true;
}

void Slider::CallScript(const std::string& name) {
    if (!PushScriptFunction(name, "not found function name '", "'.")) return;
    lua_pushnumber(g_luaState, m_value);
    lua_call_direct(g_luaState, 1, 0);
}

void Slider::OnEvent(Event* event) {
    if (!CallEventHandler(event, m_handler)) return;
    lua_State* L = g_luaState;
    const bool isNumber = lua_isnumber(L, -1) != 0;
    const float value = isNumber ? static_cast<float>(lua_tonumber(L, -1)) : 0.0f;
    lua_pop(L, 1);
    if (!isNumber) {
        CRUSH("lua function '" + m_handler + "' should return number in range {0..1}. (" + Where() + ")");
    }
    SetValue(value);
}
