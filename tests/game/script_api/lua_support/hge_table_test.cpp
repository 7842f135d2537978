// The table "hge" against the golden order of its functions.
#include "expect_failure.h"
#include "script_api/lua_support/hge_table.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Every function of the table, in table order (index from 0): the indexes
// that the area files give are checked against this list, which the
// console's completions and the guide's list of the functions follow.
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

// Only HgeFunction::Of<F> makes an entry, so every registered function runs
// under the guard: a bare native function is no entry.
static_assert(!std::is_constructible_v<HgeFunction, int, const char*, lua_CFunction>);
// The assertion above shuts out construction from an index, a name and a bare pointer; this one
// shuts out the implicit conversion of a pointer alone, so an unguarded function can't slip in
// where an HgeFunction is expected.
static_assert(!std::is_convertible_v<lua_CFunction, HgeFunction>);

// Checks the order twice on the C++ side, as names alone and as index and name pairs, and then the
// contents of the Lua table, whose traversal has no order to check.
TEST(HgeTable, HoldsEveryFunctionInTheGoldenOrder) {
    const std::vector<std::string> golden(std::begin(kIndex), std::end(kIndex));
    EXPECT_EQ(hge_function_names(), golden);
    const std::vector<std::pair<int, std::string>> entries = hge_table_entries();
    // A fatal check, because the loop runs to the size of entries and indexes golden with it: a
    // longer table would read past the end of the list.
    ASSERT_EQ(entries.size(), golden.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Stored index and position must agree, so the entries come sorted from 0 without a gap.
        EXPECT_EQ(entries[i].first, static_cast<int>(i));
        EXPECT_EQ(entries[i].second, golden[i]);
    }

    // The global table holds them all, each as a native function, and no more.
    lua_State* L = luaL_newstate();
    // Registration sets the global and must leave the Lua stack as it found it, here empty.
    hge_register(L);
    EXPECT_EQ(lua_gettop(L), 0);
    lua_getglobal(L, "hge");
    int count = 0;
    // lua_next takes the key from the top and pushes the next key and its value; popping one drops
    // the value and keeps the key for the next step. At the end it pushes nothing, so the table is
    // on top again for the lookups below.
    for (lua_pushnil(L); lua_next(L, -2) != 0; lua_pop(L, 1)) ++count;
    // An equal count, together with the lookup of each golden name below, proves that the table
    // has no extra key.
    EXPECT_EQ(count, static_cast<int>(golden.size()));
    for (const std::string& name : golden) {
        lua_getfield(L, -1, name.c_str());
        // A name missing from the table gives nil, which fails here with the name in the message.
        EXPECT_TRUE(lua_iscfunction(L, -1)) << name;
        lua_pop(L, 1);
    }
    lua_close(L);
}

// Stands in for a real function where only index and name matter; it has the signature that
// HgeFunction::Of takes as its template argument.
int Nothing(lua_State*) { return 0; }

// The merge places the areas' functions at their indexes, whichever area
// lists them, and fails on an index or a name it cannot place once.
TEST(HgeTable, MergePlacesEachFunctionAtItsIndexAndFailsOnAnIndexNotGivenOnce) {
    // Listed with index 1 before index 0, so a merge that merely joined the lists would give b, a,
    // c and fail below.
    constexpr HgeFunction kFirst[] = {HgeFunction::Of<Nothing>(1, "b"), HgeFunction::Of<Nothing>(0, "a")};
    constexpr HgeFunction kSecond[] = {HgeFunction::Of<Nothing>(2, "c")};
    const auto merged = hge_merge_areas(3, {{kFirst, 2}, {kSecond, 1}});
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_STREQ(merged[0]->Name(), "a");
    EXPECT_STREQ(merged[1]->Name(), "b");
    EXPECT_STREQ(merged[2]->Name(), "c");

    // Used with a count of 4, where index 3 is free and in range, so the repeated name is the one
    // thing wrong.
    constexpr HgeFunction kNameAgain[] = {HgeFunction::Of<Nothing>(3, "c")};
    constexpr HgeFunction kIndexAgain[] = {HgeFunction::Of<Nothing>(2, "d")};
    // Index 3 equals the count of 3 and is thus the first one outside; the valid ones are 0 to 2.
    constexpr HgeFunction kPastTheEnd[] = {HgeFunction::Of<Nothing>(3, "d")};
    constexpr HgeFunction kNegative[] = {HgeFunction::Of<Nothing>(-1, "d")};
    struct Case {
        // How many places the merged table has; the indexes 0 to count - 1 must each be given
        // once.
        std::size_t count;
        std::vector<HgeArea> areas;
        const char* message;
    };
    // Each row adds its fault to lists that merge well. In the first, 'c' repeats both name and
    // index, and the name is what gets reported. The last two leave holes: kFirst alone fills 0
    // and 1 of 3, so index 2 is named; three functions in 5 places leave 3 and 4, named together
    // in the plural.
    const Case cases[] = {
        {3, {{kFirst, 2}, {kSecond, 1}, {kSecond, 1}}, "hge table: 'c' is provided twice."},
        {4, {{kFirst, 2}, {kSecond, 1}, {kNameAgain, 1}}, "hge table: 'c' is provided twice."},
        {3, {{kFirst, 2}, {kSecond, 1}, {kIndexAgain, 1}}, "hge table: 'c' and 'd' both have index 2."},
        {3, {{kFirst, 2}, {kSecond, 1}, {kPastTheEnd, 1}}, "hge table: 'd' has index 3, outside 0 to 2."},
        {3, {{kFirst, 2}, {kSecond, 1}, {kNegative, 1}}, "hge table: 'd' has index -1, outside 0 to 2."},
        {3, {{kFirst, 2}}, "hge table: no function has index 2."},
        {5, {{kFirst, 2}, {kSecond, 1}}, "hge table: no function has indexes 3, 4."},
    };
    for (const Case& c : cases) {
        // The merge runs inside a lambda so that ExpectFailure makes the call itself and can watch
        // it fail.
        ExpectFailure([&] { hge_merge_areas(c.count, c.areas); }, c.message, "script_api/lua_support");
    }
}

}  // namespace
