/*
 * Gives screen controls their shared behaviour: loading from a script table, placement,
 * visibility, slides in and out, script event handlers and developer-mode editing. Load reads the
 * table on the Lua stack top, and the event and child loaders read further fields of such a table.
 * A move is passed on to children and graphics entities, so everything inside a control stays in
 * place relative to it. Tick advances the slide and the entities, and Draw renders the entities.
 * Subscribed event names are remembered, so that the destructor can take the control off the
 * player's listeners.
 */
#include "gui_common_controls/acontrol.h"

#include "common/common.h"
#include "common/developer_mode_flag.h"
#include "common/log_warning.h"
#include "debug.h"
#include "event_system.h"
#include "gui_common_controls/control_host.h"
#include "helpers/values/hgecolor.h"
#include "helpers/text/hgefont.h"
#include "helpers/values/hgerect.h"
#include "helpers/gfx/hgesprite.h"
#include "helpers/values/hgevector.h"
#include "lua_support/fields.h"
#include "lua_support/global_function.h"
#include "lua_support/guard.h"
#include "lua_support/lua_state.h"
#include "lua_support/table_keys.h"
#include "lua_support/text.h"
#include "managers/entity_manager/entity_manager.h"
#include "player.h"
#include "process_state.h"

#include <cmath>
#include <cstdio>

