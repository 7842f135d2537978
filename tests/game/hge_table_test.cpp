// The table "hge" against the index of its functions.
#include "expect_failure.h"
#include "lua_support/hge_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Every function of the table, in table order (index from 0).
const char* const kIndex[] = {
    "test_if_user_can_found_any_item_on_current_location", "set_time_out_for_server", "hall_of_fame_data_clear",
    "hall_of_fame_data_init_login", "hall_of_fame_data_add_trophy", "async_send_data_to_server", "is_server_respond",
    "system_launch", "set_title", "get_title", "get_fps", "set_fullscreen", "is_fullscreen", "set_music_volume",
    "get_music_volume", "set_sound_volume", "get_sound_volume", "set_stream_volume", "get_stream_volume",
    "set_charecters_volume", "cursor_hide", "cursor_add", "cursor_select", "cursor_show_system",
    "cursor_disable_buttons", "log", "fire_event", "add_event_listener", "remove_event_listener", "fade",
    "pop_prev_screen_id", "get_prev_screen_id", "push_prev_screen_id", "get_current_screen_id",
    "get_screen_data_by_id", "dialog_queue_state", "delete_screen_by_id", "set_screen_by_id", "leave_current_screen",
    "save_gui", "screenshot", "set_screen_back", "set_screen_inter_index", "screen_call_on_user_click",
    "load_res_group", "free_res_group", "music_play", "music_get_name", "music_stop", "music_fade_out",
    "ambient_load", "ambient_play", "ambient_unload", "effect_play", "effect_play_get_length", "effect_play_replic",
    "effect_fadeout_replic", "effect_stop_replic", "ini_get_string", "ini_set_string", "get_path_to_user_data",
    "sprite_get_rect", "control_set_focus", "control_set_position", "control_get_position", "control_get_rect",
    "control_set_rect", "control_ge_set_scale", "control_set_visible", "control_get_visible", "control_get_color",
    "control_set_color", "control_set_hide", "control_get_hide", "control_get_param", "control_set_param",
    "button_set_state", "button_get_state", "button_set_text", "image_get_sprite", "image_set_sprite",
    "image_set_blink", "image_start_scroll", "label_get_string", "label_set_string", "label_get_state",
    "label_start_typing", "label_set_font", "label_set_align", "input_get_string", "input_set_string",
    "check_get_value", "check_set_value", "slider_get_value", "slider_set_value", "progress_get_value",
    "progress_set_value", "number_set_value", "dialog_get_state", "is_any_dialog_on_screen", "video_play",
    "video_stop", "load_screen", "is_loaded_screen", "sync_screen", "delete_current_episode_screens",
    "load_interactive_items_common", "load_interactive_items", "fire_particles", "fire_particles_magic",
    "fire_particles_for_control", "close_window", "switch_resources", "set_developer_mode", "schedule", "cancel",
    "cancel_all", "crypt_file", "mouse_is_left_hand", "debug_print_visible_dialogs", "get_full_screen_size",
    "get_user_local_info", "get_key_state", "get_build_settings", "enum_files",
};

// The functions that other work still has to register; each leaves this list
// when it joins the table.
const std::set<std::string> kNotYetRegistered = {
    "test_if_user_can_found_any_item_on_current_location",
    "load_interactive_items_common",
    "load_interactive_items",
};

// Only HgeFunction::Of<F> makes an entry, so every registered function runs
// under the guard: a bare native function is no entry.
static_assert(!std::is_constructible_v<HgeFunction, const char*, lua_CFunction>);
// The assertion above rules out the two-argument form with a bare function; this one rules out the
// silent conversion of a single function pointer, as could happen inside a braced entry.
static_assert(!std::is_convertible_v<lua_CFunction, HgeFunction>);

