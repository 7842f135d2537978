// The base of every control a screen builds from its script: a GUI object
// with a string id, a parent and children, graphic entities, an optional
// hint, the enter/leave slide, hiding by moving off the screen, the
// reaction to named events and the developer-mode editing.
#pragma once

#include "event_system.h"
#include "helpers/gui/hgegui.h"
#include "helpers/values/hgerect.h"
#include "helpers/values/hgevector.h"
#include "lua_support/table_keys.h"
#include "object.h"

#include <lua.hpp>

#include <list>
#include <memory>
#include <string>
#include <vector>

class AControl;
class IControlHost;
class Entity;
class hgeSprite;

// The longest slide of an "enter" table, in milliseconds: a screen takes no
// input until its controls have slid in.
constexpr float kLongestEnterMs = 60000.0f;
// Hidden controls stand this far to the right of their place.
constexpr float kMoveOutDistance = 10000.0f;
// Controls stand within this many pixels of the origin: there a float still
// tells a sixteenth of a pixel, so hit tests and the hiding move stay exact.
constexpr double kControlReach = 1000000.0;

// What makes a control rectangle of that place and size one that no hit test
// can use ("rect {x, y, w, h} has a negative width or height."): a value
// that is not finite, a negative size, or an edge farther than
// kControlReach from the origin; "" for a usable one.
std::string ControlRectProblem(double x, double y, double width, double height);

// Builds the controls of the script array on the stack top into a GUI
// container, under `parent` and onto `screen` (either may be null). The
// control factory hands itself to each control it builds, so a control
// builds its children without knowing the kinds.
using ControlsBuilder = void (*)(lua_State* L, hgeGUIContainer* gui, AControl* parent,
                                 const std::string& screenName, IControlHost* screen);

class AControl : public hgeGUIObject, public IObject, public IEventListener {
public:
    // An id of 0 or -1 takes the next number of the process-wide counter.
    AControl(int id, float x, float y, float width, float height);
    ~AControl() override;

    void Draw() override;
    void Tick(float dt) override;
    void BeginEnter() override;
    void BeginLeave() override;
    bool IsSettled() override;
    void SetHovered(bool hovered) override;
    bool OnMouseMove(float x, float y) override;
    bool OnLeftButton(bool down) override;
    void SetTint(DWORD colour) override;
    // Reads the keys every kind shares from the table on the stack top.
    virtual void Load(lua_State* L, const std::string& screenName, IControlHost* screen);
    virtual void SetOffset(const hgeBoundingRect& offset);
    virtual void SetHidden(bool hide);

    const std::string& GetName() const override { return m_name; }
    std::string Describe() const override;
    void OnEvent(Event*) override {}

    void Move(float dx, float dy);
    void AddChild(AControl* child);
    void SetHint(AControl* hint);
    AControl* GetParent() const { return m_parent; }
    AControl* GetHint() const { return m_hint; }
    // A hint (kind "hint") shows and hides itself here as its owner control
    // asks; other kinds ignore these.
    virtual void ShowForOwner() {}
    virtual void HideForOwner() {}
    const std::list<AControl*>& GetChildren() const { return m_children; }
    bool IsContainer() const { return m_isContainer; }
    const std::string& GetKind() const { return m_kind; }
    bool IsInteractive() const { return m_interactive; }
    const std::string& GetParam() const { return m_param; }
    void SetParam(const std::string& param) { m_param = param; }
    const std::string& GetScreenName() const { return m_screenName; }
    // "control 'ok' on screen 'g_menu'": the control in a failure text.
    std::string Where() const;
    // Whether the screen that loaded the control is the current one; never
    // for a control loaded onto no screen.
    bool IsOnCurrentScreen() const;
    bool ChecksLocation() const { return m_checkLocation; }
    const hgeBoundingRect& GetOffset() const { return m_offset; }
    const std::vector<std::shared_ptr<Entity>>& GetGraphicsEntities() const { return m_entities; }
    std::shared_ptr<Entity> FindGraphicsEntity(const std::string& name) const;
    // Half the distance tells a moved-out control from one placed far right.
    bool IsMovedOut() const { return rect.x1 > kMoveOutDistance / 2; }
    void MoveOut();
    void MoveBack();

