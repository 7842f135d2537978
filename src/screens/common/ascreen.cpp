/*
 * Builds a screen from a Lua table and then drives it frame by frame. The constructor runs the
 * script and creates the background and controls; after that the scene works call the step
 * methods, while Render draws whatever state they left. All steps share the GUI, the control map
 * and one fade timer, which has to be restarted before each fade: the leave work does so ahead of
 * the fade-out and LoadResources ahead of the fade-in.
 */
#include "screens/common/ascreen.h"

#include "back_ground.h"
#include "common/common.h"
#include "common/developer_mode_flag.h"
#include "common/fade.h"
#include "debug.h"
#include "gui_common_controls/acontrol.h"
#include "gui_common_controls/control_factory.h"
#include "gui_common_controls/dialogs/dialog.h"
#include "helpers/values/hgecolor.h"
#include "helpers/text/hgefont.h"
#include "helpers/gfx/hgesprite.h"
#include "helpers/values/trunc_int.h"
#include "lua_support/fields.h"
#include "lua_support/global_function.h"
#include "lua_support/guard.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"
#include "lua_support/stack_guard.h"
#include "lua_support/table_keys.h"
#include "lua_support/text.h"
#include "managers/audio_manager/audio_manager.h"
#include "managers/schedule_event_manager.h"
#include "particles/magic/magic_particle_manager.h"
#include "process_state.h"

#include <cstdio>

namespace {

DWORD BlackWithAlpha(float alpha) { return hgeFloatColor(0.0f, 0.0f, 0.0f, alpha).ToARGB(); }

}  // namespace

const FieldSpecs& AScreen::TableKeys() {
    // The background and the controls fail on a value of the wrong kind.
    static const FieldSpecs keys = {
        {"background", FieldKind::kAny},
        {"controls", FieldKind::kAny},
        {"on_fade_in", FieldKind::kText},
        {"on_fade_out", FieldKind::kText},
    };
    return keys;
}

AScreen::AScreen(HGE* hge, const std::string& scriptFile, const std::string& tableName, const FieldSpecs* kindKeys)
    : Object(tableName), IScreen(tableName), m_hge(hge), m_controls(tableName), m_scriptFile(scriptFile) {
    lua_State* L = g_luaState;
    CRUSH_ASSERT(L != NULL, "Lua is not started.");
    m_gui.SetNavigation(0);
    // Loading only compiles the file; the protected call runs it, which should leave the screen
    // table in a global. Whichever of the two fails, its error value is on top of the stack.
    if (luaL_loadfile(L, scriptFile.c_str()) != 0 || lua_protected_call(L, 0, LUA_MULTRET) != 0) {
        // A string error names the file and line itself.
        const std::string error =
            lua_isstring(L, -1) ? lua_tostring(L, -1) : lua_error_text(L, -1) + " from script '" + scriptFile + "'";
        // The message has been copied into a std::string by now; once popped, the Lua string may
        // be collected.
        lua_pop(L, 1);
        CRUSH(error);
    }
    lua_getglobal(L, tableName.c_str());
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        CRUSH(tableName + " - is not a valid screen table");
    }
    // The table stays on the stack while the parts are built; a failure
    // leaves it there for the caller's stack check to notice nothing else.
    const LuaStackGuard popTable(L, lua_gettop(L) - 1);
    // A null kindKeys skips the check for unknown fields.
    if (kindKeys != nullptr) lua_warn_about_fields(L, {&TableKeys(), kindKeys}, "screen '" + tableName + "'");

    m_fadeOutHandler = lua_get_field_string(L, "on_fade_out", "");
    m_fadeInHandler = lua_get_field_string(L, "on_fade_in", "");
    // Only the presence of the field is tested here. BackGround is given the field's name, so the
    // value is popped first to bring the screen table back to the top.
    lua_getfield(L, -1, "background");
    const bool hasBackground = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (hasBackground) m_background = std::make_unique<BackGround>(hge, L, "background", tableName);

    // This value stays on the stack for CreateControls. The early return needs no pop of its own,
    // as popTable restores the height from below the screen table.
    lua_getfield(L, -1, "controls");
    if (lua_isnil(L, -1)) return;
    if (!lua_istable(L, -1)) CRUSH("'controls' is not a table in screen table: " + tableName);
    CreateControls(L, &m_gui, nullptr, tableName, &m_controls);
}

IBackGround* AScreen::GetBackground() { return m_background.get(); }

