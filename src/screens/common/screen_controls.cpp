/*
 * Keeps a screen's control ids and its count of open dialogs, and announces the last close only
 * while that screen is current.
 */
#include "screens/common/screen_controls.h"

#include "crush.h"
#include "iscreen.h"
#include "player.h"
#include "screen_registry.h"

int ScreenControls::GetControlId(const std::string& controlName) const {
    auto found = m_controlIds.find(controlName);
    return found == m_controlIds.end() ? -1 : found->second;
}

void ScreenControls::RegisterControlId(const std::string& name, int id) {
    // A repeated name fails even with the same id, since emplace never replaces an entry.
    if (!m_controlIds.emplace(name, id).second) CRUSH("second id: " + name + " in screen: " + m_screenId);
}

void ScreenControls::DialogClosed() {
    // The count is unsigned, so a close at 0 must stop here or it would wrap.
    if (m_openDialogs == 0) return;
    --m_openDialogs;
    if (m_openDialogs != 0) return;
    if (IsScreenCurrent()) FireEvent("ALL_DIALOGS_CLOSED_ON_SCREEN", "");
}

bool ScreenControls::IsScreenCurrent() const {
    const std::shared_ptr<IScreen> current = ScreenRegistry::GetCurrentScreen();
    return current && current->GetId() == m_screenId;
}
