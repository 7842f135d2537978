// The table "hge": system, settings, files, the schedule, events, trophies and the log.
#include "common/common.h"
#include "common/developer_mode_flag.h"
#include "common/engine_state.h"
#include "common/game_settings.h"
#include "common/script_paths.h"
#include "common/user_locale.h"
#include "crush.h"
#include "engine/hge_util.h"
#include "engine/platform/platform.h"
#include "lua_support/args.h"
#include "lua_support/event_listener.h"
#include "managers/schedule_event_manager.h"
#include "player.h"
#include "screens/developer_mode.h"
#include "script_api/lua_support/hge_table.h"

#include <iterator>
#include <algorithm>
#include <strings.h>

namespace hge_api {

namespace {

// The line goes in as an argument of "%s" and not as the format itself, because it can hold script
// text, where a percent sign would be read as a conversion.
void LogLine(const std::string& line) { g_hge->System_Log("%s", line.c_str()); }

bool IsWebAddress(const std::string& text) {
    for (const char* scheme : {"http://", "https://"}) {
        const std::size_t length = std::char_traits<char>::length(scheme);
        if (text.size() > length && strncasecmp(text.c_str(), scheme, length) == 0) return true;
    }
    return false;
}

// The listener of g_luaEventListeners for the pair, or the list's end.
std::list<std::shared_ptr<LuaEventListener>>::iterator FindListener(const std::string& event,
                                                                   const std::string& callback) {
    // Both parts must match, so one event can have several callbacks and one callback can serve
    // several events.
    return std::find_if(g_luaEventListeners.begin(), g_luaEventListeners.end(), [&](const auto& listener) {
        return listener->GetEventName() == event && listener->GetLuaCallback() == callback;
    });
}

Player& ThePlayer() {
    // Reached from the adding and the removing of listeners. The dereference below relies on CRUSH
    // not returning.
    if (g_player == nullptr) CRUSH("there is no player to take event listeners yet.");
    return *g_player;
}

// The client area of a window with a fixed frame and a caption over the
// whole primary display.
const int kFixedFrame = 3;
// Together with the frame on both sides, the height loses 23 + 2 * 3 = 29 and the width 2 * 3 = 6.
const int kCaption = 23;

}  // namespace

int system_launch(lua_State* L) {
    const std::string target = ArgText(L, 1);
    // An empty `opened` means that nothing acceptable has been found yet. A web address is taken
    // as given; any other target must pass ConfineScriptPath and exist as a file.
    std::string opened = IsWebAddress(target) ? target : std::string();
    if (opened.empty()) {
        const std::string path = ConfineScriptPath(target);
        if (!path.empty() && IsFileExists(path)) opened = path;
    }
    if (opened.empty()) {
        LogLine("WARNING: system_launch: '" + target +
                "' is neither an http(s) address nor a file of the program's or the player's folder.");
        // A refused target is logged but is no script failure, so the script goes on.
        return 0;
    }
    g_hge->System_Launch(opened.c_str());
    return 0;
}

int set_title(lua_State* L) {
    // The temporary string lives until the end of this statement, so the pointer is good for the
    // length of the call and no longer.
    g_hge->System_SetState(HGE_TITLE, ArgText(L, 1).c_str());
    return 0;
}

int get_title(lua_State* L) {
    lua_pushstring(L, HGE_GetStateString(g_hge, HGE_TITLE).c_str());
    return 1;
}

int get_fps(lua_State* L) {
    lua_pushinteger(L, g_hge->Timer_GetFPS());
    return 1;
}

int set_fullscreen(lua_State* L) {
    // The engine stores "windowed" and scripts speak of "fullscreen", so the flag is inverted here
    // and again in is_fullscreen.
    g_hge->System_SetState(HGE_WINDOWED, !ArgBool(L, 1));
    return 0;
}

int is_fullscreen(lua_State* L) {
    lua_pushboolean(L, !HGE_GetStateBool(g_hge, HGE_WINDOWED));
    return 1;
}

int log(lua_State* L) {
    std::string line;
    for (int n = 1; n <= ArgCount(L); ++n) {
        // Booleans are handled apart because Lua's own string conversion covers strings and
        // numbers but not booleans.
        if (lua_isboolean(L, n)) {
            line += lua_toboolean(L, n) ? "true" : "false";
        } else {
            line += ArgText(L, n);
        }
        // The space follows each argument, the last one too: log("a", true) writes "a true ".
        line += ' ';
    }
    lua_settop(L, 0);
    LogLine(line);
    return 0;
}

int fire_event(lua_State* L) {
    FireEvent(ArgText(L, 1), ArgText(L, 2));
    return 0;
}

int add_event_listener(lua_State* L) {
    const std::string event = ArgText(L, 1);
    const std::string callback = ArgText(L, 2);
    // The pair of event and callback must be unique, since remove_event_listener finds a listener
    // by that pair alone.
    if (FindListener(event, callback) != g_luaEventListeners.end()) {
        CRUSH("Second time add the same event handler. event name: " + event + " callback: " + callback);
    }
    // Fetched before the list is changed: if there is no player, the call fails and no listener is
    // left in the list without being registered.
    Player& player = ThePlayer();
    auto listener = std::make_shared<LuaEventListener>(callback, event);
    // The list holds the owning pointer, while the player gets a raw one. The listener must
    // therefore stay in the list for as long as the player knows it.
    g_luaEventListeners.push_back(listener);
    player.AddListener(event, listener.get());
    return 0;
}

int remove_event_listener(lua_State* L) {
    const std::string event = ArgText(L, 1);
    const std::string callback = ArgText(L, 2);
    const auto found = FindListener(event, callback);
    if (found == g_luaEventListeners.end()) {
        CRUSH("Can't find event handler. event name: " + event + " callback: " + callback);
    }
    // The player has to forget the raw pointer first, because the erase below drops the list's
    // ownership and may destroy the listener.
    ThePlayer().RemoveListener(event, found->get());
    g_luaEventListeners.erase(found);
    return 0;
}

int screenshot(lua_State* L) {
    const std::string name = HasArg(L, 1) ? ArgText(L, 1) : std::string();
    if (name.empty()) {
        // No name and an empty name both pass null, which leaves the choice of file name to the
        // engine.
        g_hge->System_Snapshot(nullptr);
        return 0;
    }
    const std::string path = ConfineScriptPath(name);
    // An empty result means that the path was refused: a warning is logged, no picture is taken,
    // and the script goes on.
    if (path.empty()) {
        LogLine("WARNING: screenshot: '" + name + "' is outside the program's and the player's folders.");
        return 0;
    }
    g_hge->System_Snapshot(path.c_str());
    return 0;
}

int ini_get_string(lua_State* L) {
    const char* value = g_hge->Ini_GetString(ArgText(L, 1).c_str(), ArgText(L, 2).c_str(), "");
    // Lua turns a null pointer into nil, so this test makes sure that the script gets a string.
    lua_pushstring(L, value ? value : "");
    return 1;
}

int ini_set_string(lua_State* L) {
    const std::string section = ArgText(L, 1);
    const std::string key = ArgText(L, 2);
    const std::string value = ArgText(L, 3);
    // The settings file keeps a setting on one line, so a line break in any of the three parts
    // would split it. Such a setting is dropped whole and logged, with no failure.
    if (!engine::IniSettingFitsOneLine(section, key, value)) {
        LogLine("WARNING: ini_set_string: a setting whose section, key or value holds a line break is not written.");
        return 0;
    }
    g_hge->Ini_SetString(section.c_str(), key.c_str(), value.c_str());
    return 0;
}

int get_path_to_user_data(lua_State* L) {
    // Lua copies the text as it is pushed, so the temporary string may end with this statement.
    lua_pushstring(L, GetUserDataPath(g_gameTitle).c_str());
    return 1;
}

int close_window(lua_State* L) {
    const int count = ArgCount(L);
    // The flag is the last argument, whatever its position: close_window("x", true) passes true.
    // With no arguments the count is 0, which is no valid index, so it is tested first and false
    // is passed.
    SetCloseWindow(count > 0 && ArgBool(L, count));
    return 0;
}

int set_developer_mode(lua_State* L) {
    // The global is set before the current screen is updated, so code run by that update already
    // sees the new mode.
    g_developerMode = ArgBool(L, 1);
    ApplyDeveloperModeToCurrentScreen(g_developerMode);
    return 0;
}

static ScheduleEventManager& Schedule() {
    if (g_scheduleManager == nullptr) CRUSH("there is no schedule event manager yet.");
    return *g_scheduleManager;
}

int schedule(lua_State* L) {
    // Scripts give the delay in milliseconds and the event takes seconds: 1500 becomes 1.5. The
    // second argument is text, and those from the third on become the event's parameters.
    ScheduledEvent event(ArgFloat(L, 1) / 1000.0f, ArgText(L, 2));
    for (int n = 3; n <= ArgCount(L); ++n) {
        if (lua_isboolean(L, n)) {
            event.params.emplace_back(lua_toboolean(L, n) != 0);
        } else if (lua_isnumber(L, n)) {
            event.params.emplace_back(ArgFloat(L, n));
        } else if (lua_isstring(L, n)) {
            event.params.emplace_back(ArgText(L, n));
        } else {
            // Nil, tables and functions end here, before the event is added, so a call with a bad
            // parameter schedules nothing.
            CRUSH("params for schedule got unknown type param...");
        }
    }
    lua_settop(L, 0);
    // The arguments are already copied into the event. The number returned here is what a script
    // passes to cancel.
    lua_pushinteger(L, Schedule().Add(event));
    return 1;
}

int cancel(lua_State* L) {
    Schedule().Cancel(ArgTruncated(L, 1));
    return 0;
}

int cancel_all(lua_State*) {
    Schedule().CancelAll();
    return 0;
}

// Ciphers a file of the disk in place, never one of the packs: the file is
// read and replaced as a whole, so a failure leaves it as it was.
int crypt_file(lua_State* L) {
    const std::string name = ArgText(L, 1);
    const std::string key = ArgText(L, 2);
    const std::string path = ConfineScriptPath(name);
    if (path.empty()) CRUSH("can't open file:" + name + ". it is outside the program's and the player's folders.");
    std::string data;
    // The existence test runs first, and the read is skipped when it fails. Both cases give the
    // same message.
    if (!IsFileExists(path) || !engine::ReadWholeFile(path, &data)) CRUSH("can't open file:" + name + ".");
    // Copied by range and not as a C string, so zero bytes in the file are kept. The cipher works
    // on this copy in memory, and the disk is touched only by the write below.
    std::vector<unsigned char> bytes(data.begin(), data.end());
    XorWithKey(bytes, key);
    if (!engine::WriteFileAtomically(path, std::string(bytes.begin(), bytes.end()))) {
        CRUSH("can't open file:" + name + ".");
    }
    return 0;
}

// No desktop of this platform publishes a swapped-buttons setting that can
// be read in general: the buttons count as not swapped.
int mouse_is_left_hand(lua_State* L) {
    lua_pushboolean(L, false);
    return 1;
}

int get_full_screen_size(lua_State* L) {
    int width = 0;
    int height = 0;
    if (!platform::PrimaryDisplaySize(&width, &height)) {
        // No display open: just room for the game's own screen.
        width = g_hge->System_GetState(HGE_SCREENWIDTH) + 2 * kFixedFrame;
        // Adds what is subtracted below, so the two cancel out: a 1024 by 768 game screen becomes
        // 1030 by 797 here and is returned as 1024 by 768.
        height = g_hge->System_GetState(HGE_SCREENHEIGHT) + kCaption + 2 * kFixedFrame;
    }
    // For a 1920 by 1080 display the script gets 1920 - 6 = 1914 and 1080 - 23 - 6 = 1051.
    lua_pushinteger(L, width - 2 * kFixedFrame);
    lua_pushinteger(L, height - kCaption - 2 * kFixedFrame);
    return 2;
}

int get_user_local_info(lua_State* L) {
    const UserLocaleInfo info = GetUserLocaleInfo();
    // The push order is the script's result order: ISO code, abbreviation, English name.
    lua_pushstring(L, info.isoCode.c_str());
    lua_pushstring(L, info.abbreviation.c_str());
    lua_pushstring(L, info.englishName.c_str());
    return 3;
}

int get_key_state(lua_State* L) {
    // The key is read only when there is exactly one argument; with none, or with more than one,
    // the right mouse button is tested.
    const int key = ArgCount(L) == 1 ? ArgRounded(L, 1) : HGEK_RBUTTON;
    lua_pushboolean(L, g_hge->Input_GetKeyState(key));
    return 1;
}

int get_build_settings(lua_State* L) {
    // Two results, in this order: the trophies flag, then the more-games flag.
    lua_pushboolean(L, g_trophiesFlag);
    lua_pushboolean(L, g_moreGamesFlag);
    return 2;
}

int enum_files(lua_State* L) {
    const char* name = nullptr;
    if (HasArg(L, 1)) {
        const std::string mask = ArgText(L, 1);
        const std::string confined = ConfineScriptMask(mask);
        if (confined.empty()) {
            LogLine("WARNING: enum_files: '" + mask + "' is outside the program's and the player's folders.");
            // A refused mask gives the same empty string as a search without matches; only the log
            // tells them apart.
            lua_pushstring(L, "");
            return 1;
        }
        // A mask starts a new search and returns its first name; the null passed in the loop below
        // asks for the next one.
        name = g_hge->Resource_EnumFiles(confined.c_str());
    } else {
        name = g_hge->Resource_EnumFiles(nullptr);
    }
    std::string names;
    // The first name comes from the call above, and a null name ends the list. Bars stand between
    // names only: two files give "a.png|b.png", and none gives an empty string.
    for (bool first = true; name != nullptr; name = g_hge->Resource_EnumFiles(nullptr), first = false) {
        if (!first) names += '|';
        names += name;
    }
    lua_pushstring(L, names.c_str());
    return 1;
}

// This area's functions of the table "hge", each with its index in the table's order.
constexpr HgeFunction kEntries[] = {
    HGE_FUNCTION(7, system_launch),
    HGE_FUNCTION(8, set_title),
    HGE_FUNCTION(9, get_title),
    HGE_FUNCTION(10, get_fps),
    HGE_FUNCTION(11, set_fullscreen),
    HGE_FUNCTION(12, is_fullscreen),
    HGE_FUNCTION(25, log),
    HGE_FUNCTION(26, fire_event),
    HGE_FUNCTION(27, add_event_listener),
    HGE_FUNCTION(28, remove_event_listener),
    HGE_FUNCTION(40, screenshot),
    HGE_FUNCTION(58, ini_get_string),
    HGE_FUNCTION(59, ini_set_string),
    HGE_FUNCTION(60, get_path_to_user_data),
    HGE_FUNCTION(111, close_window),
    HGE_FUNCTION(113, set_developer_mode),
    HGE_FUNCTION(114, schedule),
    HGE_FUNCTION(115, cancel),
    HGE_FUNCTION(116, cancel_all),
    HGE_FUNCTION(117, crypt_file),
    HGE_FUNCTION(118, mouse_is_left_hand),
    HGE_FUNCTION(120, get_full_screen_size),
    HGE_FUNCTION(121, get_user_local_info),
    HGE_FUNCTION(122, get_key_state),
    HGE_FUNCTION(123, get_build_settings),
    HGE_FUNCTION(124, enum_files),
};

}  // namespace hge_api

// The count comes from the array itself, so an entry added to the list needs no other change here.
// Its index must still be free across the areas, or the merge fails.
HgeArea hge_system_area() { return {hge_api::kEntries, std::size(hge_api::kEntries)}; }