AScreen::~AScreen() {
    // Ends the background before the GUI and the controls, which are destroyed as members after
    // this body.
    m_background.reset();
    m_hge = nullptr;
}

int AScreen::GetControlId(const std::string& controlName) const { return m_controls.GetControlId(controlName); }

// Calls a global script function without arguments or results. The field name serves only the
// error text, and without a Lua state nothing happens.
void AScreen::CallFadeHandler(const std::string& name, const char* field) {
    lua_State* L = g_luaState;
    if (L == nullptr) return;
    LUA_PUSH_GLOBAL_FUNCTION(L, name,
                             "can't find global function by name:" + name + " (" + field + " of screen '" + GetName() +
                                 "')");
    lua_call_direct(L, 0, 0);
}

// Finishes in a single call, so the on_fade_in handler runs once per change, with the fade timer
// already restarted.
bool AScreen::LoadResources(float dt) {
    m_gui.ResetAll();
    m_gui.EnterAll();
    // Dialogs left closing when the screen was left are closed at once.
    for (Dialog* dialog : m_controls.GetDialogs()) FastForwardClosingDialog(dialog, dt);
    RestartFadeTimer();
    if (!m_fadeInHandler.empty()) CallFadeHandler(m_fadeInHandler, "on_fade_in");
    return true;
}

// The screen fades in as the black overlay fades out, and the other way
// round; a fade is done once it has run past its end.
bool AScreen::UpdateFadeIn(float dt) {
    FadeTimer& fade = GetFadeTimer();
    fade.Advance(dt);
    SetFadeAlpha(BlackWithAlpha(fade.Alpha(false)));
    const bool done = fade.Overrun();
    // The overlay has been on since AnimationLeave ended, which keeps the screen covered while the
    // old one is freed and the new one loaded.
    if (done) SetFadeActive(false);
    return done;
}

// Done when no control found in the GUI is still moving; an id without a control there does not
// hold the step up.
bool AScreen::AnimationEnter(float dt) {
    m_gui.Tick(dt);
    for (const auto& entry : m_controls.GetControlIds()) {
        hgeGUIObject* control = m_gui.FindControl(entry.second);
        if (control != nullptr && !control->IsSettled()) return false;
    }
    return true;
}

bool AScreen::AnimationLeave(float dt) {
    const int result = m_gui.Tick(dt);
    // A Tick result of -1 marks the end of the leave animation. The overlay goes on at that moment
    // so that the fade-out that follows is drawn.
    if (result == -1) SetFadeActive(true);
    return result == -1;
}

bool AScreen::UpdateFadeOut(float dt) {
    FadeTimer& fade = GetFadeTimer();
    fade.Advance(dt);
    SetFadeAlpha(BlackWithAlpha(fade.Alpha(true)));
    const bool done = fade.Overrun();
    if (done) {
        // The overlay has finished darkening, so dialogs still closing can be brought to their end
        // without the jump being seen.
        for (const auto& entry : m_controls.GetControlIds()) {
            FastForwardClosingDialog(m_gui.FindControl(entry.second), dt);
        }
    }
    return done;
}

bool AScreen::FreeResources(float) {
    StopParticleManagers();
    if (g_audioManager != nullptr) {
        g_audioManager->MusicFadeOut();
        g_audioManager->FadeOutReplic(0.4f);
    }
    if (m_fadeOutHandler.size() >= 2) CallFadeHandler(m_fadeOutHandler, "on_fade_out");
    RestartFadeTimer();
    // Saving comes after the on_fade_out handler, so changes made by the handler are already in
    // place.
    if (m_kind == "location") lua_call_function("SaveUserData", "");
    return true;
}

// The result is false on every path, which keeps SceneWorkUpdate on the stack.
bool AScreen::Update(float dt) {
    if (g_audioManager != nullptr) {
        g_audioManager->Update(dt);
        g_audioManager->UpdateAmbient(dt);
    }
    if (g_scheduleManager != nullptr) g_scheduleManager->Update(dt);
    if (m_background) m_background->Update(dt);
    const int id = m_gui.Tick(dt);
    // Neither -1 nor 0 is a click, and ids from 1024 up were given out automatically, so no screen
    // has a command for them. Id 7 goes to HandleCommand, while 1024 is passed over. The warning
    // below is reached only when HandleCommand refuses the id.
    if (id != -1 && id != 0 && id < kFirstAutomaticControlId && !HandleCommand(id)) {
        AControl* control = dynamic_cast<AControl*>(m_gui.FindControl(id));
        if (control == nullptr) CRUSH("ERROR: cast class exception. control id '" + ToString(id));
        m_hge->System_Log("WARNING: not handled click on control with id: %s, %d. on screen id: %s",
                          control->GetName().c_str(), id, GetName().c_str());
    }
    OnUpdate(dt);
    UpdateParticleManagers(dt);
    return false;
}

