// The native functions of the table "hge", by area. Each follows the
// argument rules of args.h, reports a failure by throwing crush_exception
// and runs under the guard only: the table in hge_table.cpp is the one
// place that lists them.
#pragma once

#include <lua.hpp>

namespace hge_api {

// Screens, the screen history and dialogs: screen_functions.cpp.
int fade(lua_State* L);
// The declarations are grouped by area, not by table position: a function's place comes from the
// index in its HgeEntry, here 30, so reordering these lines changes nothing for the scripts.
int pop_prev_screen_id(lua_State* L);
int get_prev_screen_id(lua_State* L);
int push_prev_screen_id(lua_State* L);
int get_current_screen_id(lua_State* L);
// Like each function here, this one has the lua_CFunction signature: the returned int tells Lua
// how many values on top of the stack are the results for the script.
int get_screen_data_by_id(lua_State* L);
int dialog_queue_state(lua_State* L);
int delete_screen_by_id(lua_State* L);
int set_screen_by_id(lua_State* L);
int leave_current_screen(lua_State* L);
int save_gui(lua_State* L);
// Index 41, while index 40 between save_gui and this one belongs to screenshot, which is declared
// with the system functions.
int set_screen_back(lua_State* L);
int set_screen_inter_index(lua_State* L);
int screen_call_on_user_click(lua_State* L);
int dialog_get_state(lua_State* L);
int is_any_dialog_on_screen(lua_State* L);
// Index 119, far from the other dialog functions at 35, 98 and 99, so an index cannot be worked
// out from the neighbours here.
int debug_print_visible_dialogs(lua_State* L);
int load_screen(lua_State* L);
int is_loaded_screen(lua_State* L);
int sync_screen(lua_State* L);
int delete_current_episode_screens(lua_State* L);

// The location and the inventory panel: location_functions.cpp.
int test_if_user_can_found_any_item_on_current_location(lua_State* L);
// Index 106, followed by load_interactive_items at 107, although the first function of this area
// has index 0.
int load_interactive_items_common(lua_State* L);
int load_interactive_items(lua_State* L);

// Controls: control_functions.cpp.
int control_set_focus(lua_State* L);
int control_set_position(lua_State* L);
int control_get_position(lua_State* L);
int control_get_rect(lua_State* L);
int control_set_rect(lua_State* L);
// The spelling is part of the script interface: HGE_FUNCTION turns the identifier into the script
// name, which has to equal kHgeNames[67] letter for letter.
int control_ge_set_scale(lua_State* L);
int control_set_visible(lua_State* L);
int control_get_visible(lua_State* L);
int control_get_color(lua_State* L);
int control_set_color(lua_State* L);
int control_set_hide(lua_State* L);
int control_get_hide(lua_State* L);
int control_get_param(lua_State* L);
int control_set_param(lua_State* L);
int button_set_state(lua_State* L);
int button_get_state(lua_State* L);
int button_set_text(lua_State* L);
int image_get_sprite(lua_State* L);
int image_set_sprite(lua_State* L);
int image_set_blink(lua_State* L);
int image_start_scroll(lua_State* L);
int label_get_string(lua_State* L);
int label_set_string(lua_State* L);
int label_get_state(lua_State* L);
int label_start_typing(lua_State* L);
int label_set_font(lua_State* L);
int label_set_align(lua_State* L);
int input_get_string(lua_State* L);
int input_set_string(lua_State* L);
int check_get_value(lua_State* L);
int check_set_value(lua_State* L);
int slider_get_value(lua_State* L);
int slider_set_value(lua_State* L);
int progress_get_value(lua_State* L);
int progress_set_value(lua_State* L);
int number_set_value(lua_State* L);
// Index 100, after the two dialog functions at 98 and 99 that separate it from number_set_value at
// 97.
int video_play(lua_State* L);
int video_stop(lua_State* L);

// Audio, the cursor, resources and particles: media_functions.cpp.
int set_music_volume(lua_State* L);
int get_music_volume(lua_State* L);
int set_sound_volume(lua_State* L);
int get_sound_volume(lua_State* L);
int set_stream_volume(lua_State* L);
int get_stream_volume(lua_State* L);
// Spelled as in kHgeNames[19]. Changing the identifier alone makes the entry's name differ from
// the table's and the check of the entries fail.
int set_charecters_volume(lua_State* L);
int cursor_hide(lua_State* L);
int cursor_add(lua_State* L);
int cursor_select(lua_State* L);
int cursor_show_system(lua_State* L);
int cursor_disable_buttons(lua_State* L);
int load_res_group(lua_State* L);
int free_res_group(lua_State* L);
int music_play(lua_State* L);
int music_get_name(lua_State* L);
int music_stop(lua_State* L);
int music_fade_out(lua_State* L);
int ambient_load(lua_State* L);
int ambient_play(lua_State* L);
int ambient_unload(lua_State* L);
int effect_play(lua_State* L);
int effect_play_get_length(lua_State* L);
int effect_play_replic(lua_State* L);
int effect_fadeout_replic(lua_State* L);
int effect_stop_replic(lua_State* L);
int sprite_get_rect(lua_State* L);
int fire_particles(lua_State* L);
int fire_particles_magic(lua_State* L);
int fire_particles_for_control(lua_State* L);
int switch_resources(lua_State* L);

// System, settings, files, the schedule, events, trophies and the log:
// system_functions.cpp.
int system_launch(lua_State* L);
int set_title(lua_State* L);
int get_title(lua_State* L);
int get_fps(lua_State* L);
int set_fullscreen(lua_State* L);
int is_fullscreen(lua_State* L);
// The namespace keeps this apart from the C library's log. An entry made with HGE_FUNCTION needs
// the bare name in scope: written as hge_api::log, the macro would produce the script name
// "hge_api::log", which does not match kHgeNames[25].
int log(lua_State* L);
int fire_event(lua_State* L);
int add_event_listener(lua_State* L);
int remove_event_listener(lua_State* L);
int screenshot(lua_State* L);
int ini_get_string(lua_State* L);
int ini_set_string(lua_State* L);
int get_path_to_user_data(lua_State* L);
int close_window(lua_State* L);
int set_developer_mode(lua_State* L);
int schedule(lua_State* L);
int cancel(lua_State* L);
int cancel_all(lua_State* L);
int crypt_file(lua_State* L);
int mouse_is_left_hand(lua_State* L);
int get_full_screen_size(lua_State* L);
int get_user_local_info(lua_State* L);
int get_key_state(lua_State* L);
int get_build_settings(lua_State* L);
// Holds the last index, 124. A function added behind it needs a declaration, a name at the end of
// kHgeNames, kHgeTableSize raised to 126 and an HgeEntry with index 125 in its area.
int enum_files(lua_State* L);

}  // namespace hge_api
