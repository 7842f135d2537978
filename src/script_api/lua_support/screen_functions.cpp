// The table "hge": screens, the screen history and dialogs.
//
// Every call into a screen goes through a pointer held here for the length
// of the call: a script that the call runs may drop that screen from the
// registry (or make another one current), and the screen must outlive the
// call all the same.
#include "back_ground.h"
#include "common/common.h"
#include "crush.h"
#include "dialog_queue.h"
#include "gui_common_controls/acontrol.h"
#include "gui_common_controls/dialogs/dialog.h"
#include "iscreen.h"
#include "lua_support/args.h"
#include "lua_support/text.h"
#include "managers/resourse_manager.h"
#include "screen_registry.h"
#include "scene_work.h"
#include "screens/common/ascreen.h"
#include "screens/location_screen/location_screen.h"
#include "screens/menu_screens.h"
#include "script_api/lua_support/control_lookup.h"
#include "script_api/lua_support/hge_table.h"

#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace hge_api {

namespace {

// The time step that leave_current_screen gives the screen's freeing.
const float kLeaveTimeStep = 0.01f;

// Null means either that there is no current screen or that it is of a class not derived from
// AScreen, so callers need a single test. The returned pointer shares ownership and keeps the
// screen alive while the caller holds it.
std::shared_ptr<AScreen> CurrentAScreen() {
    return std::dynamic_pointer_cast<AScreen>(ScreenRegistry::GetCurrentScreen());
}

// One line of the dialog-queue dump for the entry at `index`.
void DescribeQueued(std::ostringstream& out, unsigned index, IQueueControl* entry) {
    // The line break comes first, so the dump has none at its end. A full line reads like "0 id:
    // shop visible: 1 button: 1 but_enable: 0 pos: 100, 50".
    out << '\n' << index << " id: " << entry->GetName();
    // The queue holds IQueueControl entries, and the drawing state belongs to AControl, hence the
    // cross-cast. An entry that is not an AControl gets its index and id only.
    const AControl* dialog = dynamic_cast<const AControl*>(entry);
    if (dialog == nullptr) return;
    // The modal blocker is the control added right before its dialog; a
    // dialog without one reports a hidden, disabled blocker.
    const hgeGUIObject* blocker = dialog->prev;
    // The blocker may be null when the dialog is first in its list, so it is tested before each
    // read, and null prints as 0.
    out << " visible: " << (dialog->bVisible ? 1 : 0) << " button: " << (blocker && blocker->bVisible ? 1 : 0)
        << " but_enable: " << (blocker && blocker->bEnabled ? 1 : 0) << " pos: " << dialog->rect.x1 << ", "
        << dialog->rect.y1;
}

using ScreenMaker = std::shared_ptr<IScreen> (*)(HGE*, const std::string&, const std::string&);

// Gives each screen class a function of one and the same signature, so that a plain table of
// ScreenMaker pointers can choose between constructors at run time.
template <class Screen>
std::shared_ptr<IScreen> MakeScreen(HGE* hge, const std::string& file, const std::string& table) {
    return std::make_shared<Screen>(hge, file, table);
}

// The screen classes by their type name, compared exactly.
ScreenMaker FindScreenMaker(const std::string& type) {
    // A new screen type needs one line here, and its class a constructor that takes the engine,
    // the file and the table name.
    static const struct {
        const char* type;
        ScreenMaker make;
    } kTypes[] = {
        {"location", &MakeScreen<LocationScreen>},      {"selector", &MakeScreen<SelectorScreen>},      {"main_screen", &MakeScreen<MainScreen>},
        {"market_screen", &MakeScreen<MarketScreen>},  {"user_screen", &MakeScreen<UserScreen>},
        {"common_screen", &MakeScreen<CommonScreen>},
    };
    for (const auto& entry : kTypes) {
        if (type == entry.type) return entry.make;
    }
    // Null marks an unknown type; load_screen turns it into a failure that names the type.
    return nullptr;
}

}  // namespace

