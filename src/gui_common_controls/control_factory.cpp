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
#include "lua_support/guard.h"
#include "lua_support/stack_guard.h"
#include "lua_support/text.h"

#include <string>
#include <vector>

namespace {

// A new control of that kind; null for a kind that names none.
AControl* MakeControl(const std::string& kind) {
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
    return nullptr;
}

// Controls nest at most this deep; deeper is a script gone wrong, and each
// level holds a few values on the Lua stack and a few frames on the C one.
const std::size_t kMaxNesting = 100;
// The Lua stack slots one level takes while it builds its control.
const int kSlotsPerLevel = 8;

// The controls being built, outermost first, by their tables and ids: a
// table met again among them is a control that contains itself.
struct Building {
    const void* table;
    std::string id;
};
std::vector<Building> g_building;

// Keeps a control on the list of those being built for its scope.
class BuildingScope {
public:
    BuildingScope(const void* table, const std::string& id) { g_building.push_back({table, id}); }
    ~BuildingScope() { g_building.pop_back(); }
    BuildingScope(const BuildingScope&) = delete;
    BuildingScope& operator=(const BuildingScope&) = delete;
};

// Refuses the table on the stack top, of that id, when it is one of the
// controls being built or would nest deeper than any screen needs.
void CheckNesting(lua_State* L, const std::string& id, const std::string& screenName) {
    const void* table = lua_topointer(L, -1);
    for (std::size_t i = 0; i < g_building.size(); ++i) {
        if (g_building[i].table != table) continue;
        std::string chain;
        for (std::size_t j = i; j < g_building.size(); ++j) chain += g_building[j].id + " > ";
        CRUSH("control '" + id + "' contains itself (" + chain + id + ") on screen '" + screenName + "'.");
    }
    const std::size_t depth = g_building.size() + 1;
    if (depth > kMaxNesting || !lua_checkstack(L, kSlotsPerLevel)) {
        CRUSH("control '" + id + "' on screen '" + screenName + "' lies " + ToString(static_cast<unsigned>(depth)) +
              " controls deep; at most " + ToString(static_cast<unsigned>(kMaxNesting)) + " may nest.");
    }
}

// What element `index` of a controls array describes, for its failures: the
// control by its id, or, without one, by its place in the array.
std::string DescribeElement(int index, bool hasId, const std::string& id, const std::string& kind,
                            const AControl* parent, const std::string& screenName) {
    if (hasId) return "control '" + id + "' on screen '" + screenName + "'";
    return "control " + ToString(index) + ", of kind '" + kind + "', in the controls of " +
           (parent != nullptr ? "control '" + parent->GetName() + "' on screen '" : "screen '") + screenName + "'";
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
            CRUSH("control not table. Index of control: " + ToString(n) + " on screen with id:" + screenName);
        }
        std::string id;
        lua_read_field(L, -1, "id");
        const bool hasId = lua_value_text(L, -1, id);
        lua_pop(L, 1);
        CheckNesting(L, id, screenName);
        const BuildingScope building(lua_topointer(L, -1), id);
        const std::string kind = lua_get_field_string(L, "kind", "");
        // A dialog's blocker goes just before it, above every control
        // added earlier.
        if (kind == "dialog") gui->AddControl(new Dialog::SpecialButton());
        AControl* control = MakeControl(kind);
        if (control == nullptr) {
            CRUSH("unknown kind of control - '" + kind + "' on screen: " + screenName + ". (" +
                  DescribeElement(n, hasId, id, kind, parent, screenName) + ")");
        }
        gui->AddControl(control);
        control->SetControlsBuilder(&CreateControls);
        {
            const FieldOwner owner(DescribeElement(n, hasId, id, kind, parent, screenName));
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
