#include "gui_common_controls/input.h"

#include "common/common.h"
#include "debug.h"
#include "event_system.h"
#include "helpers/text/hgefont.h"
#include "helpers/values/hgerect.h"
#include "helpers/gfx/hgesprite.h"
#include "helpers/values/trunc_int.h"
#include "lua_support/fields.h"
#include "lua_support/guard.h"
#include "lua_support/lua_state.h"
#include "lua_support/table_keys.h"
#include "lua_support/text.h"
#include "managers/resource_fields.h"

Input::Input(const std::string& name, int controlId, const hgeBoundingRect& area, const hgeSprite* back,
             const hgeSprite* focus, hgeFont* font, const std::string& text, int sizeLimit)
    : AControl(controlId, area.x1, area.y1, area.x2 - area.x1, area.y2 - area.y1),
      m_back(CopySprite(back)),
      m_focus(CopySprite(focus)),
      m_font(font),
      m_text(text),
      m_sizeLimit(sizeLimit) {
    (void)name;  // the name comes from the script table
    SetInteractive();
}

Input::~Input() = default;

const FieldSpecs& Input::KindKeys() const {
    static const FieldSpecs keys = {
        {"back_sprite", FieldKind::kText},    {"focus_sprite", FieldKind::kText}, {"font", FieldKind::kText},
        {"value", FieldKind::kText},          {"is_password", FieldKind::kFlag},  {"size_max", FieldKind::kNumber},
        {"on_key_click", FieldKind::kText},   {"on_key_click_snd", FieldKind::kText},
        {"on_event", FieldKind::kTable},      {"controls", FieldKind::kTable},
    };
    return keys;
}

void Input::Load(lua_State* L, const std::string& screenName, IControlHost* screen) {
    AControl::Load(L, screenName, screen);
    CheckKind(L, "input");
    m_back = CopySprite(lua_get_field_sprite(L, "back_sprite"));
    m_focus = CopySprite(lua_get_field_sprite(L, "focus_sprite"));
    m_font = lua_get_field_font(L, "font");
    if (m_font == nullptr) m_font = g_systemFont;
    m_text = lua_get_field_string(L, "value", "");
    m_password = lua_get_field_bool(L, "is_password", false);
    // A limit below 0 would take no letter at all (NaN neither); a limit past
    // the largest int takes any text.
    const float sizeMax = lua_get_field_float(L, "size_max", static_cast<float>(m_sizeLimit));
    if (!(sizeMax >= 0.0f)) {
        lua_read_field(L, -1, "size_max");
        const std::string value = lua_value_description(L, -1);
        lua_pop(L, 1);
        CRUSH("'size_max' of " + Where() + " is " + value + ": it must be a number of bytes of at least 0.");
    }
    m_sizeLimit = TruncToInt(sizeMax);
    m_onKey = lua_get_field_string(L, "on_key_click", "");
    m_keySound = lua_get_field_effect(L, "on_key_click_snd", 0);
    LoadEventBlock(L, m_handler);
    LoadChildren(L, screen);
}

void Input::PlayKeySound() {
    if (m_keySound != 0) hge->Effect_Play(m_keySound);
}

bool Input::OnKey(int key, int chr) {
    bool changed = false;
    if (key == HGEK_BACKSPACE) {
        if (!m_text.empty()) {
            m_text.pop_back();
            changed = true;
            PlayKeySound();
        }
    } else if (key != HGEK_TAB && key != HGEK_ENTER && key != HGEK_ESCAPE) {
        if (static_cast<int>(m_text.size()) < m_sizeLimit && chr != 0 && !hge->Input_GetKeyState(HGEK_CTRL)) {
            // Text is single-byte Windows-1252: the character is one byte.
            m_text.push_back(static_cast<char>(chr));
            changed = true;
            PlayKeySound();
        }
    }
    CallKeyCallback(key);
    return changed;
}

void Input::CallKeyCallback(int key) {
    if (m_onKey.empty() || !PushScriptFunction(m_onKey, "not found function name '", "'.")) return;
    lua_State* L = g_luaState;
    const std::string keyName =
        key >= 0 && static_cast<std::size_t>(key) < g_keyNames.size() ? g_keyNames[static_cast<std::size_t>(key)] : "";
    lua_pushstring(L, GetName().c_str());
    lua_pushlstring(L, m_text.data(), m_text.size());
    lua_pushstring(L, keyName.c_str());
    lua_call_direct(L, 3, 1);
    const int type = lua_type(L, -1);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) {
        lua_pop(L, 1);
        CRUSH("lua function '" + m_onKey + "' should return string. (on_key_click of " + Where() + ")");
    }
    std::size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    m_text.assign(text, length);
    lua_pop(L, 1);
}

void Input::Tick(float dt) {
    AControl::Tick(dt);
    m_caretTimer += dt;
    if (m_caretTimer >= 1.0f) m_caretTimer = 0.0f;
}

std::string Input::ShownText() const {
    std::string shown = m_password ? std::string(m_text.size(), '*') : m_text;
    if (m_focused && m_caretTimer <= 0.5f) shown += "|";
    return shown;
}

void Input::Draw() {
    const hgeBoundingRect& o = GetOffset();
    hgeSprite* picture = m_focused && m_focus != nullptr ? m_focus.get() : m_back.get();
    if (picture != nullptr) {
        picture->SetTint(colour, -1);
        picture->DrawStretched(rect.x1 + o.x1, rect.y1 + o.y1, rect.x2 + o.x2, rect.y2 + o.y2);
    }
    if (m_font != nullptr) {
        const DWORD saved = m_font->Tint();
        m_font->SetTint((colour & 0xFF000000) | (saved & 0x00FFFFFF));
        m_font->Draw(rect.x1 + o.x1, rect.y1 + o.y1, HGETEXT_LEFT, ShownText().c_str());
        m_font->SetTint(saved);
    }
    AControl::Draw();
}

void Input::OnEvent(Event* event) {
    std::string text;
    if (CallTextEventHandler(event, m_handler, text)) m_text = text;
}
