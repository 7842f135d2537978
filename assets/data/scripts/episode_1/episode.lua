-- The sample episode: a selector and two locations, the attic and the
-- parlour. The game calls LoadNextEpisodeScreens when it is asked for one of
-- these screens and they are not loaded; finishing both locations ends the
-- episode, which drops its screens. Every step is written to the log
-- ("episode ...").
dofile("assets/data/scripts/menu_common.lua")
dofile("assets/data/scripts/episode_1/placements.lua")

EPISODE_1_SCREENS = {
	{ file = "assets/data/scripts/episode_1/selector.lua", table = "g_episode_1_selector", kind = "selector" },
	{ file = "assets/data/scripts/episode_1/attic.lua", table = "g_loc_attic", kind = "location" },
	{ file = "assets/data/scripts/episode_1/parlour.lua", table = "g_loc_parlour", kind = "location" },
}
EPISODE_1_LOCATIONS = { "g_loc_attic", "g_loc_parlour" }

-- The inventory of the episode: one key, found in the attic, used in the parlour.
g_interactive_items_common = {
	position_columns_pairs = { { 600, 650 }, { 680, 650 }, { 760, 650 } },
	back_sprite = "ep1_slot_back", hilight_sprite = "ep1_slot_glow", speed_move_to_panel = 500,
	bad_click_effect = "menu_hover", empty_click_effect = "", select_click_effect = "click",
}
g_interactive_items = {
	{ id = "key", contur_sprite = "ep1_key_outline", founded_sprite = "ep1_key", with_mouse_sprite = "ep1_key_held",
	  good_click_eff = "click", finish_moving_eff = "click" },
}

function LoadNextEpisodeScreens(id)
	hge.log("episode load", id)
	hge.switch_resources("assets/data/res/episode_1.res")
	hge.load_interactive_items_common(g_interactive_items_common)
	hge.load_interactive_items(g_interactive_items)
	for _, screen in ipairs(EPISODE_1_SCREENS) do hge.load_screen(screen.file, screen.table, screen.kind) end
end

-- What the player has finished, kept in the user data.
local function Done()
	g_user_data.episode_1_done = g_user_data.episode_1_done or {}
	return g_user_data.episode_1_done
end

function EpisodeLocationDone(id) return Done()[id] == true end

-- The events the items send, each in the log, with the money after it.
local EVENTS = {
	EP1_COIN = "coin", EP1_PIECE = "piece", EP1_ITEM_IN_PANEL = "panel", EP1_ITEM_USED = "used",
	USER_CLICK_ON_FIELD_RIGHT = "click right", USER_CLICK_ON_FIELD_WRONG = "click wrong",
	USABLE_ITEM_REST = "rest usable", SEARCH_ITEM_REST = "rest search", NO_ITEM_REST = "rest none",
}
function EpisodeEvent(name, text)
	hge.log("episode", EVENTS[name], text, "money", g_user_data.money)
end
if not g_episode_1_listening then
	for name in pairs(EVENTS) do hge.add_event_listener(name, "EpisodeEvent") end
	g_episode_1_listening = true
end

-- The money counters show the player's money.
function EpisodeMoney() return tostring(g_user_data.money or 0) end

function EpisodeScreenEntered()
	local id = hge.get_current_screen_id()
	hge.log("episode screen", id, "entered", "money", g_user_data.money)
	MenuMediaStart()
	hge.number_set_value("ep1_money", g_user_data.money or 0, true)
end

-- The all-found call of a location: its dialog, once a visit; the player's
-- answer goes back to the selector, or ends the episode after the last one.
g_episode_1_dialog_shown = {}
function FoundAllItemsOnCurrentLocation(kind)
	local id = hge.get_current_screen_id()
	if EpisodeLocationDone(id) and kind == "sync" then
		hge.log("episode all found before", id, "money", g_user_data.money)
		return
	end
	if g_episode_1_dialog_shown[id] then return end
	g_episode_1_dialog_shown[id] = true
	Done()[id] = true
	SaveUserData()
	hge.log("episode all found", id, kind, "money", g_user_data.money)
	hge.fire_event("EP1_SHOW_DONE", "")
end

function EpisodeFinished()
	for _, id in ipairs(EPISODE_1_LOCATIONS) do
		if not EpisodeLocationDone(id) then return false end
	end
	return true
end

g_menu_button_actions.ep1_done_ok = function()
	hge.fire_event("EP1_HIDE_DONE", "")
	g_episode_1_dialog_shown[hge.get_current_screen_id()] = nil
	if EpisodeFinished() then
		hge.log("episode finished", "money", g_user_data.money)
		MenuCall("fade", "g_main_screen", false)
		-- The episode's screens go once the main menu has taken over.
		hge.schedule(3000, "EpisodeDropScreens")
	else
		MenuCall("fade", "g_episode_1_selector", false)
	end