// Follows the functions from the merged entries to the list of names and then to the Lua global,
// comparing each stage with kIndex. The set built from the entries decides at the end which
// functions count as missing.
TEST(HgeTable, HoldsEveryFunctionAtItsIndexAndNamesTheMissingOnes) {
    // Equal sizes make one loop bound fit both arrays, so no index below kHgeTableSize can run
    // past kIndex.
    static_assert(sizeof(kIndex) / sizeof(kIndex[0]) == kHgeTableSize);
    for (int i = 0; i < kHgeTableSize; ++i) EXPECT_STREQ(kHgeNames[i], kIndex[i]) << "index " << i;

    const std::vector<std::pair<int, std::string>> entries = hge_table_entries();
    std::set<std::string> registered;
    for (const auto& [index, name] : entries) {
        // A fatal check, because the next line reads kIndex[index]: a wrong index must end the
        // test before that read.
        ASSERT_TRUE(index >= 0 && index < kHgeTableSize) << name;
        EXPECT_EQ(name, kIndex[index]) << "index " << index;
        registered.insert(name);
    }
    // Pairs compare by index first, so sorted entries are in table order. Equal neighbours still
    // count as sorted, which is why repeats need the size check that follows.
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
    // The set keeps one copy of a repeated name, so two entries named 'fade' would leave it one
    // smaller than the entries.
    EXPECT_EQ(registered.size(), entries.size()) << "a function is registered twice";

    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.second);
    // The vectors are compared element by element, so the names must come in the order of the
    // entries, not merely be the same set.
    EXPECT_EQ(hge_function_names(), names);

    // The global table holds them all, each as a native function, and no more.
    lua_State* L = luaL_newstate();
    hge_register(L);
    // Registering must leave the Lua stack balanced.
    EXPECT_EQ(lua_gettop(L), 0);
    lua_getglobal(L, "hge");
    int count = 0;
    // The nil key starts the walk with the table at -2. Each round leaves a key and a value;
    // popping the value keeps the key that lua_next needs to go on. The last call removes the key
    // and pushes nothing, so the table is on top again for the lookups below.
    for (lua_pushnil(L); lua_next(L, -2) != 0; lua_pop(L, 1)) ++count;
    // The count rules out extra keys and the loop below rules out absent ones; together they show
    // that the table holds exactly these names.
    EXPECT_EQ(count, static_cast<int>(entries.size()));
    for (const std::string& name : names) {
        lua_getfield(L, -1, name.c_str());
        EXPECT_TRUE(lua_iscfunction(L, -1)) << name;
        lua_pop(L, 1);
    }
    lua_close(L);

    for (int i = 0; i < kHgeTableSize; ++i) {
        if (registered.count(kIndex[i]) != 0) {
            // A function that has joined the table while still listed as missing is printed as a
            // reminder and does not fail the test.
            if (kNotYetRegistered.count(kIndex[i]) != 0) {
                std::cout << "registered now, drop it from kNotYetRegistered: " << i << " " << kIndex[i] << "\n";
            }
            continue;
        }
        std::cout << "not yet registered: " << i << " " << kIndex[i] << "\n";
        // A set counts 0 or 1, so an unregistered function passes if it is listed in
        // kNotYetRegistered and fails otherwise.
        EXPECT_EQ(kNotYetRegistered.count(kIndex[i]), 1u) << "index " << i << " " << kIndex[i] << " is missing";
    }
}

// Has the signature of a native Lua function and returns no results. The entries below need a
// function to be made from, while their checks concern index and name.
int Nothing(lua_State*) { return 0; }

// An area's own mistakes do not compile: an index out of the table, an index
// that is not its name's, an index taken twice.
constexpr HgeEntry kOutOfTable[] = {{125, HgeFunction::Of<Nothing>("fade")}};
// Index 30 lies within the table but belongs to 'pop_prev_screen_id'; 'fade' is at 29.
constexpr HgeEntry kNotItsName[] = {{30, HgeFunction::Of<Nothing>("fade")}};
// Each entry is right by itself, so what makes this array invalid is the repeated index.
constexpr HgeEntry kTwice[] = {{29, HgeFunction::Of<Nothing>("fade")}, {29, HgeFunction::Of<Nothing>("fade")}};
// Index 29 comes before 0, so this also shows that an area may list its entries in any order.
constexpr HgeEntry kGood[] = {{29, HgeFunction::Of<Nothing>("fade")}, {0, HgeFunction::Of<Nothing>(kHgeNames[0])}};
static_assert(!HgeEntriesValid(kOutOfTable) && !HgeEntriesValid(kNotItsName) && !HgeEntriesValid(kTwice));
static_assert(HgeEntriesValid(kGood));

// Across areas the merge finds them when the table is first used.
TEST(HgeTable, MergeFailsOnAnIndexTakenTwiceOrAWrongName) {
    // Valid alone, like kGood; the clash over index 29 appears when the two are merged.
    constexpr HgeEntry kFade[] = {{29, HgeFunction::Of<Nothing>("fade")}};
    // An area is passed as a pointer to its entries and their number, here 2.
    const auto merged = hge_merge_areas({{kGood, 2}});
    EXPECT_STREQ(merged[29]->Name(), "fade");
    // An index that no area fills stays null in the merged table.
    EXPECT_EQ(merged[30], nullptr);
    ExpectFailure([&] { hge_merge_areas({{kGood, 2}, {kFade, 1}}); },
                  "hge table: index 29 taken twice, by 'fade' and 'fade'.", "lua_support");
    ExpectFailure([&] { hge_merge_areas({{kNotItsName, 1}}); }, "hge table: 'fade' is not the function of index 30.",
                  "lua_support");
    // The last index is 124, so 125 is one past the end. The merge reports it in the same words as
    // a wrong name.
    ExpectFailure([&] { hge_merge_areas({{kOutOfTable, 1}}); }, "hge table: 'fade' is not the function of index 125.",
                  "lua_support");
}

}  // namespace
