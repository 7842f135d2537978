// The names of the table "hge" by index: the one order of the table, which
// the developer console's completions follow.
#pragma once

// Valid indices run from 0 to 124. The size is given by hand and must grow with the list below:
// one name too many does not compile, but one too few leaves a null pointer in the last place,
// which the name comparisons would then read.
inline constexpr int kHgeTableSize = 125;

// A name's position is the index its HgeEntry must carry: "log" stands at 25, so its entry has
// index 25. Inserting or removing a name in the middle shifts every later one, and the entries
// behind it then fail HgeEntriesValid or hge_merge_areas until their indices are changed too.
// Appending at the end leaves the existing indices alone. A name may stand here without a
// registered function; its slot in the merged table stays null and is skipped when the table is
// registered or listed.
inline constexpr const char* kHgeNames[kHgeTableSize] = {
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
