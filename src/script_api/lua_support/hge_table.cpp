#include "script_api/lua_support/hge_table.h"

#include "crush.h"

#include <map>

namespace {

// The order of the table "hge": the index of each function, which scripts
// rely on. A new function goes at the end; its area file lists it.
const std::vector<std::string>& Order() {
    static const std::vector<std::string> order = {
        "test_if_user_can_found_any_item_on_current_location", "set_time_out_for_server", "hall_of_fame_data_clear",
        "hall_of_fame_data_init_login", "hall_of_fame_data_add_trophy", "async_send_data_to_server",
        "is_server_respond", "system_launch", "set_title", "get_title", "get_fps", "set_fullscreen", "is_fullscreen",
        "set_music_volume", "get_music_volume", "set_sound_volume", "get_sound_volume", "set_stream_volume",
        "get_stream_volume", "set_charecters_volume", "cursor_hide", "cursor_add", "cursor_select",
        "cursor_show_system", "cursor_disable_buttons", "log", "fire_event", "add_event_listener",
        "remove_event_listener", "fade", "pop_prev_screen_id", "get_prev_screen_id", "push_prev_screen_id",
        "get_current_screen_id", "get_screen_data_by_id", "dialog_queue_state", "delete_screen_by_id",
        "set_screen_by_id", "leave_current_screen", "save_gui", "screenshot", "set_screen_back",
        "set_screen_inter_index", "screen_call_on_user_click", "load_res_group", "free_res_group", "music_play",
        "music_get_name", "music_stop", "music_fade_out", "ambient_load", "ambient_play", "ambient_unload",
        "effect_play", "effect_play_get_length", "effect_play_replic", "effect_fadeout_replic", "effect_stop_replic",
        "ini_get_string", "ini_set_string", "get_path_to_user_data", "sprite_get_rect", "control_set_focus",
        "control_set_position", "control_get_position", "control_get_rect", "control_set_rect", "control_ge_set_scale",
        "control_set_visible", "control_get_visible", "control_get_color", "control_set_color", "control_set_hide",
        "control_get_hide", "control_get_param", "control_set_param", "button_set_state", "button_get_state",
        "button_set_text", "image_get_sprite", "image_set_sprite", "image_set_blink", "image_start_scroll",
        "label_get_string", "label_set_string", "label_get_state", "label_start_typing", "label_set_font",
        "label_set_align", "input_get_string", "input_set_string", "check_get_value", "check_set_value",
        "slider_get_value", "slider_set_value", "progress_get_value", "progress_set_value", "number_set_value",
        "dialog_get_state", "is_any_dialog_on_screen", "video_play", "video_stop", "load_screen", "is_loaded_screen",
        "sync_screen", "delete_current_episode_screens", "load_interactive_items_common", "load_interactive_items",
        "fire_particles", "fire_particles_magic", "fire_particles_for_control", "close_window", "switch_resources",
        "set_developer_mode", "schedule", "cancel", "cancel_all", "crypt_file", "mouse_is_left_hand",
        "debug_print_visible_dialogs", "get_full_screen_size", "get_user_local_info", "get_key_state",
        "get_build_settings", "enum_files",
    };
    return order;
}

}  // namespace

std::vector<const HgeFunction*> hge_merge_areas(const std::vector<std::string>& order,
                                                const std::vector<HgeArea>& areas) {
    std::map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (!index.emplace(order[i], i).second) CRUSH("hge table: '" + order[i] + "' comes twice in the order.");
    }
    std::vector<const HgeFunction*> merged(order.size(), nullptr);
    for (const HgeArea& area : areas) {
        for (std::size_t i = 0; i < area.count; ++i) {
            const HgeFunction& function = area.entries[i];
            const std::string name = function.Name();
            const auto found = index.find(name);
            if (found == index.end()) CRUSH("hge table: '" + name + "' is not in the table's order.");
            if (merged[found->second] != nullptr) CRUSH("hge table: '" + name + "' is provided twice.");
            merged[found->second] = &function;
        }
    }
    std::string missing;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (merged[i] == nullptr) missing += (missing.empty() ? "'" : ", '") + order[i] + "'";
    }
    if (!missing.empty()) CRUSH("hge table: no area provides " + missing + ".");
    return merged;
}

namespace {

// The areas merged once, at the first use of the table (the Lua state's
// start).
const std::vector<const HgeFunction*>& Slots() {
    static const std::vector<const HgeFunction*> slots =
        hge_merge_areas(Order(), {hge_screen_area(), hge_control_area(), hge_media_area(), hge_system_area(),
                                  hge_trophy_area(), hge_location_area()});
    return slots;
}

}  // namespace

std::vector<std::pair<int, std::string>> hge_table_entries() {
    std::vector<std::pair<int, std::string>> entries;
    const std::vector<const HgeFunction*>& slots = Slots();
    for (std::size_t index = 0; index < slots.size(); ++index) {
        entries.emplace_back(static_cast<int>(index), slots[index]->Name());
    }
    return entries;
}

void hge_register(lua_State* L) {
    std::vector<luaL_Reg> entries;
    entries.reserve(Slots().size() + 1);
    for (const HgeFunction* f : Slots()) entries.push_back({f->Name(), f->Function()});
    entries.push_back({nullptr, nullptr});
    luaL_register(L, "hge", entries.data());
    lua_pop(L, 1);
}

std::vector<std::string> hge_function_names() {
    std::vector<std::string> names;
    for (const HgeFunction* f : Slots()) names.push_back(f->Name());
    return names;
}

std::vector<std::string> lua_api_names_containing(const std::string& text) {
    std::vector<std::string> names;
    for (const std::string& entry : hge_function_names()) {
        std::string name = "hge." + entry;
        if (name.find(text) != std::string::npos) names.push_back(name);
    }
    return names;
}
