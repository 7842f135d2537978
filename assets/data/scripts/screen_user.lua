-- The player's profile: a greeting that types itself out, the name and the
-- password (for sending trophies), the music and effects volumes, the
-- choice of pointer, the progress and the money so far, sending the
-- trophies, and the ways on to the market and back. The name is kept in the
-- player's save, the volumes and the pointer in the player's settings, so
-- all of them come back at the next start. What the controls report is
-- written to the log ("user ...").
dofile("assets/data/scripts/menu_common.lua")
dofile("assets/data/scripts/trophies.lua")

g_menu_button_actions.user_to_market = function() MenuCall("fade", "g_market_screen", true) end
g_menu_button_actions.user_back = MenuBack
g_menu_button_actions.user_send_trophies = UserSendTrophies
g_menu_escape.g_user_screen = MenuBack

-- A menu button with a hint above it.
local function HintedButton(id, x, y, text, from, hint)
	local button = MenuButton(id, x, y, text, from)
	button.controls = { MenuHint(id .. "_hint", 10, -52, 220, hint) }
	return button
end

-- The volumes, 0 to 100. The menus' music is an Ogg stream, which plays at
-- the stream volume, so the Music slider sets that and the tracker-music
-- volume with it; the stream and effect volumes are the settings that the
-- game reads at its start.
local function SetMusicVolume(volume)
	hge.set_stream_volume(volume)
	hge.set_music_volume(volume)
end

local VOLUMES = {
	music = { get = hge.get_stream_volume, set = SetMusicVolume, key = "stream_volume" },
	effects = { get = hge.get_sound_volume, set = hge.set_sound_volume, key = "effect_volume" },
}

local function Percent(value) return math.floor(value * 100 + 0.5) end

local function ShowVolume(which, volume)
	hge.label_set_string("user_" .. which .. "_value", tostring(volume))
end

local function MoveVolume(which, value)
	local volume = Percent(value)
	VOLUMES[which].set(volume)
	ShowVolume(which, volume)
end

local function KeepVolume(which, value)
	MoveVolume(which, value)
	local volume = Percent(value)
	hge.ini_set_string("settings", VOLUMES[which].key, tostring(volume))
	hge.log("user " .. which .. " volume", hge.ini_get_string("settings", VOLUMES[which].key))
end

function UserMusicMoved(value) MoveVolume("music", value) end
function UserEffectsMoved(value) MoveVolume("effects", value) end

function UserMusicReleased(value)
	KeepVolume("music", value)
	-- The theme starts again at the new volume, which effects that lower
	-- the music for a moment then come back to.
	hge.music_play(MENU_MUSIC)
end

function UserEffectsReleased(value)
	KeepVolume("effects", value)
	hge.effect_play("menu_hover")   -- a sample at the new volume
end

-- Each key typed in the name field: digits are not kept in a name. The name
-- goes into the save at once.
function UserNameKey(name, text, key)
	local kept = string.gsub(text, "%d", "")
	g_user_data.name = kept
	hge.log("user name", name, text, key, kept)
	return kept
end

