/*
 * Draws an animated pointer at the mouse and settles which of it, a carried item and the operating
 * system's cursor is seen. The manager shares ownership of the current cursor and passes Update
 * and Render on to it, depending on the hidden, system and dialog flags. Update also drops the
 * carried item, so SetHoverItem has to be called again between Update and Render in each frame
 * that shows one.
 */
#include "managers/cursor_manager.h"

#include "common/common.h"
#include "crush.h"
#include "helpers/gfx/hgeanimation.h"
#include "managers/entity_manager/entity_manager.h"


namespace Helpers {

Cursor::Cursor(const std::string& name, hgeAnimation* animation, float idleReplayTime,
               const std::string& animationName)
    : Object(name), m_animation(animation), m_idleReplayTime(idleReplayTime) {
    if (m_animation == nullptr) {
        CRUSH("anim is NULL. (cursor '" + name + "'" +
              (animationName.empty() ? std::string() : ": no animation '" + animationName + "' among the resources") +
              ")");
    }
    m_animation->Start();
    g_hge->Input_GetMousePos(&m_lastX, &m_lastY);
}

void Cursor::Update(float dt) {
    // Any movement sets the rest time back to 0. With a replay time of 3 and dt 1, the third
    // update at rest restarts the animation and the count begins again.
    if (m_idleReplayTime != -1.0f) {
        float x = 0.0f, y = 0.0f;
        g_hge->Input_GetMousePos(&x, &y);
        if (x != m_lastX || y != m_lastY) {
            m_idleTime = 0.0f;
            m_lastX = x;
            m_lastY = y;
        } else {
            m_idleTime += dt;
            if (m_idleReplayTime <= m_idleTime) {
                m_animation->Start();
                m_idleTime = 0.0f;
            }
        }
    }
    m_animation->Advance(dt);
}

void Cursor::Render() {
    if (!g_hge->Input_IsMouseOver()) return;
    float x = 0.0f, y = 0.0f;
    g_hge->Input_GetMousePos(&x, &y);
    m_animation->Draw(x, y);
}

}  // namespace Helpers

void CursorManager::Add(const std::shared_ptr<Helpers::Cursor>& cursor) { m_cursors[cursor->GetName()] = cursor; }

void CursorManager::Select(const std::string& name) {
    const auto found = m_cursors.find(name);
    if (found != m_cursors.end()) m_current = found->second;
}

void CursorManager::Update(float dt) {
    m_item = nullptr;
    // While the cursor is hidden or the system's is shown, its animation and its rest time stand
    // still.
    if (m_showSystem || m_hidden || !m_current) return;
    m_current->Update(dt);
}

void CursorManager::Render() {
    // The item goes first, so the cursor lies on top of it. Over a dialog the item is left out and
    // even a hidden cursor is drawn, unless the system's is in use.
    if (m_item != nullptr && !m_overDialog) m_item->Render();
    if (m_current && !m_showSystem && (!m_hidden || m_overDialog)) m_current->Render();
}

void CursorManager::RefreshMouse() {
    float x = 0.0f, y = 0.0f;
    g_hge->Input_GetMousePos(&x, &y);
    g_hge->Input_SetMousePos(x, y);
}

void CursorManager::Hide(bool hide) {
    m_hidden = hide;
    // The engine is told only when the system cursor is in use; otherwise the flag is enough,
    // since Render reads it.
    if (m_showSystem) g_hge->System_SetState(HGE_HIDEMOUSE, m_hidden);
    RefreshMouse();
}

void CursorManager::ShowSystem(bool show) {
    m_showSystem = show;
    g_hge->System_SetState(HGE_HIDEMOUSE, !show);
    RefreshMouse();
}

void CursorManager::SetOverDialog(bool over) {
    // A hidden system cursor comes back over a dialog and goes again on leaving it. In the other
    // states Render works from the flag alone.
    if (m_hidden && m_showSystem) {
        g_hge->System_SetState(HGE_HIDEMOUSE, !over);
        if (over) RefreshMouse();
    }
    m_overDialog = over;
}

void CursorManager::DisableButtons(bool disable) { g_hge->System_SetState(HGE_DISABLEBUTTONS, disable); }