// Draws from back to front: the fade covers background, controls and particles, while the
// developer text stays readable above it.
void AScreen::Render() {
    if (m_background) m_background->Render();
    m_gui.Draw();
    RenderParticleManagers();
    if (IsFadeActive()) RenderFadeOverlay();
    if (g_developerMode) RenderDeveloperOverlay();
}

void AScreen::RenderFadeOverlay() {
    const float width = static_cast<float>(m_hge->System_GetState(HGE_SCREENWIDTH));
    const float height = static_cast<float>(m_hge->System_GetState(HGE_SCREENHEIGHT));
    // Without a texture the sprite is a plain rectangle, so its tint, black with the fade's alpha,
    // is what gets drawn.
    hgeSprite overlay(0, 0.0f, 0.0f, width, height);
    overlay.SetTint(GetFadeAlpha());
    overlay.Draw(0.0f, 0.0f);
}

std::string DeveloperOverlayText(const std::string& name, const std::string& kind, float x, float y) {
    char text[260];
    // The text is cut at 259 characters plus the terminator, so a very long name can push out the
    // lines after it. Coordinates are padded to three places: 7 and 120 give "pos:   7,120".
    std::snprintf(text, sizeof(text), "id: %s\nkind: %s\npos: %3d,%3d", name.c_str(), kind.c_str(), TruncToInt(x),
                  TruncToInt(y));
    return text;
}

void AScreen::RenderDeveloperOverlay() {
    if (g_systemFont == nullptr) return;
    float x = 0.0f, y = 0.0f;
    m_hge->Input_GetMousePos(&x, &y);
    AControl* control = dynamic_cast<AControl*>(m_gui.ControlAt(x, y, false));
    if (control == nullptr) return;
    const std::string text = DeveloperOverlayText(control->GetName(), control->GetKind(), x, y);
    float tx = x;
    // In the right half the text ends at the cursor instead of starting after it. On a screen 1024
    // wide with x = 800 and a text 100 wide, tx is 668; drawing adds 32, so the text spans 700 to
    // 800. With x = 100 it starts at 132.
    if (x >= static_cast<float>(m_hge->System_GetState(HGE_SCREENWIDTH) / 2)) {
        tx = x - g_systemFont->TextWidth(text.c_str()) - 32.0f;
    }
    // The font is shared, so its tint is put back at the end. The first pass draws a shadow, and
    // the second the text itself, one pixel up and to the left.
    const DWORD saved = g_systemFont->Tint();
    g_systemFont->SetTint(0xFF0000FF);
    g_systemFont->Draw(tx + 32.0f, y, HGETEXT_LEFT, text.c_str());
    g_systemFont->SetTint(0xFF4488FF);
    g_systemFont->Draw(tx + 32.0f - 1.0f, y - 1.0f, HGETEXT_LEFT, text.c_str());
    g_systemFont->SetTint(saved);
}

// Answers from the count kept by DialogOpened and DialogClosed, after dropping a stale one: a
// count of 1 with every dialog hidden is forgotten. A visible dialog alone does not make the
// answer true.
bool AScreen::HasOpenDialogs() {
    bool anyVisible = false;
    for (const Dialog* dialog : m_controls.GetDialogs()) anyVisible = anyVisible || dialog->bVisible;
    if (!anyVisible && m_controls.OpenDialogs() != 0) m_controls.ForgetOpenDialogs();
    return m_controls.OpenDialogs() != 0;
}

void AScreen::DialogOpened() { m_controls.DialogOpened(); }

void AScreen::DialogClosed() { m_controls.DialogClosed(); }

std::string AScreen::GetVisibleDialogNames() {
    std::string names;
    for (const Dialog* dialog : m_controls.GetDialogs()) {
        // The qualified call picks AControl's own GetName. Each name ends in a line break, the
        // last one too, and with no visible dialog the result is empty.
        if (dialog->bVisible) names += dialog->AControl::GetName() + "\n";
    }
    return names;
}