int fade(lua_State* L) {
    const int count = ArgCount(L);
    // The history flag is read from two arguments on, the mode only with exactly three. So
    // fade("map") pushes no history and has an empty mode, and fade("map", true) pushes history,
    // again with an empty mode.
    const bool pushHistory = count >= 2 && ArgBool(L, 2);
    const std::string mode = count == 3 ? ArgText(L, 3) : std::string();
    FadeToScreen(ArgText(L, 1), pushHistory, mode);
    return 0;
}

// PushText returns the number of values it pushed, so its result serves directly as the count that
// Lua expects from a native function.
int pop_prev_screen_id(lua_State* L) { return PushText(L, ScreenRegistry::PopPrevScreenId()); }

int get_prev_screen_id(lua_State* L) { return PushText(L, ScreenRegistry::GetPrevScreenId()); }

int push_prev_screen_id(lua_State* L) {
    ScreenRegistry::PushPrevScreenId(ArgText(L, 1));
    return 0;
}

int get_current_screen_id(lua_State* L) {
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    // With no current screen the script gets an empty string and not nil, so it can compare the
    // result with an id without a test first.
    return PushText(L, screen ? screen->GetId() : std::string());
}

int get_screen_data_by_id(lua_State* L) {
    const std::shared_ptr<AScreen> screen =
        std::dynamic_pointer_cast<AScreen>(ScreenRegistry::FindScreenById(ArgText(L, 1)));
    // An unknown id and a screen that is not an AScreen end alike: no results, which a script sees
    // as nil. Otherwise the order is script file, name, kind.
    if (!screen) return 0;
    PushText(L, screen->GetScriptFile());
    PushText(L, screen->GetName());
    PushText(L, screen->GetKind());
    return 3;
}

int dialog_queue_state(lua_State* L) {
    const std::shared_ptr<AScreen> screen = CurrentAScreen();
    if (!screen) return 0;
    // The queue is a raw pointer obtained from the screen, so `screen` has to stay held until the
    // dump is finished.
    IDialogQueue* queue = screen->GetDialogQueue();
    std::ostringstream out;
    out << "Dialog Queue State:";
    // An empty queue leaves the heading alone as the answer, which differs from the missing result
    // when there is no suitable screen.
    for (unsigned i = 0; i < queue->Size(); ++i) DescribeQueued(out, i, queue->At(i));
    return PushText(L, out.str());
}

int delete_screen_by_id(lua_State* L) {
    ScreenRegistry::DeleteScreenById(ArgText(L, 1));
    return 0;
}

int set_screen_by_id(lua_State* L) {
    ScreenRegistry::SetScreenById(ArgText(L, 1));
    return 0;
}

int leave_current_screen(lua_State*) {
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    // Calls the freeing directly, with a fixed small time step in place of a frame's own. This
    // function itself does not change which screen is current.
    if (screen) screen->FreeResources(kLeaveTimeStep);
    return 0;
}

int save_gui(lua_State*) {
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    if (screen) screen->SaveGui();
    return 0;
}

int set_screen_back(lua_State* L) {
    const std::string name = ArgText(L, 1);
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    IBackGround* background = screen ? screen->GetBackground() : nullptr;
    if (background == nullptr) return 0;
    hgeSprite* sprite = nullptr;
    // An empty name or a missing resource manager leaves the sprite null, and null is still passed
    // to the background below; the call is not skipped.
    if (!name.empty() && g_resourceManager != nullptr) sprite = g_resourceManager->GetSprite(name);
    background->SetSprite(sprite);
    return 0;
}

int set_screen_inter_index(lua_State* L) {
    const float index = ArgFloat(L, 1);
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    IBackGround* background = screen ? screen->GetBackground() : nullptr;
    // The index is passed as a float, fraction included. Without a screen or a background the call
    // does nothing.
    if (background != nullptr) background->SetCurrentSpritesIndex(index);
    return 0;
}

int screen_call_on_user_click(lua_State* L) {
    const int command = ArgTruncated(L, 1);
    const std::shared_ptr<AScreen> screen = CurrentAScreen();
    // HandleCommand is reached through AScreen, so the command is dropped when the current screen
    // is of another kind.
    if (screen) screen->HandleCommand(command);
    return 0;
}

