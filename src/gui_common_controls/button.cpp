/*
 * A scripted button keeps one state number, which selects its picture and decides how it answers
 * input. Load fills the pictures, texts and script function names from the Lua table. Mouse input
 * then goes through Hover, Unhover or Click, which change the state and call those functions with
 * the button's name. Scripts steer the state back through OnEvent, whose handler returns the new
 * state for SetState. A handler may therefore change the state in the middle of a click, and the
 * order of assignments and calls here allows for that.
 */
#include "gui_common_controls/button.h"

#include "common/common.h"
#include "debug.h"
#include "event_system.h"
#include "helpers/text/hgefont.h"
#include "helpers/values/hgerect.h"
#include "helpers/gfx/hgesprite.h"
#include "helpers/values/hgevector.h"
#include "helpers/values/trunc_int.h"
#include "lua_support/fields.h"
#include "lua_support/guard.h"
#include "lua_support/lua_state.h"
#include "lua_support/table_keys.h"
#include "managers/resource_fields.h"

namespace Controls {

namespace {

const char* const kMissingFunction = "can't find global function by name:";

// A key that Load reads must also stand here, or the load warns about it.
const FieldSpecs kKeys = {
    {"sprites", FieldKind::kTable},      {"on_click", FieldKind::kText},       {"on_down", FieldKind::kText},
    {"on_mouse_over", FieldKind::kText}, {"on_mouse_over_snd", FieldKind::kText}, {"on_mouse_move", FieldKind::kText},
    {"text_offset", FieldKind::kAny},    {"button_up_only", FieldKind::kFlag}, {"static", FieldKind::kFlag},
    {"on_event", FieldKind::kTable},     {"font", FieldKind::kText},           {"text", FieldKind::kText},
    {"controls", FieldKind::kTable},
};

const FieldSpecs kSpriteKeys = {
    {"up", FieldKind::kText},      {"over", FieldKind::kText}, {"down", FieldKind::kText},
    {"disable", FieldKind::kText}, {"hit", FieldKind::kText},
};

}  // namespace

Button::Button() : AControl(0, 0, 0, 0, 0) { SetInteractive(); }

// Defined here, where hgeSprite is a complete type, as the owning sprite pointers need for
// deletion.
Button::~Button() = default;

const FieldSpecs& Button::KindKeys() const { return kKeys; }

// The button's table must be on the stack top. Each field pushed here is popped again, because the
// next read expects the table at -1.
void Button::Load(lua_State* L, const std::string& screenName, IControlHost* screen) {
    if (!lua_istable(L, -1)) CRUSH("not table on top of stack.");
    lua_getfield(L, -1, "kind");
    const bool hasKind = !lua_isnil(L, -1);
    // lua_isstring also accepts numbers, so kind = 5 reads as "5" and fails as a wrong kind, not a
    // missing one. The text is copied before the pop, after which Lua may free it.
    const std::string kind = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    if (!hasKind) CRUSH("no 'kind' element in table.");
    if (kind != "button") CRUSH("kind is not 'button'.");
    AControl::Load(L, screenName, screen);
    lua_warn_about_subtable_fields(L, "sprites", kSpriteKeys, Where());

    lua_getfield(L, -1, "sprites");
    if (lua_istable(L, -1)) {
        // The button owns copies, so the tint set in Draw does not reach the loaded sprites. A
        // missing picture stays null.
        m_up = CopySprite(lua_get_field_sprite(L, "up"));
        m_over = CopySprite(lua_get_field_sprite(L, "over"));
        m_down = CopySprite(lua_get_field_sprite(L, "down"));
        m_disable = CopySprite(lua_get_field_sprite(L, "disable"));
        m_hit = CopySprite(lua_get_field_sprite(L, "hit"));
    }
    lua_pop(L, 1);
    m_onClick = lua_get_field_string(L, "on_click", "");
    m_onDown = lua_get_field_string(L, "on_down", "");
    m_onMouseOver = lua_get_field_string(L, "on_mouse_over", "");
    m_overSound = lua_get_field_effect(L, "on_mouse_over_snd", 0);
    m_onMouseMove = lua_get_field_string(L, "on_mouse_move", "");
    m_textOffset = lua_get_field_vector(L, "text_offset", hgeVector(0, 0));
    m_buttonUpOnly = lua_get_field_bool(L, "button_up_only", false);
    // Replaces the value that SetInteractive set in the constructor.
    bStatic = lua_get_field_bool(L, "static", false);
    LoadEventBlock(L, m_handler);
    m_font = lua_get_field_font(L, "font");
    if (m_font == nullptr) m_font = g_systemFont;
    m_text = lua_get_field_string(L, "text", "");
    LoadChildren(L, screen);
}

// Only kHidden clears the two flags; a disabled button stays visible and enabled, and just its
// state tells it apart. The hint is put away here because ResetState skips hidden buttons.
void Button::SetState(int state) {
    if (state < kUp || state > kHidden) CRUSH("Invalid buttons state from Lua function: " + m_handler);
    m_state = state;
    const bool hidden = state == kHidden;
    bVisible = !hidden;
    bEnabled = !hidden;
    if (hidden && GetHint() != nullptr) GetHint()->HideForOwner();
}

void Button::Draw() {
    // The picture array has no entry for kHidden, so that state must leave before the lookup.
    if (m_state == kHidden || !bVisible) return;
    hgeSprite* const pictures[] = {m_up.get(), m_over.get(), m_down.get(), m_disable.get()};
    const hgeBoundingRect& offset = GetOffset();
    if (hgeSprite* picture = pictures[m_state]) {
        picture->SetTint(colour);
        picture->DrawStretched(rect.x1 + offset.x1, rect.y1 + offset.y1, rect.x2 + offset.x2, rect.y2 + offset.y2);
    }
    if (!m_text.empty() && m_font != nullptr) {
        const DWORD saved = m_font->Tint();
        // Alpha comes from the control and the colour from the font: 0x80FFFFFF with a font tint
        // of 0xFF102030 gives 0x80102030. Other controls may use the same font, so its tint is
        // restored afterwards.
        m_font->SetTint((colour & 0xFF000000) | (saved & 0x00FFFFFF));
        m_font->DrawFormattedInBox(rect.x1 + offset.x1 + m_textOffset.x, rect.y1 + offset.y1 + m_textOffset.y,
                                   rect.x2 - rect.x1, rect.y2 - rect.y1, HGETEXT_CENTER | HGETEXT_MIDDLE, "%s",
                                   m_text.c_str());
        m_font->SetTint(saved);
    }
    AControl::Draw();
}

// The point is relative to the button's top left corner. Without a "hit" picture no point is
// masked.
bool Button::IsMaskedAt(float x, float y) const {
    return m_hit != nullptr && IsSpritePixelTransparent(m_hit.get(), hgeVector(0, 0), hgeVector(x, y));
}

bool Button::IsMaskedUnderMouse() const {
    if (m_hit == nullptr) return false;
    float x = 0.0f, y = 0.0f;
    hge->Input_GetMousePos(&x, &y);
    return IsMaskedAt(x - rect.x1, y - rect.y1);
}

// Sound and hint come only on the change to kOver, the script call every time. The state is set
// before the call, so a state the script sets is kept.
void Button::Hover() {
    if (m_state != kOver) {
        if (m_overSound != 0) hge->Effect_Play(m_overSound);
        if (GetHint() != nullptr) GetHint()->ShowForOwner();
    }
    m_state = kOver;
    CallMouseOver(true);
}

void Button::Unhover() {
    if (m_state != kUp && GetHint() != nullptr) GetHint()->HideForOwner();
    m_state = kUp;
    CallMouseOver(false);
}

// Unhover would turn a disabled or hidden button into kUp.
void Button::ResetState() {
    if (m_state == kDisabled || m_state == kHidden) return;
    Unhover();
}

// Focus changes the picture without sound, hint or script call.
void Button::SetFocused(bool focused) {
    if (IsDeaf()) return;
    m_focused = focused;
    m_state = focused ? kOver : kUp;
}

void Button::SetHovered(bool hovered) {
    if (IsDeaf()) return;
    if (hovered) {
        if (!IsMaskedUnderMouse()) Hover();
    } else {
        Unhover();
    }
}

bool Button::OnMouseMove(float x, float y) {
    if (DeveloperMouseMove()) return false;
    if (IsDeaf()) return false;
    // The incoming point is relative to the button, so its corner is added back for the rectangle
    // test.
    if (!rect.Contains(rect.x1 + x, rect.y1 + y) || IsMaskedAt(x, y)) {
        Unhover();
        return false;
    }
    // SetHovered ignores a mouse that enters over a transparent pixel, so a masked button starts
    // its hover here on reaching a solid one. While pressed it keeps kDown and skips the move
    // callback.
    if (m_hit != nullptr) {
        if (m_state == kDown) return false;
        if (m_state != kOver) Hover();
    }
    CallMouseMove(x, y);
    return false;
}

bool Button::OnLeftButton(bool down) {
    if (DeveloperLeftButton(down)) return false;
    if (IsField() && hge->Input_GetKeyState(HGEK_RBUTTON)) return false;
    return Click(down, 1);
}

bool Button::OnRightButton(bool down) {
    if (IsField()) return false;
    return Click(down, 2);
}

bool Button::Click(bool down, int mouseButton) {
    // Only full alpha takes clicks; at 0xFE the button is still fading and ignores them.
    if (IsDeaf() || (colour >> 24) != 0xFF) return false;
    if (mouseButton == 2) {
        // The right button calls "on_click" for both press and release. The state becomes kOver
        // only if the handler left it alone: one that disables the button keeps it disabled.
        const int before = m_state;
        if (!m_onClick.empty()) CallButtonHandler(m_onClick, 2, down);
        if (m_state == before) m_state = kOver;
        return false;
    }
    if (down) {
        if (IsMaskedUnderMouse()) return false;
        m_state = kDown;
        if (!m_onDown.empty()) CallButtonHandler(m_onDown, 1, true);
        return m_hit == nullptr && IsField();
    }
    // A release counts only after a press that left the button in kDown. Without "button_up_only",
    // a button that is no field answers false to the press and true to this release.
    if (m_state != kDown || IsMaskedUnderMouse()) return false;
    const int before = m_state;
    if (!m_onClick.empty()) CallButtonHandler(m_onClick, 1, false);
    if (m_state == before) m_state = kOver;
    if (m_buttonUpOnly) return true;
    return !IsField();
}

void Button::CallMouseOver(bool over) {
    if (m_onMouseOver.empty() || !PushScriptFunction(m_onMouseOver, kMissingFunction)) return;
    lua_pushstring(g_luaState, GetName().c_str());
    lua_pushboolean(g_luaState, over);
    lua_call_direct(g_luaState, 2, 0);
}

void Button::CallMouseMove(float x, float y) {
    if (m_onMouseMove.empty() || !PushScriptFunction(m_onMouseMove, kMissingFunction)) return;
    lua_pushstring(g_luaState, GetName().c_str());
    lua_pushnumber(g_luaState, x);
    lua_pushnumber(g_luaState, y);
    lua_call_direct(g_luaState, 3, 0);
}

// Callers check for an empty name first; this method does not.
void Button::CallButtonHandler(const std::string& handler, int mouseButton, bool down) {
    if (!PushScriptFunction(handler, kMissingFunction)) return;
    lua_pushstring(g_luaState, GetName().c_str());
    lua_pushnumber(g_luaState, mouseButton);
    lua_pushboolean(g_luaState, down);
    lua_call_direct(g_luaState, 3, 0);
}

void Button::OnEvent(Event* event) {
    if (!BeginEvent(event, m_handler, "OnEvent call with error event type: " + event->GetName())) {
        // Only the flag changes: a button in kHidden still draws nothing.
        if (m_handler.empty()) bVisible = true;
        return;
    }
    if (!PushScriptFunction(m_handler, kMissingFunction)) return;
    lua_State* L = g_luaState;
    lua_pushstring(L, event->GetName().c_str());
    lua_pushstring(L, event->GetText().c_str());
    lua_call_direct(L, 2, 1);
    // A result that is no number counts as 0, while a numeric string such as "2" counts as 2.
    const double result = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 0.0;
    lua_pop(L, 1);
    const int state = TruncToInt(result);
    // Checked before SetState so that the failure text also names the control.
    if (state < kUp || state > kHidden) {
        CRUSH("Invalid buttons state from Lua function: " + m_handler + " (" + Where() + ")");
    }
    SetState(state);
}

}  // namespace Controls
