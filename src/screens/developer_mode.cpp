/*
 * Sets the enabled flags of the current screen's registered controls to match the developer mode.
 */
#include "screens/developer_mode.h"

#include "gui_common_controls/acontrol.h"
#include "helpers/gui/hgegui.h"
#include "screen_registry.h"
#include "screens/common/ascreen.h"

void ApplyDeveloperModeToCurrentScreen(bool developerMode) {
    // Held for the walk, so a control's handler cannot drop the screen under it.
    const std::shared_ptr<IScreen> current = ScreenRegistry::GetCurrentScreen();
    auto* screen = dynamic_cast<AScreen*>(current.get());
    // The cast gives null for no current screen as well as for one of another kind.
    if (screen == nullptr || screen->GetGui() == nullptr) return;
    for (const auto& [name, id] : screen->GetControlIds()) {
        hgeGUIObject* object = screen->GetGui()->FindControl(id);
        if (object == nullptr) continue;
        if (developerMode) {
            object->bEnabled = true;
        } else if (auto* control = dynamic_cast<AControl*>(object)) {
            // An object that is no AControl has no interactive flag to return to and keeps its
            // enabled flag.
            control->bEnabled = control->IsInteractive();
        }
    }
}
