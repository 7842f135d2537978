-- The episode's map: the two rooms as pictures, each saying what is left to
-- find there; the ending once both are done, and the way to play again.
dofile("assets/data/scripts/episode_1/episode.lua")

g_menu_button_actions.ep1_go_attic = function() MenuCall("fade", "g_loc_attic", true) end
g_menu_button_actions.ep1_go_parlour = function() MenuCall("fade", "g_loc_parlour", true) end
g_menu_button_actions.ep1_to_menu = function() MenuCall("fade", "g_main_screen", false) end
g_menu_button_actions.ep1_end_menu = function()
	hge.fire_event("EP1_HIDE_END", "")
	MenuCall("fade", "g_main_screen", false)
end

-- The rooms' words and the buttons under the map: "Play again" before
-- "Main menu" once the episode is finished, as on the ending.
local function SelectorShowState()
	for _, room in ipairs({ { "g_loc_attic", "ep1_attic_state" }, { "g_loc_parlour", "ep1_parlour_state" } }) do
		local state = EpisodeRoomState(room[1])
		hge.label_set_string(room[2], state)
		hge.log("episode map", room[1], state)
	end
	local finished = EpisodeFinished()
	hge.control_set_position("ep1_to_menu", finished and 528 or 392, 620)
	hge.button_set_state("ep1_play_again", finished and 0 or 4)
end

local function PlayAgain()
	hge.fire_event("EP1_HIDE_END", "")
	EpisodePlayAgain()
	SelectorShowState()
end
g_menu_button_actions.ep1_play_again = PlayAgain
g_menu_button_actions.ep1_end_again = PlayAgain

function SelectorEntered()
	EpisodeScreenEntered()
	SelectorShowState()
	if g_episode_1_show_end then
		g_episode_1_show_end = false
		hge.fire_event("EP1_SHOW_END", "")
		hge.log("episode ending shown")
	end
end

local function Room(id, x, thumb, title, state)
	return {
		{ kind = "button", id = id, rect = { x, 200, 376, 227 },
		  sprites = { up = thumb, over = thumb, down = thumb }, on_mouse_over_snd = "menu_hover",
		  on_click = "MenuButtonClick" },
		{ kind = "label", id = id .. "_title", rect = { x, 440, 376, 40 }, font = "title_font", text = title },
		{ kind = "label", id = state, rect = { x, 480, 376, 40 }, font = "title_font", text = "" },
	}
end

local function StillButton(id, x, y, text)
	local button = MenuButton(id, x, y, text)
	button.enter = nil
	return button
end

local controls = {
	{ kind = "image", id = "ep1_counter_plate", rect = { 8, 10, 170, 52 }, sprite = "ep1_counter_plate" },
	{ kind = "image", id = "ep1_coin_icon", rect = { 16, 16, 40, 40 }, sprite = "ep1_coin" },
	{ kind = "number", id = "ep1_money", rect = { 60, 16, 104, 40 }, font = "title_font",
	  on_event = { event_names = { "USER_ADD_MONEY" }, handler = "EpisodeMoney" } },
	{ kind = "label", id = "ep1_map_title", rect = { 0, 90, 1024, 60 }, font = "title_font",
	  text = "The house on Larkspur Lane" },
}
for _, part in ipairs({ Room("ep1_go_attic", 80, "ep1_attic_thumb", "The attic", "ep1_attic_state"),
                        Room("ep1_go_parlour", 568, "ep1_parlour_thumb", "The parlour", "ep1_parlour_state") }) do
	for _, control in ipairs(part) do controls[#controls + 1] = control end
end
controls[#controls + 1] = StillButton("ep1_to_menu", 392, 620, "Main menu")
controls[#controls + 1] = StillButton("ep1_play_again", 256, 620, "Play again")
-- The ending.
controls[#controls + 1] = {
	kind = "dialog", id = "ep1_end", rect = { 232, 214, 560, 280 }, back_sprite = "ep1_end_back",
	on_show_event = { "EP1_SHOW_END" }, on_hide_event = { "EP1_HIDE_END" }, controls = {
		{ kind = "label", id = "ep1_end_title", rect = { 20, 26, 520, 44 }, font = "title_font",
		  text = "The episode is complete!", alignment = "center", alignment_vert = "middle" },
		{ kind = "label", id = "ep1_end_text", rect = { 40, 84, 480, 90 }, font = "title_font",
		  text = "Every object in the house on Larkspur Lane is found.", alignment = "center",
		  alignment_vert = "middle" },
		StillButton("ep1_end_again", 28, 196, "Play again"),
		StillButton("ep1_end_menu", 292, 196, "Main menu"),
	},
}

g_episode_1_selector = {
	on_fade_in = "SelectorEntered",
	on_fade_out = "MenuScreenLeft",
	background = { sprite = "ep1_selector_back" },
	controls = controls,
}
