#include "gui_common_controls/control_factory.h"

#include "common/ascreen.h"
#include "common/common.h"
#include "debug.h"
#include "gui_common_controls/button.h"
#include "gui_common_controls/image.h"
#include "gui_common_controls/video.h"
#include "lua_support/lua_support.h"

namespace {

AControl* MakeControl(const std::string& kind, const std::string& screenName) {
    if (kind == "button") return new Controls::Button();
    if (kind == "image") return new Image("", 0, hgeBoundingRect(0, 0, 128, 128), nullptr);
    if (kind == "video") return new Video("no id", -1, hgeBoundingRect(0, 0, 256, 256));
    CRUSH("unknown kind of control - '" + kind + "' on screen: " + screenName + ".");
}

}  // namespace

void CreateControls(lua_State* L, hgeGUIContainer* gui, AControl* parent, const std::string& screenName,
                    AScreen* screen) {
    const int count = static_cast<int>(lua_objlen(L, -1));
    for (int n = 1; n <= count; ++n) {
        lua_rawgeti(L, -1, n);
        // The element leaves the stack whatever happens to it.
        struct PopElement {
            lua_State* L;
            ~PopElement() { lua_pop(L, 1); }
        } popElement{L};
        if (!lua_istable(L, -1)) {
            CRUSH("control not table. Index of control: " + ToString(n) + "on screen with id:" + screenName);
        }
        const std::string kind = lua_get_field_string(L, "kind", "");
        AControl* control = MakeControl(kind, screenName);
        gui->AddControl(control);
        control->Load(L, screenName, screen);
        if (parent != nullptr) parent->AddChild(control);
        if (screen != nullptr) screen->RegisterControlId(control->GetName(), control->id);
    }
}
