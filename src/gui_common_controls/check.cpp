/*
 * Shows a box sprite and, while its value is true, a pin sprite over it. Load reads the sprites,
 * the click function's name and the event handler from the control's script table. A click flips
 * the value and then hands it to the script, while an event lets the handler's boolean result
 * replace it without calling the click function.
 */
#include "gui_common_controls/check.h"

#include "common/log_warning.h"
#include "crush.h"
#include "event_system.h"
#include "helpers/values/hgerect.h"
#include "helpers/gfx/hgesprite.h"
#include "lua_support/fields.h"
#include "lua_support/guard.h"
#include "lua_support/lua_state.h"
#include "lua_support/table_keys.h"
#include "managers/resource_fields.h"

Check::Check() : AControl(0, 0, 0, 0, 0) { SetInteractive(); }

Check::~Check() = default;

const FieldSpecs& Check::KindKeys() const {
    static const FieldSpecs keys = {
        {"back_sprite", FieldKind::kText}, {"pin_sprite", FieldKind::kText}, {"on_click", FieldKind::kText},
        {"on_event", FieldKind::kTable},   {"controls", FieldKind::kTable},
    };
    return keys;
}

void Check::Load(lua_State* L, const std::string& screenName, IControlHost* screen) {
    AControl::Load(L, screenName, screen);
    CheckKind(L, "check");
    m_back = CopySprite(lua_get_field_sprite(L, "back_sprite"));
    m_pin = CopySprite(lua_get_field_sprite(L, "pin_sprite"));
    m_onClick = lua_get_field_string(L, "on_click", "");
    if (m_onClick.empty()) {
        LogWarning(Where() + " has no 'on_click', which a check box requires: a click on it fails.");
    }
    LoadEventBlock(L, m_handler);
    LoadChildren(L, screen);
}

void Check::Draw() {
    const hgeBoundingRect& o = GetOffset();
    // The back comes first so that the pin lies over it; an unset value puts null in the pin's
    // place, which the loop skips like a missing sprite.
    for (hgeSprite* sprite : {m_back.get(), m_value ? m_pin.get() : nullptr}) {
        if (sprite == nullptr) continue;
        sprite->SetTint(colour);
        sprite->DrawStretched(rect.x1 + o.x1, rect.y1 + o.y1, rect.x2 + o.x2, rect.y2 + o.y2);
    }
    AControl::Draw();
}

bool Check::OnLeftButton(bool down) {
    if (DeveloperLeftButton(down)) return false;
    // The press changes nothing; the toggle comes on the release.
    if (down) return false;
    // Flipped before the call, so the script function receives the new value: a first click on a
    // fresh box passes true.
    m_value = !m_value;
    // The click function is required.
    if (m_onClick.empty()) {
        CRUSH("can't find global function by name: ('on_click' is missing, and a check box requires it; " + Where() +
              ")");
    }
    if (PushScriptFunction(m_onClick, "can't find global function by name:")) {
        lua_pushboolean(g_luaState, m_value);
        lua_call_direct(g_luaState, 1, 0);
    }
    return true;
}

void Check::OnEvent(Event* event) {
    if (!CallEventHandler(event, m_handler)) return;
    lua_State* L = g_luaState;
    // The handler's result is on the stack top: read its type and value before the pop, and pop
    // before the failure below.
    const bool isBoolean = lua_isboolean(L, -1);
    const bool value = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    if (!isBoolean) {
        CRUSH("lua function '" + m_handler + "' should return boolean {true or false}. (" + Where() + ")");
    }
    m_value = value;
}
