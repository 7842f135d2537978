// The game's own mouse cursor: named animated cursors, one of them current,
// drawn on top of the frame at the mouse and replayed when the mouse has
// rested a while; a carried item may be drawn in its place, and the
// operating system's cursor may take over.
#pragma once

#include "object.h"

#include <map>
#include <memory>
#include <string>

class hgeAnimation;
class Entity;

namespace Helpers {

class Cursor : public Object {
public:
    // Starts the animation (not owned); an idle replay time of -1 never
    // replays it. A null animation is refused, naming the cursor and the
    // resource name it was asked for by, when there is one.
    Cursor(const std::string& name, hgeAnimation* animation, float idleReplayTime,
           const std::string& animationName = "");

    // Advances the animation; restarts it once the mouse has rested for the
    // idle replay time.
    void Update(float dt);
    // At the mouse, while the mouse is over the window.
    void Render();

private:
    hgeAnimation* m_animation;
    float m_idleReplayTime;
    float m_idleTime = 0.0f;
    float m_lastX = 0.0f, m_lastY = 0.0f;
};

}  // namespace Helpers

class CursorManager : public Object {
public:
    CursorManager() : Object("cursor_manager") {}

    // Replaces a cursor of the same name; a replaced current cursor stays
    // current until the next Select.
    void Add(const std::shared_ptr<Helpers::Cursor>& cursor);
    // An unknown name keeps the current cursor.
    void Select(const std::string& name);
    void Update(float dt);
    void Render();
    // The carried item drawn in this frame instead of nothing.
    void SetHoverItem(Entity* item) { m_item = item; }
    void Hide(bool hide);
    void ShowSystem(bool show);
    void SetOverDialog(bool over);
    void DisableButtons(bool disable);

    Helpers::Cursor* GetCurrent() const { return m_current.get(); }
    bool IsHidden() const { return m_hidden; }
    bool IsSystemShown() const { return m_showSystem; }
    bool IsOverDialog() const { return m_overDialog; }

private:
    // Puts the mouse where it is, so that the engine shows the right cursor now.
    static void RefreshMouse();

    std::map<std::string, std::shared_ptr<Helpers::Cursor>> m_cursors;
    std::shared_ptr<Helpers::Cursor> m_current;
    Entity* m_item = nullptr;
    bool m_showSystem = false;
    bool m_hidden = false;
    bool m_overDialog = false;
};

extern CursorManager* g_cursorManager;