    // The next number of the counter that numbers controls without an id.
    static int NextAutomaticId();
    // What builds the children the control's table lists.
    void SetControlsBuilder(ControlsBuilder builder) { m_buildControls = builder; }

protected:
    // The name of a control that no script table names.
    void SetControlName(const std::string& name) { m_name = name; }
    // Pushes the global script function of that name for a direct call; a
    // global that is no function raises `failurePrefix` + name + `suffix`,
    // followed by the control in brackets. False, pushing nothing, while Lua
    // is closed.
    bool PushScriptFunction(const std::string& name, const std::string& failurePrefix,
                            const std::string& suffix = "") const;
    // Before a signature call by name: a global of that name that is no
    // function fails as the call would, with the control named.
    void CheckSignatureCallback(const std::string& name) const;
    // The keys the kind reads from its table beyond those every control
    // has ("on_event" and "controls" among them where it reads them): the
    // load warns about every other key and about values of the wrong kind.
    virtual const FieldSpecs& KindKeys() const;
    // Whether the player clicks, drags or types into the kind: such a
    // control without a rectangle is warned about.
    virtual bool TakesClicks() const { return false; }
    // Kinds that take part in input.
    void SetInteractive() {
        bStatic = false;
        bEnabled = true;
        m_interactive = true;
    }
    // The kind check of the kinds that check after the common keys: "kind"
    // must be present and be this word.
    void CheckKind(lua_State* L, const std::string& kind);
    // Subscribes to every name of the array on the stack top and keeps it;
    // `list` names the array in the warning for an entry that is no name.
    void SubscribeEventNames(lua_State* L, std::vector<std::string>& names, const std::string& list);
    // The "on_event" block of the table on the stack top; the handler name is
    // the kind's.
    void LoadEventBlock(lua_State* L, std::string& handler);
    // The common start of an event: false when the handling ends here. The
    // failure texts are the kind's.
    bool BeginEvent(Event* event, const std::string& handler, const std::string& unknownEvent,
                    bool useCheckLocation = true);
    // The common steps of an event up to the handler's call with the event's
    // name and text: true with its one result on the stack top, false when
    // the handling ended before the call.
    bool CallEventHandler(Event* event, const std::string& handler, bool useCheckLocation = true);
    // The event handling of the kinds whose handler answers a text: the
    // handler's text (a number counts) in `result` and, when asked, the
    // result as the script engine reads it as a number (0 for none) in
    // `number`; false when the handling ended before the call.
    bool CallTextEventHandler(Event* event, const std::string& handler, std::string& result,
                              bool useCheckLocation = true, double* number = nullptr);
    // The "controls" array of the table on the stack top, as children.
    void LoadChildren(lua_State* L, IControlHost* screen);
    // Runs the developer-mode grab and drag; true when it took the input.
    bool DeveloperMouseMove();
    bool DeveloperLeftButton(bool down);

    std::string m_kind;

private:
    // Moves the control, its children and its entities; the control's own
    // enter points follow when `shiftEnter` is set (the slide itself does not
    // shift them).
    void MoveBy(float dx, float dy, bool shiftEnter);
    void LoadGraphicsEntities(lua_State* L, IControlHost* screen);
    // Warns about a "rect" that is not a table, and about none on a kind
    // that takes clicks: the control is then 0 x 0.
    void WarnAboutRect(lua_State* L) const;
    void RenderDeveloperFrame();

    std::string m_name;
    ControlsBuilder m_buildControls = nullptr;
    AControl* m_parent = nullptr;
    std::list<AControl*> m_children;
    AControl* m_hint = nullptr;
    hgeBoundingRect m_offset;
    std::string m_screenName;
    IControlHost* m_host = nullptr;
    std::vector<std::shared_ptr<Entity>> m_entities;
    bool m_checkLocation = false;
    std::vector<std::string> m_eventNames;
    int m_enterState = 0;
    hgeVector m_enterStart;
    float m_enterDuration = 1.0f;
    hgeVector m_enterEnd;
    float m_enterTimer = 0.0f;
    bool m_hasEnter = false;
    bool m_dragging = false;
    bool m_resizing = false;
    hgeVector m_lastMouse;
    bool m_interactive = false;
    std::string m_param;
    bool m_isContainer = false;
};

// A copy for the caller to own; null for null.
std::unique_ptr<hgeSprite> CopySprite(const hgeSprite* sprite);
// White with that alpha, each channel times 255 truncated.
DWORD WhiteWithAlpha(float alpha);
// The panel of dialogs and hints: the sprite pictures the left half of a
// symmetric panel and is drawn once as it is and once mirrored, over the
// rectangle plus the offset.
void DrawMirroredPanel(hgeSprite& sprite, const hgeBoundingRect& rect, const hgeBoundingRect& offset, DWORD colour);