int dialog_get_state(lua_State* L) {
    // The position in this array is the number that GetState returns, from 0 for "hidden" to 4 for
    // "visible". Scripts see these texts, so renaming one changes what they compare with.
    static const char* const kStates[] = {"hidden", "fade_to_visible", "fade_to_invisible", "shaking", "visible"};
    const std::string id = ArgText(L, 1);
    std::string screenId;
    // The lookup also fills screenId, used in the second message below. A control that exists but
    // is not a Dialog becomes null in the cast and fails like a missing one.
    const Dialog* dialog = dynamic_cast<const Dialog*>(lua_find_control(id, screenId));
    if (dialog == nullptr) CRUSH("can't find control with id:'" + id + "'.");
    const int state = dialog->GetState();
    // Guards the array access below. A new dialog state needs both a name in kStates and a higher
    // limit here.
    if (state < 0 || state > 4) {
        CRUSH("Incorrect dialog state on screen: " + screenId + " dialog id: " + dialog->AControl::GetName());
    }
    return PushText(L, kStates[state]);
}

int is_any_dialog_on_screen(lua_State* L) {
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    // No current screen counts as no open dialog.
    lua_pushboolean(L, screen && screen->HasOpenDialogs());
    return 1;
}

int debug_print_visible_dialogs(lua_State* L) {
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    return PushText(L, screen ? screen->GetVisibleDialogNames() : std::string());
}

int load_screen(lua_State* L) {
    const std::string file = ArgText(L, 1), table = ArgText(L, 2), type = ArgText(L, 3);
    const ScreenMaker make = FindScreenMaker(type);
    // The type is checked before anything is made, so a wrong one leaves the registry as it was.
    if (!make) CRUSH("type is incorrect: '" + type + "'.");
    ScreenRegistry::AddScreen(make(g_hge, file, table));
    return 0;
}

int is_loaded_screen(lua_State* L) {
    lua_pushboolean(L, ScreenRegistry::FindScreenById(ArgText(L, 1)) != nullptr);
    return 1;
}

int sync_screen(lua_State* L) {
    const std::shared_ptr<IScreen> screen = ScreenRegistry::FindScreenById(ArgText(L, 1));
    // An id that is not registered is ignored; is_loaded_screen lets a script find out beforehand.
    if (screen) screen->Sync();
    return 0;
}

int delete_current_episode_screens(lua_State*) {
    ScreenRegistry::DeleteCurrentEpisodeScreens();
    return 0;
}

// This area's functions of the table "hge", each with its index in the table's order.
constexpr HgeFunction kEntries[] = {
    HGE_FUNCTION(29, fade),
    HGE_FUNCTION(30, pop_prev_screen_id),
    HGE_FUNCTION(31, get_prev_screen_id),
    HGE_FUNCTION(32, push_prev_screen_id),
    HGE_FUNCTION(33, get_current_screen_id),
    HGE_FUNCTION(34, get_screen_data_by_id),
    HGE_FUNCTION(35, dialog_queue_state),
    HGE_FUNCTION(36, delete_screen_by_id),
    HGE_FUNCTION(37, set_screen_by_id),
    HGE_FUNCTION(38, leave_current_screen),
    HGE_FUNCTION(39, save_gui),
    HGE_FUNCTION(41, set_screen_back),
    HGE_FUNCTION(42, set_screen_inter_index),
    HGE_FUNCTION(43, screen_call_on_user_click),
    HGE_FUNCTION(98, dialog_get_state),
    HGE_FUNCTION(99, is_any_dialog_on_screen),
    HGE_FUNCTION(102, load_screen),
    HGE_FUNCTION(103, is_loaded_screen),
    HGE_FUNCTION(104, sync_screen),
    HGE_FUNCTION(105, delete_current_episode_screens),
    HGE_FUNCTION(119, debug_print_visible_dialogs),
};

}  // namespace hge_api

// Hands out the address and length of a static array, so nothing is copied and the caller has
// nothing to free.
HgeArea hge_screen_area() { return {hge_api::kEntries, std::size(hge_api::kEntries)}; }
