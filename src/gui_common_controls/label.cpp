#include "gui_common_controls/label.h"

#include "common/common.h"
#include "common/log_warning.h"
#include "debug.h"
#include "event_system.h"
#include "helpers/text/hgefont.h"
#include "helpers/values/hgerect.h"
#include "helpers/values/trunc_int.h"
#include "lua_support/fields.h"
#include "lua_support/lua_call.h"
#include "lua_support/table_keys.h"
#include "managers/resource_fields.h"

Label::Label() : AControl(0, 0, 0, 0, 0) {}

const FieldSpecs& Label::KindKeys() const {
    static const FieldSpecs keys = {
        {"font", FieldKind::kText},           {"text", FieldKind::kText},     {"alignment", FieldKind::kText},
        {"alignment_vert", FieldKind::kText}, {"on_event", FieldKind::kTable}, {"controls", FieldKind::kTable},
    };
    return keys;
}

void Label::WarnAboutAlignment(const char* field, const std::string& word, const char* words) const {
    LogWarning(std::string("'") + field + "' of " + Where() + " is '" + word + "', not " + words +
                    ": it is ignored.");
}

void Label::Load(lua_State* L, const std::string& screenName, IControlHost* screen) {
    AControl::Load(L, screenName, screen);
    CheckKind(L, "label");
    m_font = lua_get_field_font(L, "font");
    if (m_font == nullptr) m_font = g_systemFont;
    m_text = lua_get_field_string(L, "text", "");
    std::string horizontal = lua_get_field_string(L, "alignment", "");
    ToLower(horizontal);
    if (horizontal == "left") {
        m_alignment = HGETEXT_LEFT;
    } else if (horizontal == "center") {
        m_alignment = HGETEXT_CENTER;
    } else if (horizontal == "right") {
        m_alignment = HGETEXT_RIGHT;
    } else if (!horizontal.empty()) {
        WarnAboutAlignment("alignment", lua_get_field_string(L, "alignment", ""), "left, center or right");
    }
    std::string vertical = lua_get_field_string(L, "alignment_vert", "");
    ToLower(vertical);
    if (vertical == "middle") {
        m_alignment |= HGETEXT_MIDDLE;
    } else if (vertical == "bottom") {
        m_alignment |= HGETEXT_BOTTOM;
    } else if (!vertical.empty() && vertical != "up") {
        WarnAboutAlignment("alignment_vert", lua_get_field_string(L, "alignment_vert", ""), "up, middle or bottom");
    }
    LoadEventBlock(L, m_handler);
    LoadChildren(L, screen);
}

void Label::SetString(const std::string& text) {
    m_text = text;
    m_state = kFinished;
}

void Label::SetFont(hgeFont* font) {
    CRUSH_ASSERT_TEXT(font != nullptr, "Font is NULL", "font != NULL");
    m_font = font;
}

void Label::StartTyping(const std::string& text, float delayMs, float perSecond, const std::string& onEnd) {
    m_text = text;
    m_delay = delayMs / 1000.0f;
    m_perSecond = perSecond;
    m_shown = 0;
    m_onEnd = onEnd;
    m_state = kWaiting;
}

void Label::Tick(float dt) {
    if (m_state == kWaiting) {
        m_delay -= dt;
        if (m_delay <= 0.0f) {
            m_state = kTyping;
            m_typingTime = 0.0f;
        }
    } else if (m_state == kTyping) {
        m_typingTime += dt;
        // No rate shows no character (the interval would be infinite).
        m_shown = m_perSecond == 0.0f ? 0 : TruncToInt(m_typingTime / (1.0f / m_perSecond));
        if (m_shown >= static_cast<int>(m_text.size())) {
            m_shown = 0;
            m_state = kFinished;
            if (!m_onEnd.empty()) {
                CheckSignatureCallback(m_onEnd);
                lua_call_function(m_onEnd.c_str(), "s", GetName().c_str());
            }
        }
    }
    AControl::Tick(dt);
}

void Label::Draw() {
    if (m_font != nullptr && !m_text.empty()) {
        const DWORD saved = m_font->Tint();
        m_font->SetTint((colour & 0xFF000000) | (saved & 0x00FFFFFF));
        const hgeBoundingRect& o = GetOffset();
        const float x = rect.x1 + o.x1, y = rect.y1 + o.y1, w = rect.x2 - rect.x1, h = rect.y2 - rect.y1;
        if (m_state == kFinished) {
            m_font->DrawFormattedInBox(x, y, w, h, m_alignment, "%s", m_text.c_str());
        } else {
            m_font->DrawFormattedInBoxPrefix(x, y, w, h, m_alignment, static_cast<unsigned>(m_shown), "%s",
                                             m_text.c_str());
        }
        m_font->SetTint(saved);
    }
    AControl::Draw();
}

void Label::OnEvent(Event* event) {
    std::string text;
    if (CallTextEventHandler(event, m_handler, text)) m_text = text;
}
