-- The episode's map: the two rooms as pictures; a room whose objects are all
-- found says so.
dofile("assets/data/scripts/episode_1/episode.lua")

g_menu_button_actions.ep1_go_attic = function() MenuCall("fade", "g_loc_attic", true) end
g_menu_button_actions.ep1_go_parlour = function() MenuCall("fade", "g_loc_parlour", true) end
g_menu_button_actions.ep1_to_menu = function() MenuCall("fade", "g_main_screen", false) end

function SelectorEntered()
	EpisodeScreenEntered()
	for _, room in ipairs({ { "g_loc_attic", "ep1_attic_state" }, { "g_loc_parlour", "ep1_parlour_state" } }) do
		hge.label_set_string(room[2], EpisodeLocationDone(room[1]) and "All found" or "")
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
local back = MenuButton("ep1_to_menu", 392, 620, "Main menu")
back.enter = nil
controls[#controls + 1] = back

g_episode_1_selector = {
	on_fade_in = "SelectorEntered",
	on_fade_out = "MenuScreenLeft",
	background = { sprite = "ep1_selector_back" },
	controls = controls,
}
