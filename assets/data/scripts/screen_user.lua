-- The player's profile: a greeting that types itself out, the name, the
-- music and effects volumes, the choice of pointer, the progress and the
-- money so far, and the ways on to the market and back. The name is kept in
-- the player's save, the volumes and the pointer in the player's settings,
-- so all of them come back at the next start. What the controls report is
-- written to the log ("user ...").
dofile("assets/data/scripts/menu_common.lua")

g_menu_button_actions.user_to_market = function() MenuCall("fade", "g_market_screen", true) end
g_menu_button_actions.user_back = MenuBack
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

local function GoodsOwned()
	local owned = 0
	for _, good in ipairs(USER_GOODS) do
		if g_user_data[good] then owned = owned + 1 end
	end
	return owned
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
	local owned = GoodsOwned()
	hge.progress_set_value("user_progress", 0)
	hge.progress_set_value("user_progress", owned / #USER_GOODS, true)
	hge.label_set_string("user_goods", g_user_data.lantern and "You own the lantern from the market."
		or "A lantern waits for you at the market.")
	local money = g_user_data.money or 0
	hge.number_set_value("user_coins", 0, true)
	hge.number_set_value("user_coins", money)
	hge.log("user settings", name, hge.get_stream_volume(), hge.get_sound_volume(),
		tostring(MenuUsesSystemPointer()), money)
end

-- The layout: a parchment board (its inside 224..800 x 52..668) with a
-- label to the left of each control.
local LEFT, RIGHT = 250, 432

g_user_screen = {
	on_fade_in = "UserScreenEntered",
	on_fade_out = "MenuScreenLeft",
	background = { sprite = "menu_back_user" },
	controls = {
		MenuLabel("user_greeting", 232, 66, 560, 40, "", "menu_heading", "center"),

		MenuLabel("user_name_label", LEFT, 140, 170, 44, "Name"),
		-- The field's frame is a picture of its own, so that the text sits
		-- inside it, padded and centred: the field draws its text at its
		-- top-left corner.
		{ kind = "image", id = "user_name_frame", rect = { RIGHT, 140, 320, 44 }, sprite = "menu_input_back" },
		{ kind = "input", id = "user_name", rect = { RIGHT + 12, 151, 300, 30 }, font = "menu_ink", size_max = 16,
		  value = "", on_key_click = "UserNameKey", on_key_click_snd = "menu_hover" },

		MenuLabel("user_music_label", LEFT, 200, 170, 36, "Music"),
		{ kind = "slider", id = "user_music", rect = { RIGHT, 210, 256, 16 }, back_sprite = "menu_slider_back",
		  curret_sprite = "menu_slider_knob", on_move = "UserMusicMoved", on_release = "UserMusicReleased" },
		MenuLabel("user_music_value", RIGHT + 272, 200, 48, 36, ""),

		MenuLabel("user_effects_label", LEFT, 250, 170, 36, "Effects"),
		{ kind = "slider", id = "user_effects", rect = { RIGHT, 260, 256, 16 }, back_sprite = "menu_slider_back",
		  curret_sprite = "menu_slider_knob", on_move = "UserEffectsMoved", on_release = "UserEffectsReleased" },
		MenuLabel("user_effects_value", RIGHT + 272, 250, 48, 36, ""),

		MenuLabel("user_pointer_label", LEFT, 296, 170, 36, "Pointer"),
		{ kind = "check", id = "user_pointer", rect = { RIGHT, 300, 28, 28 }, back_sprite = "menu_check_back",
		  pin_sprite = "menu_check_pin", on_click = "UserPointerClicked" },
		MenuLabel("user_pointer_text", RIGHT + 40, 296, 280, 36, "Use the system's pointer"),

		MenuLabel("user_progress_label", LEFT, 350, 170, 36, "Progress"),
		{ kind = "progress", id = "user_progress", rect = { RIGHT, 358, 256, 20 }, back_sprite = "menu_progress_back",
		  middle_sprite = "menu_progress_fill", time_to_fill = 800, got_max_call_back = "UserProgressFull" },
		MenuLabel("user_goods", RIGHT, 384, 340, 30, "", "menu_ink"),

		MenuLabel("user_coins_label", LEFT, 424, 170, 40, "Coins"),
		{ kind = "image", id = "user_coin", rect = { RIGHT, 424, 40, 40 }, sprite = "menu_coin" },
		{ kind = "number", id = "user_coins", rect = { RIGHT + 44, 429, 56, 30 }, font = "menu_ink", max_time = 0.8,
		  base_speed = 200 },

		-- 252..772 x 500..570 is kept free for a further button.
		HintedButton("user_to_market", 252, 596, "Market", { 252, 768 }, "Buy and sell"),
		HintedButton("user_back", 532, 596, "Back", { 532, 768 }, "To the main menu"),
	},
}
