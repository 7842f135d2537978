#include "gui_common_controls/control_factory.h"

#include "common/common.h"
#include "crush.h"
#include "gui_common_controls/button.h"
#include "gui_common_controls/check.h"
#include "gui_common_controls/control_host.h"
#include "gui_common_controls/dialogs/dialog.h"
#include "gui_common_controls/hints/hint.h"
#include "gui_common_controls/hints/hint_ex.h"
#include "gui_common_controls/image.h"
#include "gui_common_controls/input.h"
#include "gui_common_controls/label.h"
#include "gui_common_controls/number.h"
#include "gui_common_controls/post_render.h"
#include "gui_common_controls/progress_bar.h"
#include "gui_common_controls/slider.h"
#include "gui_common_controls/video.h"
#include "helpers/values/hgerect.h"
#include "lua_support/fields.h"
#include "lua_support/stack_guard.h"

namespace {

AControl* MakeControl(const std::string& kind, const std::string& screenName) {
    if (kind == "button") return new Controls::Button();
    if (kind == "slider") return new Slider();
    if (kind == "check") return new Check();
    if (kind == "label") return new Label();
    if (kind == "image") return new Image("", 0, hgeBoundingRect(0, 0, 128, 128), nullptr);
    if (kind == "input") return new Input("", 0, hgeBoundingRect(0, 0, 128, 32), nullptr, nullptr, nullptr, "", 64);
    if (kind == "dialog") return new Dialog("", 0, hgeBoundingRect(0, 0, 256, 256));
    if (kind == "hint_ex") return new HintEx("", 0, hgeBoundingRect(0, 0, 256, 256));
    if (kind == "hint") return new Hint();
    if (kind == "progress") return new ProgressBar("", hgeBoundingRect(0, 0, 100, 32), nullptr, nullptr, nullptr, "");
    if (kind == "post_render") return new PostRender("", 0, hgeBoundingRect(0, 0, 1, 1));
    if (kind == "number") return new Number("", 0, hgeBoundingRect(0, 0, 1, 1));
    if (kind == "video") return new Video("no id", -1, hgeBoundingRect(0, 0, 256, 256));
    CRUSH("unknown kind of control - '" + kind + "' on screen: " + screenName + ".");
}

}  // namespace

void CreateControls(lua_State* L, hgeGUIContainer* gui, AControl* parent, const std::string& screenName,
                    IControlHost* screen) {
    const int count = static_cast<int>(lua_objlen(L, -1));
    for (int n = 1; n <= count; ++n) {
        lua_rawgeti(L, -1, n);
        // The element leaves the stack whatever happens to it.
        const LuaStackGuard popElement(L, lua_gettop(L) - 1);
        if (!lua_istable(L, -1)) {
            CRUSH("control not table. Index of control: " + ToString(n) + "on screen with id:" + screenName);
        }
        const std::string kind = lua_get_field_string(L, "kind", "");
        // A dialog's blocker goes just before it, above every control
        // added earlier.
        if (kind == "dialog") gui->AddControl(new Dialog::SpecialButton());
        AControl* control = MakeControl(kind, screenName);
        gui->AddControl(control);
        control->SetControlsBuilder(&CreateControls);
        {
            const FieldOwner owner("control '" + lua_get_field_string(L, "id", "") + "' on screen '" + screenName +
                                   "'");
            control->Load(L, screenName, screen);
        }
        if (kind == "dialog" || kind == "hint_ex") control->SetHidden(true);
        if (parent != nullptr) {
            if (kind == "hint") {
                parent->SetHint(control);
            } else {
                parent->AddChild(control);
            }
        }
        if (screen != nullptr) screen->RegisterControlId(control->GetName(), control->id);
        if (kind == "dialog" && screen != nullptr) screen->AddDialog(static_cast<Dialog*>(control));
        if (kind == "hint_ex") control->SetTint(0x00FFFFFF);
    }
}