-- The password field: only how long it is goes to the log, never the text.
function UserSecretKey(name, text, key)
	hge.log("user secret", name, #text)
	return text
end

function UserPointerClicked(value)
	hge.ini_set_string("settings", "use_system_cursor", tostring(value))
	MenuPointerStart()
	hge.log("user pointer", tostring(value))
end

function UserGreetingTyped(name)
	hge.log("user typed", name, hge.label_get_string(name), hge.label_get_state(name))
end

function UserProgressFull(name, value)
	hge.log("user progress full", name, value)
end

-- The goods of the market that the player owns, of all there are.
USER_GOODS = { "lantern" }
-- The episodes of the game, each by its mark in the save once it is complete.
USER_EPISODES = { "episode_1_complete" }

local function Owned(marks)
	local owned = 0
	for _, mark in ipairs(marks) do
		if g_user_data[mark] then owned = owned + 1 end
	end
	return owned
end

-- The progress: the episodes completed and the goods owned, of all there
-- are; its line says where the player stands in each.
function UserProgress()
	local done, all = Owned(USER_EPISODES) + Owned(USER_GOODS), #USER_EPISODES + #USER_GOODS
	local house = g_user_data.episode_1_complete and "House searched" or "House to search"
	local lantern = g_user_data.lantern and "lantern owned" or "lantern for sale"
	return done / all, house .. "; " .. lantern .. "."
end

-- Entering the screen: the controls show what is kept, the greeting types
-- itself out, the bar and the counter run to the player's progress and
-- money. One line of the log tells what the screen found.
function UserScreenEntered()
	MenuScreenEntered()
	MenuMediaStart()
	MenuPutHintsAway("g_user_screen", { "user_to_market_hint", "user_back_hint" })
	local name = g_user_data.name or ""
	hge.input_set_string("user_name", name)
	for which, volume in pairs(VOLUMES) do
		hge.slider_set_value("user_" .. which, volume.get() / 100)
		ShowVolume(which, volume.get())
	end
	hge.check_set_value("user_pointer", MenuUsesSystemPointer())
	hge.label_start_typing("user_greeting", "Welcome, " .. (name ~= "" and name or "traveller"), 200, 30,
		"UserGreetingTyped")
	local progress, line = UserProgress()
	hge.progress_set_value("user_progress", 0)
	hge.progress_set_value("user_progress", progress, true)
	hge.label_set_string("user_goods", line)
	hge.log("user progress", progress, line)
	local money = g_user_data.money or 0
	hge.number_set_value("user_coins", 0, true)
	hge.number_set_value("user_coins", money)
	hge.log("user settings", name, hge.get_stream_volume(), hge.get_sound_volume(),
		tostring(MenuUsesSystemPointer()), money)
end

-- A text field: its frame is a picture of its own, so that the text sits
-- inside it, padded and centred (a field draws its text at its top-left
-- corner).
local function Field(id, x, y, field)
	field.kind = "input"
	field.id = id
	field.rect = { x + 12, y + 11, 300, 30 }
	field.font = "menu_ink"
	return { kind = "image", id = id .. "_frame", rect = { x, y, 320, 44 }, sprite = "menu_input_back" }, field
end

-- The layout: a parchment board (its inside 224..800 x 52..668) with a
-- label to the left of each control.
local LEFT, RIGHT = 250, 432
local nameFrame, nameField = Field("user_name", RIGHT, 118,
	{ size_max = 16, value = "", on_key_click = "UserNameKey", on_key_click_snd = "menu_hover" })
local secretFrame, secretField = Field("user_secret", RIGHT, 172,
	{ size_max = 8, is_password = true, on_key_click = "UserSecretKey" })

g_user_screen = {
	on_fade_in = "UserScreenEntered",
	on_fade_out = "MenuScreenLeft",
	background = { sprite = "menu_back_user" },
	controls = {
		MenuLabel("user_greeting", 232, 62, 560, 40, "", "menu_heading", "center"),

		MenuLabel("user_name_label", LEFT, 118, 170, 44, "Name"),
		nameFrame, nameField,
		MenuLabel("user_secret_label", LEFT, 172, 170, 44, "Password"),
		secretFrame, secretField,

		MenuLabel("user_music_label", LEFT, 226, 170, 36, "Music"),
		{ kind = "slider", id = "user_music", rect = { RIGHT, 236, 256, 16 }, back_sprite = "menu_slider_back",
		  curret_sprite = "menu_slider_knob", on_move = "UserMusicMoved", on_release = "UserMusicReleased" },
		MenuLabel("user_music_value", RIGHT + 272, 226, 48, 36, ""),

		MenuLabel("user_effects_label", LEFT, 270, 170, 36, "Effects"),
		{ kind = "slider", id = "user_effects", rect = { RIGHT, 280, 256, 16 }, back_sprite = "menu_slider_back",
		  curret_sprite = "menu_slider_knob", on_move = "UserEffectsMoved", on_release = "UserEffectsReleased" },
		MenuLabel("user_effects_value", RIGHT + 272, 270, 48, 36, ""),

		MenuLabel("user_pointer_label", LEFT, 314, 170, 36, "Pointer"),
		{ kind = "check", id = "user_pointer", rect = { RIGHT, 318, 28, 28 }, back_sprite = "menu_check_back",
		  pin_sprite = "menu_check_pin", on_click = "UserPointerClicked" },
		MenuLabel("user_pointer_text", RIGHT + 40, 314, 280, 36, "Use the system's pointer"),

		MenuLabel("user_progress_label", LEFT, 362, 170, 36, "Progress"),
		{ kind = "progress", id = "user_progress", rect = { RIGHT, 370, 256, 20 }, back_sprite = "menu_progress_back",
		  middle_sprite = "menu_progress_fill", time_to_fill = 800, got_max_call_back = "UserProgressFull" },
		MenuLabel("user_goods", RIGHT, 394, 360, 30, "", "menu_ink"),

		MenuLabel("user_coins_label", LEFT, 432, 170, 40, "Coins"),
		{ kind = "image", id = "user_coin", rect = { RIGHT, 432, 40, 40 }, sprite = "menu_coin" },
		{ kind = "number", id = "user_coins", rect = { RIGHT + 44, 437, 56, 30 }, font = "menu_ink", max_time = 0.8,
		  base_speed = 200 },

		MenuButton("user_send_trophies", 252, 490, "Send trophies", { 252, 768 }),
		MenuLabel("user_trophy_result", 504, 490, 280, 56, ""),

		HintedButton("user_to_market", 252, 596, "Market", { 252, 768 }, "Buy and sell"),
		HintedButton("user_back", 532, 596, "Back", { 532, 768 }, "To the main menu"),
	},
}
