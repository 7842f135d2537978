#include "lua_support/hge_table.h"

#include "lua_support/hge_functions.h"

#include <initializer_list>

namespace {

// Every function of the table "hge", in table order: the developer console
// lists its completions in this order. Entries are written with
// HGE_FUNCTION(name) and come from the four areas of hge_functions.h; the
// comments give each run's index in the table, so that a function joins the
// list at its own place.
constexpr std::initializer_list<HgeFunction> kHgeTable = {
    // 7 to 12
    HGE_FUNCTION(system_launch),
    HGE_FUNCTION(set_title),
    HGE_FUNCTION(get_title),
    HGE_FUNCTION(get_fps),
    HGE_FUNCTION(set_fullscreen),
    HGE_FUNCTION(is_fullscreen),
    // 13 to 24
    HGE_FUNCTION(set_music_volume),
    HGE_FUNCTION(get_music_volume),
    HGE_FUNCTION(set_sound_volume),
    HGE_FUNCTION(get_sound_volume),
    HGE_FUNCTION(set_stream_volume),
    HGE_FUNCTION(get_stream_volume),
    HGE_FUNCTION(set_charecters_volume),
    HGE_FUNCTION(cursor_hide),
    HGE_FUNCTION(cursor_add),
    HGE_FUNCTION(cursor_select),
    HGE_FUNCTION(cursor_show_system),
    HGE_FUNCTION(cursor_disable_buttons),
    // 25 to 28
    HGE_FUNCTION(log),
    HGE_FUNCTION(fire_event),
    HGE_FUNCTION(add_event_listener),
    HGE_FUNCTION(remove_event_listener),
    // 29 to 39
    HGE_FUNCTION(fade),
    HGE_FUNCTION(pop_prev_screen_id),
    HGE_FUNCTION(get_prev_screen_id),
    HGE_FUNCTION(push_prev_screen_id),
    HGE_FUNCTION(get_current_screen_id),
    HGE_FUNCTION(get_screen_data_by_id),
    HGE_FUNCTION(dialog_queue_state),
    HGE_FUNCTION(delete_screen_by_id),
    HGE_FUNCTION(set_screen_by_id),
    HGE_FUNCTION(leave_current_screen),
    HGE_FUNCTION(save_gui),
    // 40
    HGE_FUNCTION(screenshot),
    // 41 to 43
    HGE_FUNCTION(set_screen_back),
    HGE_FUNCTION(set_screen_inter_index),
    HGE_FUNCTION(screen_call_on_user_click),
    // 44 to 57
    HGE_FUNCTION(load_res_group),
    HGE_FUNCTION(free_res_group),
    HGE_FUNCTION(music_play),
    HGE_FUNCTION(music_get_name),
    HGE_FUNCTION(music_stop),
    HGE_FUNCTION(music_fade_out),
    HGE_FUNCTION(ambient_load),
    HGE_FUNCTION(ambient_play),
    HGE_FUNCTION(ambient_unload),
    HGE_FUNCTION(effect_play),
    HGE_FUNCTION(effect_play_get_length),
    HGE_FUNCTION(effect_play_replic),
    HGE_FUNCTION(effect_fadeout_replic),
    HGE_FUNCTION(effect_stop_replic),
    // 58 to 60
    HGE_FUNCTION(ini_get_string),
    HGE_FUNCTION(ini_set_string),
    HGE_FUNCTION(get_path_to_user_data),
    // 61
    HGE_FUNCTION(sprite_get_rect),
    // 62 to 82
    HGE_FUNCTION(control_set_focus),
    HGE_FUNCTION(control_set_position),
    HGE_FUNCTION(control_get_position),
    HGE_FUNCTION(control_get_rect),
    HGE_FUNCTION(control_set_rect),
    HGE_FUNCTION(control_ge_set_scale),
    HGE_FUNCTION(control_set_visible),
    HGE_FUNCTION(control_get_visible),
    HGE_FUNCTION(control_get_color),
    HGE_FUNCTION(control_set_color),
    HGE_FUNCTION(control_set_hide),
    HGE_FUNCTION(control_get_hide),
    HGE_FUNCTION(control_get_param),
    HGE_FUNCTION(control_set_param),
    HGE_FUNCTION(button_set_state),
    HGE_FUNCTION(button_get_state),
    HGE_FUNCTION(button_set_text),
    HGE_FUNCTION(image_get_sprite),
    HGE_FUNCTION(image_set_sprite),
    HGE_FUNCTION(image_set_blink),
    HGE_FUNCTION(image_start_scroll),
    // 83 to 97
    HGE_FUNCTION(label_get_string),
    HGE_FUNCTION(label_set_string),
    HGE_FUNCTION(label_get_state),
    HGE_FUNCTION(label_start_typing),
    HGE_FUNCTION(label_set_font),
    HGE_FUNCTION(label_set_align),
    HGE_FUNCTION(input_get_string),
    HGE_FUNCTION(input_set_string),
    HGE_FUNCTION(check_get_value),
    HGE_FUNCTION(check_set_value),
    HGE_FUNCTION(slider_get_value),
    HGE_FUNCTION(slider_set_value),
    HGE_FUNCTION(progress_get_value),
    HGE_FUNCTION(progress_set_value),
    HGE_FUNCTION(number_set_value),
    // 98 and 99
    HGE_FUNCTION(dialog_get_state),
    HGE_FUNCTION(is_any_dialog_on_screen),
    // 100 and 101
    HGE_FUNCTION(video_play),
    HGE_FUNCTION(video_stop),
    // 102 to 105
    HGE_FUNCTION(load_screen),
    HGE_FUNCTION(is_loaded_screen),
    HGE_FUNCTION(sync_screen),
    HGE_FUNCTION(delete_current_episode_screens),
    // 108 to 110
    HGE_FUNCTION(fire_particles),
    HGE_FUNCTION(fire_particles_magic),
    HGE_FUNCTION(fire_particles_for_control),
    // 111
    HGE_FUNCTION(close_window),
    // 112
    HGE_FUNCTION(switch_resources),
    // 113 to 118
    HGE_FUNCTION(set_developer_mode),
    HGE_FUNCTION(schedule),
    HGE_FUNCTION(cancel),
    HGE_FUNCTION(cancel_all),
    HGE_FUNCTION(crypt_file),
    HGE_FUNCTION(mouse_is_left_hand),
    // 119
    HGE_FUNCTION(debug_print_visible_dialogs),
    // 120 to 124
    HGE_FUNCTION(get_full_screen_size),
    HGE_FUNCTION(get_user_local_info),
    HGE_FUNCTION(get_key_state),
    HGE_FUNCTION(get_build_settings),
    HGE_FUNCTION(enum_files),
};

}  // namespace

void hge_register(lua_State* L) {
    std::vector<luaL_Reg> entries;
    entries.reserve(kHgeTable.size() + 1);
    for (const HgeFunction& f : kHgeTable) entries.push_back({f.Name(), f.Function()});
    entries.push_back({nullptr, nullptr});
    luaL_register(L, "hge", entries.data());
    lua_pop(L, 1);
}

std::vector<std::string> hge_function_names() {
    std::vector<std::string> names;
    for (const HgeFunction& f : kHgeTable) names.push_back(f.Name());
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