end

function EpisodeDropScreens()
	if hge.get_current_screen_id() ~= "g_main_screen" then
		hge.schedule(500, "EpisodeDropScreens")
		return
	end
	hge.delete_current_episode_screens()
	hge.log("episode screens dropped", tostring(hge.is_loaded_screen("g_loc_attic")))
end

g_menu_button_actions.ep1_to_map = function() MenuCall("fade", "g_episode_1_selector", false) end

-- The bar under a location's scene: the field (command 10), the panel (11),
-- the hint (12), the way back to the map, the money, the items' drawing
-- (post_render) and the all-found dialog.
function EpisodeLocationControls(doneText)
	return {
		{ kind = "button", id = "ep1_field", id_in_cpp = 10, rect = { 0, 0, 1024, 600 } },
		{ kind = "button", id = "ep1_panel", id_in_cpp = 11, rect = { 590, 640, 250, 84 } },
		{ kind = "button", id = "ep1_hint", id_in_cpp = 12, rect = { 860, 644, 80, 80 },
		  sprites = { up = "ep1_hint_up", over = "ep1_hint_over", down = "ep1_hint_over", hit = "ep1_hint_up" },
		  on_mouse_over_snd = "menu_hover" },
		(function()
			local button = MenuButton("ep1_to_map", 300, 660, "Map")
			button.enter = nil
			return button
		end)(),
		{ kind = "image", id = "ep1_counter_plate", rect = { 8, 10, 170, 52 }, sprite = "ep1_counter_plate" },
		{ kind = "image", id = "ep1_coin_icon", rect = { 16, 16, 40, 40 }, sprite = "ep1_coin" },
		{ kind = "number", id = "ep1_money", rect = { 60, 16, 104, 40 }, font = "title_font",
		  on_event = { event_names = { "USER_ADD_MONEY" }, handler = "EpisodeMoney" } },
		{ kind = "post_render", id = "ep1_items", rect = { 0, 0, 1, 1 } },
		{ kind = "dialog", id = "ep1_done", rect = { 352, 234, 320, 200 }, back_sprite = "ep1_dialog_back",
		  on_show_event = { "EP1_SHOW_DONE" }, on_hide_event = { "EP1_HIDE_DONE" }, controls = {
			{ kind = "label", id = "ep1_done_text", rect = { 20, 36, 280, 60 }, font = "title_font", text = doneText },
			(function()
				local button = MenuButton("ep1_done_ok", 40, 126, "OK")
				button.enter = nil
				return button
			end)(),
		} },
	}
end

-- The common tables of both locations; each adds its own items.
function EpisodeLocationCommon()
	return {
		hint_particles = { particles = "ep1_trail", time_emission = 2.5 },
		coin_common_data = {
			particle_system = "ep1_trail", click_effect = "click", finish_moving_effect = "menu_hover",
			destenation_position = { 16, 16 }, coin_fly_animation = "ep1_coin_spin", moving_speed = 700,
			fire_event_on_coin_finish_move = "EP1_COIN",
		},
		search_items_common_data = {
			peace_particles = "ep1_trail", peace_effect_start = "click", peace_effect_finish = "menu_hover",
			peace_clicked_event_name = "EP1_PIECE", search_item_particles = "ep1_trail",
			search_item_back_sprite = "ep1_strip_back", search_item_back_sprite_interactive = "ep1_strip_back",
			search_item_time_to_shift = 0.6, search_item_on_screen_position = { 28, 652 },
			search_item_free_space = { 16, 0 }, search_item_render_count = 3,
		},
		interactive_items_comon_data = {
			particle_system = "ep1_trail", click_effect = "click", finish_moving_effect = "menu_hover",
			item_moving_speed = 450, finish_moving_event_name = "EP1_ITEM_IN_PANEL",
		},
		usable_items_common_data = {
			particles = "ep1_trail", time_before_next_blink = 6, time_for_blink = 1, blink_factor = 2,
			usable_item_clicked_event_name = "EP1_ITEM_USED",
		},
	}
end

-- A hidden object of the placements: where it lies and how it looks there.
function Hidden(name, fields)
	local place = g_episode_1_placements[name]
	fields.id = name
	fields.position = place.position
	fields.rotation = place.rotation
	return fields
end

-- A location table: the common tables, the bar and the location's own.
function EpisodeLocation(background, doneText, own)
	local location = EpisodeLocationCommon()
	location.background = { sprite = background }
	location.on_fade_in = "EpisodeScreenEntered"
	location.on_fade_out = "MenuScreenLeft"
	location.controls = EpisodeLocationControls(doneText)
	for key, value in pairs(own) do location[key] = value end
	return location
end
