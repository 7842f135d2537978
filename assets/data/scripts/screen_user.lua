-- The player's profile: the name, the volumes, a greeting that types
-- itself out, the progress so far, and a way on to the market, and back.
-- Everything the controls report is written to the log ("user ...").
dofile("assets/data/scripts/menu_common.lua")
dofile("assets/data/scripts/trophies.lua")

g_menu_button_actions.user_to_market = function() MenuCall("fade", "g_market_screen", true) end
g_menu_button_actions.user_back = MenuBack
g_menu_button_actions.user_send_trophies = UserSendTrophies

-- A menu button with a hint beside it that shows when the mouse rests on
-- it (a child's rectangle is taken from its parent's corner).
local function HintedButton(id, x, y, text, from, hint)
	local button = MenuButton(id, x, y, text, from)
	button.controls = {
		{ kind = "hint", id = id .. "_hint", rect = { 250, 8, 200, 40 }, back_sprite = "menu_hint_back",
		  controls = { { kind = "label", id = id .. "_hint_text", rect = { 10, 8, 180, 24 },
		                 font = "system_font", text = hint } } },
	}
	return button
end

-- The volumes live in the settings, 0 to 100.
local function SetVolume(key, value)
	hge.ini_set_string("SOUND", key, tostring(value))
end

-- Each key typed in the name field: digits are not kept in a name.
function UserNameKey(name, text, key)
	local kept = string.gsub(text, "%d", "")
	hge.log("user name", name, text, key, kept)
	return kept
end

-- The password field: only how long it is goes to the log, never the text.
function UserSecretKey(name, text, key)
	hge.log("user secret", name, #text)
	return text
end

function UserMusicMoved(value)
	hge.log("user music move", string.format("%.2f", value))
end

function UserMusicReleased(value)
	local volume = math.floor(value * 100 + 0.5)
	SetVolume("music_volume", volume)
	hge.log("user music volume", hge.ini_get_string("SOUND", "music_volume"))
end

function UserSoundClicked(value)
	SetVolume("sound_volume", value and 100 or 0)
	hge.log("user sound", tostring(value), hge.ini_get_string("SOUND", "sound_volume"))
end

function UserGreetingTyped(name)
	hge.log("user typed", name, hge.label_get_string(name), hge.label_get_state(name))
end

function UserProgressFull(name, value)
	hge.log("user progress full", name, value)
end

-- Entering the screen: the greeting types itself out, the bar and the
-- counter run to the player's progress, and a probe reports the controls
-- whenever they have changed.
function UserScreenEntered()
	MenuScreenEntered()
	hge.label_start_typing("user_greeting", "Welcome, traveller", 200, 20, "UserGreetingTyped")
	hge.progress_set_value("user_progress", 0, false)
	hge.progress_set_value("user_progress", 1, true)
	hge.number_set_value("user_coins", 0, true)
	hge.number_set_value("user_coins", 250)
	hge.schedule(100, "UserProbe")
end

local g_last_probe = ""

function UserProbe()
	if hge.get_current_screen_id() ~= "g_user_screen" then return end
	local state = table.concat({ hge.label_get_state("user_greeting"),
		string.format("%.1f", hge.progress_get_value("user_progress")),
		tostring(hge.control_get_visible("user_to_market_hint")), hge.input_get_string("user_name") }, " ")
	if state ~= g_last_probe then hge.log("user probe", state) end
	g_last_probe = state
	hge.schedule(100, "UserProbe")
end

g_user_screen = {
	on_fade_in = "UserScreenEntered",
	on_fade_out = "MenuScreenLeft",
	background = { sprite = "menu_back_user" },
	controls = {
		{ kind = "image", id = "user_star", rect = { 680, 140, 32, 32 }, sprite = "menu_star" },
		{ kind = "label", id = "user_greeting", rect = { 40, 90, 500, 30 }, font = "title_font", text = "" },
		{ kind = "input", id = "user_name", rect = { 362, 150, 300, 36 }, back_sprite = "menu_input_back",
		  focus_sprite = "menu_input_focus", font = "system_font", size_max = 16, value = "",
		  on_key_click = "UserNameKey", on_key_click_snd = "menu_hover" },
		{ kind = "input", id = "user_secret", rect = { 362, 200, 300, 36 }, back_sprite = "menu_input_back",
		  focus_sprite = "menu_input_focus", font = "system_font", size_max = 8, is_password = true,
		  on_key_click = "UserSecretKey" },
		{ kind = "slider", id = "user_music", rect = { 362, 260, 256, 16 }, back_sprite = "menu_slider_back",
		  curret_sprite = "menu_slider_knob", on_move = "UserMusicMoved", on_release = "UserMusicReleased" },
		{ kind = "check", id = "user_sound", rect = { 362, 300, 28, 28 }, back_sprite = "menu_check_back",
		  pin_sprite = "menu_check_pin", on_click = "UserSoundClicked" },
		{ kind = "progress", id = "user_progress", rect = { 362, 350, 256, 20 }, back_sprite = "menu_progress_back",
		  middle_sprite = "menu_progress_fill", time_to_fill = 2000, got_max_call_back = "UserProgressFull" },
		{ kind = "number", id = "user_coins", rect = { 362, 390, 100, 30 }, font = "title_font", max_time = 1500 },
		MenuButton("user_send_trophies", 392, 450, "Send trophies", { 392, 768 }),
		{ kind = "label", id = "user_trophy_result", rect = { 650, 466, 360, 30 }, font = "system_font", text = "" },
		HintedButton("user_to_market", 392, 540, "Market", { 392, 768 }, "Buy and sell"),
		HintedButton("user_back", 392, 620, "Back", { 392, 768 }, "To the main menu"),
	},
}
