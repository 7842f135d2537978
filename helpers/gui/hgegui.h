// The GUI object (base of every on-screen control) and the container that
// owns a list of them, draws them and turns the engine's mouse and keyboard
// state into calls on them once per frame.
#pragma once

#include "engine/hge.h"
#include "helpers/engine_ref.h"
#include "helpers/values/hgerect.h"
#include "helpers/gfx/hgesprite.h"

#include <vector>

class hgeGUIContainer;

// Navigation bits of the container.
enum {
    HGEGUI_LEFTRIGHT = 1,
    HGEGUI_UPDOWN = 2,
    HGEGUI_CYCLED = 4,
};

class hgeGUIObject {
public:
    hgeGUIObject();
    hgeGUIObject(const hgeGUIObject&) = delete;
    hgeGUIObject& operator=(const hgeGUIObject&) = delete;
    virtual ~hgeGUIObject();

    virtual void Draw() = 0;
    virtual void Tick(float /*dt*/) {}
    virtual void BeginEnter() {}
    virtual void BeginLeave() {}
    virtual void ResetState() {}
    virtual bool IsSettled() { return true; }
    virtual void SetFocused(bool /*focused*/) {}
    virtual void SetHovered(bool /*hovered*/) {}
    // The input operations return true for an action the GUI's owner must hear.
    virtual bool OnMouseMove(float /*x*/, float /*y*/) { return false; }
    virtual bool OnLeftButton(bool /*down*/) { return false; }
    virtual bool OnRightButton(bool /*down*/) { return false; }
    virtual bool OnWheel(int /*notches*/) { return false; }
    virtual bool OnKey(int /*key*/, int /*chr*/) { return false; }
    virtual void SetTint(DWORD col) { colour = col; }
    virtual bool HitTest(float x, float y) { return rect.Contains(x, y); }

    int id;
    bool bStatic;
    bool bVisible;
    bool bEnabled;
    hgeBoundingRect rect;
    DWORD colour;

    hgeGUIContainer* owner;
    hgeGUIObject* next;
    hgeGUIObject* prev;

protected:
    helpers::EngineRef hge;
};

class hgeGUIContainer {
public:
    hgeGUIContainer();
    hgeGUIContainer(const hgeGUIContainer&) = delete;
    hgeGUIContainer& operator=(const hgeGUIContainer&) = delete;
    ~hgeGUIContainer();

    // The container takes ownership of the object.
    void AddControl(hgeGUIObject* ctrl);
    void RemoveControl(int id);
    hgeGUIObject* FindControl(int id) const;
    hgeGUIObject* ControlAt(float x, float y, bool visibleOnly) const;
    void MoveControl(int id, float x, float y);
    void ShowControl(int id, bool visible);
    void EnableControl(int id, bool enabled);
    void SetNavigation(int bits) { navigation = bits; }
    void SetCursorSprite(hgeSprite* spr) { cursor = spr; }
    void SetTintAll(DWORD col);
    void ResetAll();
    void MoveAll(float dx, float dy);
    void SetFocusControl(int id);
    int FocusedControlId() const { return focused ? focused->id : 0; }
    void EnterAll();
    void LeaveAll();
    void SetInputLocked(bool locked) { inputLocked = locked; }
    bool IsInputLocked() const { return inputLocked; }

    void Draw();
    // The id of the object that reported an action, 0 for none, -1 once a
    // leave has finished.
    int Tick(float dt);

private:
    // Held while the container calls its objects: an object removed then
    // (from inside its own handler, say) is unlinked at once and deleted
    // when the outermost call returns.
    class Busy;
    int Update(float dt);
    hgeGUIObject* Last() const;
    // Passes this frame's button edges, wheel and movement to one object;
    // true as soon as one call reports an action.
    bool RouteInput(hgeGUIObject* ctrl);
    void MoveFocus(bool forward);

    helpers::EngineRef hge;

    hgeGUIObject* controls;
    hgeGUIObject* captured;
    hgeGUIObject* focused;
    hgeGUIObject* hovered;
    int navigation;
    int enterLeave;
    hgeSprite* cursor;
    float mouseX, mouseY;
    float prevMouseX, prevMouseY;
    int wheel;
    bool leftPressed, leftReleased, rightPressed, rightReleased;
    bool inputLocked;
    int busy = 0;
    std::vector<hgeGUIObject*> removed;
};