namespace {

void MoveEntity(Entity& entity, float dx, float dy) {
    const hgeVector position = entity.GetPosition();
    entity.SetPosition(position.x + dx, position.y + dy);
}

// The size of the developer-mode resizing grip at the bottom-right corner.
const float kGrip = 5.0f;

// The keys every control's table may hold; "rect" is checked on its own.
const FieldSpecs kCommonKeys = {
    {"id", FieldKind::kText},      {"id_in_cpp", FieldKind::kNumber}, {"rect", FieldKind::kAny},
    {"kind", FieldKind::kText},    {"param", FieldKind::kText},       {"is_container", FieldKind::kFlag},
    {"enter", FieldKind::kTable},  {"graphics_entities", FieldKind::kTable},
};

const FieldSpecs kEnterKeys = {
    {"from_vector", FieldKind::kAny},
    {"time", FieldKind::kNumber},
};

const FieldSpecs kEventBlockKeys = {
    {"event_names", FieldKind::kAny},
    {"handler", FieldKind::kText},
    {"check_location", FieldKind::kFlag},
};

// A number of a rectangle as scripts write numbers; NaN without a sign.
std::string NumberText(double value) {
    if (std::isnan(value)) return "nan";
    char text[32];
    std::snprintf(text, sizeof(text), "%.14g", value);
    return text;
}

// The x, y, width and height of the field "rect" of the table on the stack
// top, as the script wrote them; all 0 without one. The elements are known
// to be numbers (lua_get_field_rect has read them).
void ReadScriptRect(lua_State* L, double (&values)[4]) {
    lua_read_field(L, -1, "rect");
    for (int n = 0; n < 4; ++n) {
        values[n] = 0.0;
        if (!lua_istable(L, -1)) continue;
        lua_rawgeti(L, -1, n + 1);
        values[n] = lua_tonumber(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

}  // namespace

// Returns an empty string for a usable rectangle, otherwise its numbers and the first rule it
// breaks. Finiteness is tested first because NaN would pass the comparisons that follow. Both
// corners are measured: if the reach were 1000, x 900 with width 200 would fail, as the right edge
// lies at 1100.
std::string ControlRectProblem(double x, double y, double width, double height) {
    const double values[] = {x, y, width, height};
    std::string problem;
    bool finite = true;
    for (const double value : values) finite = finite && std::isfinite(value);
    if (!finite) {
        problem = "has a value that is not a finite number.";
    } else if (width < 0.0 || height < 0.0) {
        problem = "has a negative width or height.";
    } else if (std::fabs(x) > kControlReach || std::fabs(y) > kControlReach || std::fabs(x + width) > kControlReach ||
               std::fabs(y + height) > kControlReach) {
        problem = "reaches farther than " + NumberText(kControlReach) + " pixels from the origin.";
    }
    if (problem.empty()) return problem;
    return "rect {" + NumberText(x) + ", " + NumberText(y) + ", " + NumberText(width) + ", " + NumberText(height) +
           "} " + problem;
}

// The counter is global, so controls of different screens draw their ids from one sequence.
int AControl::NextAutomaticId() { return g_nextControlId++; }

// The base adds no keys to the common ones; Load hands both sets to its check of the table's
// fields.
const FieldSpecs& AControl::KindKeys() const {
    static const FieldSpecs none;
    return none;
}

// Words the control for messages, such as: control 'ok' on screen 'menu'. The screen is left out
// while its name is empty.
std::string AControl::Where() const {
    return "control '" + m_name + "'" + (m_screenName.empty() ? std::string() : " on screen '" + m_screenName + "'");
}

// On true the function is left on the Lua stack, and the caller must call or pop it. Without a Lua
// state nothing is pushed and the result is false.
bool AControl::PushScriptFunction(const std::string& name, const std::string& failurePrefix,
                                  const std::string& suffix) const {
    lua_State* L = g_luaState;
    if (L == nullptr) return false;
    LUA_PUSH_GLOBAL_FUNCTION(L, name, failurePrefix + name + suffix + " (" + Where() + ")");
    return true;
}

// Looks the function up and pops it at once, which leaves the stack as it was; without a Lua state
// nothing is checked.
void AControl::CheckSignatureCallback(const std::string& name) const {
    if (PushScriptFunction(name, "Can't find Lua function:'", "'.")) lua_pop(g_luaState, 1);
}

// The copy can be tinted or mirrored without touching the source; null gives null.
std::unique_ptr<hgeSprite> CopySprite(const hgeSprite* sprite) {
    return sprite ? std::make_unique<hgeSprite>(*sprite) : nullptr;
}

DWORD WhiteWithAlpha(float alpha) { return hgeFloatColor(1.0f, 1.0f, 1.0f, alpha).ToARGB(); }

// Draws the sprite as the left half and again, mirrored, as the right half. With x from 10 to 110
// and no offsets, the halves run from 10 to 60 and from 60 to 110. The seam follows o.x1 and not
// o.x2, so the halves are equally wide only when these two match. The tint stays on the sprite
// afterwards.
void DrawMirroredPanel(hgeSprite& sprite, const hgeBoundingRect& rect, const hgeBoundingRect& o, DWORD colour) {
    // On whole pixels, with one seam for both halves: at a fraction of a
    // pixel (a shake, a slide) the pixels beside the seam would sample the
    // texture past its edge, where it wraps round to the panel's outer rim.
    const auto whole = [](float v) { return std::floor(v + 0.5f); };
    const float half = (rect.x2 - rect.x1) * 0.5f;
    const float left = whole(rect.x1 + o.x1), seam = whole(rect.x1 + o.x1 + half), right = whole(rect.x2 + o.x2);
    const float top = whole(rect.y1 + o.y1), bottom = whole(rect.y2 + o.y2);
    sprite.SetTint(colour, -1);
    sprite.DrawStretched(left, top, seam, bottom);
    sprite.SetMirror(true, false, false);
    sprite.DrawStretched(seam, top, right, bottom);
    // The left half of the next call sets no mirroring itself and relies on this reset.
    sprite.SetMirror(false, false, false);
}

// Both 0 and -1 ask for an automatic id. The rectangle is stored as two corners, so the size is
// added to the place: x 10 with width 50 gives x2 60.
AControl::AControl(int controlId, float x, float y, float width, float height) {
    id = (controlId == 0 || controlId == -1) ? NextAutomaticId() : controlId;
    rect = hgeBoundingRect(x, y, x + width, y + height);
    colour = 0xFFFFFFFF;
    bStatic = true;
    bVisible = true;
    bEnabled = false;
}

AControl::~AControl() {
    // The player outlives every screen, but tests and the end of a failed
    // run may have dropped it.
    if (g_player != nullptr) {
        // The player was given this pointer as a listener, so it has to be withdrawn before the
        // control is gone.
        for (const std::string& name : m_eventNames) g_player->RemoveListener(name, this);
    }
    m_entities.clear();
}

std::string AControl::Describe() const { return DescribeObject(m_name, this); }

// Shifts the control with everything inside it. The slide passes false for `shiftEnter`, since it
// travels between two fixed points; other moves carry those points along. Children get true either
// way, because for them a parent's slide is an ordinary move.
void AControl::MoveBy(float dx, float dy, bool shiftEnter) {
    rect.x1 += dx;
    rect.y1 += dy;
    rect.x2 += dx;
    rect.y2 += dy;
    if (shiftEnter) {
        m_enterStart += hgeVector(dx, dy);
        m_enterEnd += hgeVector(dx, dy);
    }
    for (AControl* child : m_children) child->MoveBy(dx, dy, true);
    for (const auto& entity : m_entities) MoveEntity(*entity, dx, dy);
}

void AControl::Move(float dx, float dy) { MoveBy(dx, dy, true); }

void AControl::AddChild(AControl* child) {
    // A child added twice must not be shifted twice: written at 10 in a parent at 100, it belongs
    // at 110 and would end up at 210.
    for (AControl* known : m_children) {
        if (known == child) return;
    }
    m_children.push_back(child);
    // Child rectangles, and their enter points with them, are written
    // relative to the parent.
    child->Move(rect.x1, rect.y1);
    child->m_parent = this;
}

// As a child, the hint also follows this control's moves and tint. It must not be null, because
// AddChild moves it.
void AControl::SetHint(AControl* hint) {
    m_hint = hint;
    AddChild(hint);
}

std::shared_ptr<Entity> AControl::FindGraphicsEntity(const std::string& name) const {
    for (const auto& entity : m_entities) {
        if (entity->GetName() == name) return entity;
    }
    return nullptr;
}

// The test keeps a second call from adding the distance again, so one MoveBack undoes repeated
// calls.
void AControl::MoveOut() {
    if (!IsMovedOut()) Move(kMoveOutDistance, 0.0f);
}

void AControl::MoveBack() {
    if (IsMovedOut()) Move(-kMoveOutDistance, 0.0f);
}

// Hiding clears the flag and also moves the control away by kMoveOutDistance, together with its
// children. Children that are containers are not told to hide or show, though they still travel
// with the parent.
void AControl::SetHidden(bool hide) {
    bVisible = !hide;
    if (hide) {
        MoveOut();
        if (m_hint != nullptr) m_hint->HideForOwner();
    } else {
        MoveBack();
    }
    for (AControl* child : m_children) {
        if (!child->IsContainer()) child->SetHidden(hide);
    }
    for (const auto& entity : m_entities) entity->SetSuspended(hide);
}

// Only stores the offset, here and in the children; rect stays unchanged, and Draw applies the
// shift while it renders.
void AControl::SetOffset(const hgeBoundingRect& offset) {
    m_offset = offset;
    for (AControl* child : m_children) child->SetOffset(offset);
}

void AControl::SetTint(DWORD col) {
    colour = col;
    for (AControl* child : m_children) child->SetTint(col);
    for (const auto& entity : m_entities) entity->SetColor(col);
}

// State 1 slides from m_enterStart to m_enterEnd, state 2 goes the other way and 0 is at rest.
// This call only sets the state; Tick does the moving. A control without an 'enter' table ignores
// it and always counts as settled.
void AControl::BeginEnter() {
    if (!m_hasEnter) return;
    m_enterState = 1;
    m_enterTimer = 0.0f;
}

// The way out starts at m_enterEnd even when an enter is still under way, since Tick works out the
// place from the timer alone.
void AControl::BeginLeave() {
    if (!m_hasEnter) return;
    m_enterState = 2;
    m_enterTimer = 0.0f;
}

bool AControl::IsSettled() { return !m_hasEnter || m_enterState == 0; }

void AControl::SetHovered(bool hovered) {
    if (m_hint == nullptr) return;
    if (hovered) {
        m_hint->ShowForOwner();
    } else {
        m_hint->HideForOwner();
    }
}

void AControl::Tick(float dt) {
    if (m_enterState == 1 || m_enterState == 2) {
        const hgeVector& from = m_enterState == 1 ? m_enterStart : m_enterEnd;
        const hgeVector& to = m_enterState == 1 ? m_enterEnd : m_enterStart;
        m_enterTimer += dt;
        // Starting with the end point makes the last step land on it exactly. A duration of 0
        // takes the first branch below and so never reaches the division.
        hgeVector target = to;
        if (m_enterTimer >= m_enterDuration) {
            m_enterState = 0;
            m_enterTimer = 0.0f;
        } else {
            // With a duration of 0.5 s and 0.1 s passed, the fraction is 0.2, a fifth of the way.
            LerpClamped(from, to, m_enterTimer / m_enterDuration, target);
        }
        // MoveBy takes a shift, so the target is turned into the distance from the present corner.
        // Passing true here would drag the slide's own end points along.
        MoveBy(target.x - rect.x1, target.y - rect.y1, false);
    }
    for (const auto& entity : m_entities) entity->Update(dt);
    if (g_developerMode && m_dragging) {
        static const struct {
            int key;
            float dx, dy;
        } kNudges[] = {{HGEK_LEFT, -1, 0}, {HGEK_RIGHT, 1, 0}, {HGEK_UP, 0, -1}, {HGEK_DOWN, 0, 1}};
        // While the mouse button holds the control, an arrow key moves it one pixel per tick. The
        // first key held in table order wins, so left beats right and there are no diagonal steps.
        for (const auto& nudge : kNudges) {
            if (hge->Input_KeyDown(nudge.key)) {
                Move(nudge.dx, nudge.dy);
                break;
            }
        }
    }
}

void AControl::Draw() {
    const bool shifted = m_offset.x1 != 0.0f || m_offset.y1 != 0.0f;
    for (const auto& entity : m_entities) {
        // Entities keep their own positions, so the offset is added for the rendering and taken
        // off again; otherwise it would pile up frame after frame.
        if (shifted) MoveEntity(*entity, m_offset.x1, m_offset.y1);
        entity->Render();
        if (shifted) MoveEntity(*entity, -m_offset.x1, -m_offset.y1);
    }
    // The hint is the one child drawn here, after the entities and so on top of them.
    if (m_hint != nullptr && m_hint->bVisible) m_hint->Draw();
    if (g_developerMode) RenderDeveloperFrame();
}

// Outlines the control in green and its resizing grip in red, then labels it with place, place
// within the parent, name and size. A control at 110, 220 in a parent at 100, 200 is labelled
// "110,220( 10, 20)" followed by its name.
void AControl::RenderDeveloperFrame() {
    const DWORD green = 0xFF00FF00, red = 0xFFFF0000;
    const float x1 = rect.x1, y1 = rect.y1, x2 = rect.x2, y2 = rect.y2;
    hge->Gfx_RenderLine(x1, y1, x2, y1, green, 0.5f);
    hge->Gfx_RenderLine(x2, y1, x2, y2, green, 0.5f);
    hge->Gfx_RenderLine(x2, y2, x1, y2, green, 0.5f);
    hge->Gfx_RenderLine(x1, y2, x1, y1, green, 0.5f);
    hge->Gfx_RenderLine(x2 - kGrip, y2, x2, y2 - kGrip, red, 0.5f);
    hge->Gfx_RenderLine(x2, y2 - kGrip, x2, y2, red, 0.5f);
    hge->Gfx_RenderLine(x2, y2, x2 - kGrip, y2, red, 0.5f);
    if (g_systemFont == nullptr) return;
    const float px = m_parent ? m_parent->rect.x1 : 0.0f, py = m_parent ? m_parent->rect.y1 : 0.0f;
    char text[256];
    // The font is shared, so its tint is saved here and put back at the end.
    const DWORD saved = g_systemFont->Tint();
    g_systemFont->SetTint(green);
    std::snprintf(text, sizeof(text), "%3.0f,%3.0f(%3.0f,%3.0f)%s", x1, y1, x1 - px, y1 - py, m_name.c_str());
    g_systemFont->Draw(x1, y1, HGETEXT_LEFT, text);
    std::snprintf(text, sizeof(text), "%3.0f,%3.0f", x2 - x1, y2 - y1);
    g_systemFont->Draw(x2, y2 - g_systemFont->LineHeight(), HGETEXT_RIGHT, text);
    g_systemFont->SetTint(saved);
}

// The result says whether developer mode is on, not whether a drag began. A press starts a drag or
// a resize, and a release ends both.
bool AControl::DeveloperLeftButton(bool down) {
    if (!g_developerMode) return false;
    if (down) {
        m_dragging = true;
        hge->Input_GetMousePos(&m_lastMouse.x, &m_lastMouse.y);
        // With the right edge at 300, x from 295 to 300 lies in the grip, and the same holds for y
        // at the bottom edge.
        m_resizing = m_lastMouse.x >= rect.x2 - kGrip && m_lastMouse.x <= rect.x2 && m_lastMouse.y >= rect.y2 - kGrip &&
                     m_lastMouse.y <= rect.y2;
    } else {
        m_dragging = false;
        m_resizing = false;
    }
    return true;
}

bool AControl::DeveloperMouseMove() {
    if (!g_developerMode) return false;
    if (!m_dragging) return true;
    hgeVector mouse;
    hge->Input_GetMousePos(&mouse.x, &mouse.y);
    const hgeVector delta = mouse - m_lastMouse;
    // Each delta is counted from the previous mouse event, because the control has already
    // followed the earlier ones.
    m_lastMouse = mouse;
    if (m_resizing && rect.x2 + delta.x > rect.x1 && rect.y2 + delta.y > rect.y1) {
        // Only the bottom-right corner moves, so children and entities stay where they are.
        rect.x2 += delta.x;
        rect.y2 += delta.y;
    } else {
        Move(delta.x, delta.y);
    }
    return true;
}

bool AControl::OnMouseMove(float, float) {
    DeveloperMouseMove();
    return false;
}

bool AControl::OnLeftButton(bool down) {
    DeveloperLeftButton(down);
    return false;
}

// Expects the control's table on the stack top and leaves it there. The screen and the name are
// stored first because Where() needs them for the messages. The rectangle has to be set before the
// graphics entities, which are shifted by it, and before 'enter', whose end point it gives.
void AControl::Load(lua_State* L, const std::string& screenName, IControlHost* screen) {
    m_screenName = screenName;
    m_host = screen;
    if (!lua_istable(L, -1)) CRUSH("not table on top of stack.");
    lua_getfield(L, -1, "id");
    // lua_isstring accepts numbers too, so an id of 7 becomes the name "7".
    const bool hasId = lua_isstring(L, -1) != 0;
    if (hasId) m_name = lua_tostring(L, -1);
    lua_pop(L, 1);
    if (!hasId) CRUSH("no id element." + lua_owner_context());
    lua_warn_about_fields(L, {&kCommonKeys, &KindKeys()}, Where());
    lua_warn_about_subtable_fields(L, "enter", kEnterKeys, Where());
    // A script that gives no id, 0 or -1 keeps the id chosen by the constructor.
    const int scriptId = lua_get_field_int(L, "id_in_cpp", 0);
    if (scriptId != 0 && scriptId != -1) id = scriptId;
    m_hint = nullptr;
    WarnAboutRect(L);
    const hgeBoundingRect scriptRect = lua_get_field_rect(L, "rect", hgeBoundingRect(0, 0, 0, 0));
    // The check uses the script's doubles, so a message shows the numbers as written; 0.1 read
    // back from a float would print as 0.10000000149012.
    double written[4];
    ReadScriptRect(L, written);
    // A place no hit test can use leaves the control, and every control
    // inside it, dead to the mouse without a word.
    const std::string problem = ControlRectProblem(written[0], written[1], written[2], written[3]);
    if (!problem.empty()) CRUSH(problem + " (" + Where() + ")");
    rect = scriptRect;
    m_kind = lua_get_field_string(L, "kind", "");
    m_param = lua_get_field_string(L, "param", "");
    m_isContainer = lua_get_field_bool(L, "is_container", false);
    LoadGraphicsEntities(L, screen);

    lua_getfield(L, -1, "enter");
    const bool hasEnter = lua_istable(L, -1);
    lua_pop(L, 1);
    if (hasEnter) {
        lua_getfield(L, -1, "enter");
        m_hasEnter = true;
        const hgeVector place(rect.x1, rect.y1);
        // Without 'from_vector' the slide starts where it ends, so nothing is seen to move.
        m_enterStart = lua_get_field_vector(L, "from_vector", place);
        // Scripts give milliseconds and Tick counts seconds: 500 becomes 0.5, and the default
        // becomes 1.
        m_enterDuration = lua_get_field_time(L, "time", 1000.0f, kLongestEnterMs, "'enter' of " + Where()) / 1000.0f;
        m_enterEnd = place;
        lua_pop(L, 1);
        // The control waits at its starting point until BeginEnter. Children added from now on are
        // placed relative to that point, and the slide carries them to their final places.
        MoveBy(m_enterStart.x - rect.x1, m_enterStart.y - rect.y1, false);
    }
}

// Only warns, since Load goes on with an empty rectangle. A missing 'rect' is mentioned just for
// controls that take clicks, a value of the wrong type for every control.
void AControl::WarnAboutRect(lua_State* L) const {
    lua_read_field(L, -1, "rect");
    const int type = lua_type(L, -1);
    // Described before the pop, while the value is still on the stack.
    const std::string value = lua_value_description(L, -1);
    lua_pop(L, 1);
    const std::string unusable = TakesClicks() ? " and can never be clicked." : ".";
    if (type != LUA_TTABLE && type != LUA_TNIL) {
        LogWarning("'rect' of " + Where() + " is " + value +
                        ", not a table {x, y, width, height}: the control is 0 x 0" + unusable);
    } else if (type == LUA_TNIL && TakesClicks()) {
        LogWarning(Where() + " has no 'rect': it is 0 x 0" + unusable);
    }
}

void AControl::LoadGraphicsEntities(lua_State* L, IControlHost* screen) {
    lua_getfield(L, -1, "graphics_entities");
    if (lua_istable(L, -1)) {
        const int count = static_cast<int>(lua_objlen(L, -1));
        for (int n = 1; n <= count; ++n) {
            lua_rawgeti(L, -1, n);
            lua_warn_about_fields(L, {&Entity::TableKeys()},
                                  "graphics entity '" + lua_get_field_string(L, "id", "") + "' of " + Where());
            const std::shared_ptr<Entity> entity = std::make_shared<Entity>();
            entity->LoadFromLua(L, m_screenName);
            lua_pop(L, 1);
            const std::string& name = entity->GetName();
            // Entity names and control ids share one set of names on a screen. The answer -1 means
            // that the screen knows no control by this name.
            if (screen != nullptr && screen->GetControlId(name) != -1) {
                // The entry itself is already popped; this removes the list, so the failure leaves
                // the control's table on top.
                lua_pop(L, 1);
                CRUSH("entity with id:" + name + " collide with control with this id. (" + Where() + ")");
            }
            // Scripts place entities relative to the control's corner.
            MoveEntity(*entity, rect.x1, rect.y1);
            m_entities.push_back(entity);
        }
    }
    lua_pop(L, 1);
}

// The default "error" marks a missing field, so no kind can bear that name.
void AControl::CheckKind(lua_State* L, const std::string& kind) {
    const std::string word = lua_get_field_string(L, "kind", "error");
    if (word == "error") CRUSH("no 'kind' element.");
    if (word != kind) CRUSH("kind is not '" + kind + "'.");
}

// Reads the list on the stack top and leaves it there. Accepted names are added to `names` even
// without a player. The destructor unsubscribes only what m_eventNames holds, so a caller that
// passes another list must remove those listeners itself.
void AControl::SubscribeEventNames(lua_State* L, std::vector<std::string>& names, const std::string& list) {
    const int count = static_cast<int>(lua_objlen(L, -1));
    for (int n = 1; n <= count; ++n) {
        lua_rawgeti(L, -1, n);
        std::string name;
        const bool isName = lua_value_text(L, -1, name);
        const std::string value = lua_value_description(L, -1);
        lua_pop(L, 1);
        if (!isName) {
            // No event is fired under such a name.
            LogWarning("entry " + ToString(n) + " of " + list + " is " + value +
                            ", not an event name: it is ignored.");
            continue;
        }
        if (g_player != nullptr) g_player->AddListener(name, this);
        names.push_back(name);
    }
}

// Without an 'on_event' table, `handler` and the location flag keep their values.
void AControl::LoadEventBlock(lua_State* L, std::string& handler) {
    lua_getfield(L, -1, "on_event");
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    // A value that is not a table subscribes to nothing (the kind's keys
    // warn about it).
    if (lua_istable(L, -1)) {
        lua_warn_about_fields(L, {&kEventBlockKeys}, "on_event of " + Where());
        lua_getfield(L, -1, "event_names");
        if (!lua_istable(L, -1)) {
            // Two values come off, the unusable 'event_names' and the on_event table, so the stack
            // is balanced before the failure is raised.
            lua_pop(L, 2);
            CRUSH("can't find 'event_names' element. (" + Where() + ")");
        }
        SubscribeEventNames(L, m_eventNames, "'event_names' of on_event of " + Where());
        lua_pop(L, 1);
        handler = lua_get_field_string(L, "handler", "");
        m_checkLocation = lua_get_field_bool(L, "check_location", false);
    }
    lua_pop(L, 1);
}

// A control without a host counts as not current, so 'check_location' keeps its handler from
// running.
bool AControl::IsOnCurrentScreen() const { return m_host != nullptr && m_host->IsScreenCurrent(); }

// Decides whether the handler should run. An event that was never subscribed raises a failure,
// while an empty handler gives a quiet false. The screen matters only when both the caller and the
// script ask for the location check.
bool AControl::BeginEvent(Event* event, const std::string& handler, const std::string& unknownEvent,
                          bool useCheckLocation) {
    bool known = false;
    for (const std::string& name : m_eventNames) known = known || name == event->GetName();
    if (!known) CRUSH(unknownEvent + " (" + Where() + ")");
    if (handler.empty()) return false;
    return !(useCheckLocation && m_checkLocation && !IsOnCurrentScreen());
}

// On true the handler's single result is left on the Lua stack for the caller to pop; on false
// there is nothing to pop. The handler receives the event's name and then its text.
bool AControl::CallEventHandler(Event* event, const std::string& handler, bool useCheckLocation) {
    if (!BeginEvent(event, handler, "can't find event name '" + event->GetName() + "'.", useCheckLocation)) {
        return false;
    }
    if (!PushScriptFunction(handler, "not found function name '", "'.")) return false;
    lua_State* L = g_luaState;
    lua_pushstring(L, event->GetName().c_str());
    lua_pushstring(L, event->GetText().c_str());
    lua_call_direct(L, 2, 1);
    return true;
}

// Runs the handler and takes its result off the stack. A number is accepted as text too, and
// `number`, when given, receives the numeric value; text that is no number gives 0 there. When the
// handler does not run, `result` and `number` stay untouched.
bool AControl::CallTextEventHandler(Event* event, const std::string& handler, std::string& result,
                                    bool useCheckLocation, double* number) {
    if (!CallEventHandler(event, handler, useCheckLocation)) return false;
    lua_State* L = g_luaState;
    const int type = lua_type(L, -1);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) {
        lua_pop(L, 1);
        CRUSH("lua function '" + handler + "' should return string. (" + Where() + ")");
    }
    // Read before lua_tostring, which changes a number on the stack into text in place and may
    // round it.
    if (number != nullptr) *number = lua_tonumber(L, -1);
    // Copied before the pop, because Lua's pointer is only good while the value is on the stack.
    result = lua_tostring(L, -1);
    lua_pop(L, 1);
    return true;
}

// Hands the 'controls' list on the stack top to the builder, with this control as the parent. The
// builder must be set before a table with children is loaded, and it must leave the stack as it
// found it, because a single pop follows.
void AControl::LoadChildren(lua_State* L, IControlHost* screen) {
    lua_getfield(L, -1, "controls");
    if (lua_istable(L, -1)) {
        if (m_buildControls == nullptr) CRUSH("control '" + m_name + "' lists controls but has no builder.");
        m_buildControls(L, owner, this, m_screenName, screen);
    }
    lua_pop(L, 1);
}
