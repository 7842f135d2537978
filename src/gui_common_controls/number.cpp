#include "gui_common_controls/number.h"

#include "common/common.h"
#include "debug.h"
#include "event_system.h"
#include "helpers/text/hgefont.h"
#include "helpers/values/hgerect.h"
#include "helpers/values/trunc_int.h"
#include "lua_support/fields.h"
#include "managers/resource_fields.h"

#include <cmath>

Number::Number(const std::string& name, int controlId, const hgeBoundingRect& area)
    : AControl(controlId, area.x1, area.y1, area.x2 - area.x1, area.y2 - area.y1) {
    (void)name;  // the name comes from the script table
}

namespace {

// The longest count, in seconds: ten minutes.
const float kLongestCount = 600.0f;

}  // namespace

const FieldSpecs& Number::KindKeys() const {
    static const FieldSpecs keys = {
        {"value", FieldKind::kNumber}, {"max_time", FieldKind::kNumber}, {"base_speed", FieldKind::kNumber},
        {"font", FieldKind::kText},    {"on_event", FieldKind::kTable},  {"controls", FieldKind::kTable},
    };
    return keys;
}

void Number::Load(lua_State* L, const std::string& screenName, IControlHost* screen) {
    AControl::Load(L, screenName, screen);
    m_current = m_start = m_target = lua_get_field_float(L, "value", 0.0f);
    m_maxTime = lua_get_field_time(L, "max_time", 3.0f, kLongestCount, Where());
    m_baseSpeed = m_speed = lua_get_field_float(L, "base_speed", 10.0f);
    m_font = lua_get_field_font(L, "font");
    if (m_font == nullptr) m_font = g_systemFont;
    LoadEventBlock(L, m_handler);
    LoadChildren(L, screen);
}

void Number::SetValue(float value, bool now) {
    if (TruncToInt(value) == TruncToInt(m_target)) return;
    if (TruncToInt(value) == TruncToInt(m_current)) {
        // A running count stops where it is.
        m_target = m_start = m_current;
        m_elapsed = m_duration = 0.0f;
        m_state = 0;
    } else if (now) {
        m_current = m_start = m_target = value;
        m_elapsed = m_duration = 0.0f;
        m_state = 0;
    } else {
        const float distance = value - m_current;
        if (m_maxTime < std::fabs(distance / m_baseSpeed)) {
            m_speed = distance / m_maxTime;
        } else {
            m_speed = value > m_current ? m_baseSpeed : -m_baseSpeed;
        }
        m_elapsed = 0.0f;
        m_duration = std::fabs(std::fabs(m_current - value) / m_speed);
        m_start = m_current;
        m_target = value;
        m_state = 1;
    }
}

void Number::Tick(float dt) {
    AControl::Tick(dt);
    if (m_state != 1) return;
    m_elapsed += dt;
    if (m_duration <= m_elapsed) {
        m_current = m_start = m_target;
        m_duration = m_elapsed = 0.0f;
        m_state = 0;
    } else {
        float t = 0.0f;
        LerpClampedFloat(0.0f, 1.0f, m_elapsed / m_duration, t);
        m_current = m_start + (m_target - m_start) * t;
    }
}

void Number::Draw() {
    if (m_font == nullptr) return;
    m_font->DrawFormattedInBox(rect.x1, rect.y1, rect.x2 - rect.x1, rect.y2 - rect.y1, HGETEXT_RIGHT | HGETEXT_MIDDLE,
                               "%d", TruncToInt(m_current));
    AControl::Draw();
}

void Number::OnEvent(Event* event) {
    std::string result;
    double number = 0.0;
    // The handler runs on any screen; off its own, a location-bound counter
    // takes the value at once.
    if (!CallTextEventHandler(event, m_handler, result, false, &number)) return;
    SetValue(static_cast<float>(number), ChecksLocation() && !IsOnCurrentScreen());
}
