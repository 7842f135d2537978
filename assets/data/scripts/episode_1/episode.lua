-- The sample episode: a map and its locations, the attic and the parlour.
-- The game calls LoadNextEpisodeScreens when it is asked for one of these
-- screens and they are not loaded; finishing every location ends the
-- episode, and the map then offers to play it again. Every step is written
-- to the log ("episode ...").
dofile("assets/data/scripts/menu_common.lua")
dofile("assets/data/scripts/episode_1/placements.lua")

-- The episode's screens. Each location names its room as the player reads
-- it, its picture on the map (a sprite of the episode's resources) and,
-- where it has a usable item, the hint's tip while that item waits
-- (`usable_rest_text`); the map shows the locations in this order, and
-- finishing all of them ends the episode.
EPISODE_1_SCREENS = {
	{ file = "assets/data/scripts/episode_1/selector.lua", table = "g_episode_1_selector", kind = "selector" },
	{ file = "assets/data/scripts/episode_1/attic.lua", table = "g_loc_attic", kind = "location",
	  room = "attic", thumb = "ep1_attic_thumb" },
	{ file = "assets/data/scripts/episode_1/parlour.lua", table = "g_loc_parlour", kind = "location",
	  room = "parlour", thumb = "ep1_parlour_thumb", usable_rest_text = "The box needs a key" },
}

-- The locations of the list, in its order, and each one's entry by id.
EPISODE_1_LOCATIONS = {}
EPISODE_1_ROOMS = {}
for _, screen in ipairs(EPISODE_1_SCREENS) do
	if screen.kind == "location" then
		EPISODE_1_LOCATIONS[#EPISODE_1_LOCATIONS + 1] = screen.table
		EPISODE_1_ROOMS[screen.table] = screen
	end
end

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
	if name == "USABLE_ITEM_REST" or name == "SEARCH_ITEM_REST" or name == "NO_ITEM_REST" then EpisodeRest(name) end
	if name == "EP1_PIECE" then EpisodePieceTaken(text) end
end
if not g_episode_1_listening then
	for name in pairs(EVENTS) do hge.add_event_listener(name, "EpisodeEvent") end
	g_episode_1_listening = true
end

-- The money counters show the player's money.
function EpisodeMoney() return tostring(g_user_data.money or 0) end

-- The purse at the top left of the map and of each location: the money
-- counts up as it is earned on the screen in view, while a screen out of
-- view takes the new sum at once (check_location), so that a screen shows
-- the money as it is when it is entered.
function EpisodeMoneyControls()
	return {
		{ kind = "image", id = "ep1_counter_plate", rect = { 8, 10, 170, 52 }, sprite = "ep1_counter_plate" },
		{ kind = "image", id = "ep1_coin_icon", rect = { 16, 16, 40, 40 }, sprite = "ep1_coin" },
		{ kind = "number", id = "ep1_money", rect = { 60, 16, 104, 40 }, font = "menu_button_font",
		  value = g_user_data and g_user_data.money or 0,
		  on_event = { event_names = { "USER_ADD_MONEY" }, handler = "EpisodeMoney", check_location = true } },
	}
end

function EpisodeScreenEntered()
	local id = hge.get_current_screen_id()
	hge.log("episode screen", id, "entered", "money", g_user_data.money)
	MenuMediaStart()
	hge.number_set_value("ep1_money", g_user_data.money or 0, true)
end

function EpisodeLocationLeft()
	MenuScreenLeft()
	EpisodeTipDone()
end

-- How many of a location's coins have not landed in the purse yet.
function EpisodeCoinsLeft(id)
	local location = _G[id]
	local found = g_user_data.found and g_user_data.found.founded_coins and g_user_data.found.founded_coins[id] or {}
	local left = 0
	for _, coin in ipairs(location and location.coins or {}) do
		if found[coin.id] == nil then left = left + 1 end
	end
	return left
end

local function Coins(n) return n == 1 and "1 coin" or (n .. " coins") end

-- What the all-found dialog says: a room is searched only when its coins
-- are found too.
function EpisodeDoneText(id)
	local left = EpisodeCoinsLeft(id)
	if left == 0 then return "The " .. EPISODE_1_ROOMS[id].room .. " is searched!" end
	return "All objects found!\n" .. Coins(left) .. (left == 1 and " still hides here." or " still hide here.")
end

function EpisodeShowDoneText(id)
	local text = EpisodeDoneText(id)
	hge.label_set_string("ep1_done_text", text)
	hge.log("episode dialog", id, (string.gsub(text, "\n", " ")))
end

-- What the map says of a room.
function EpisodeRoomState(id)
	if not EpisodeLocationDone(id) then return "" end
	local left = EpisodeCoinsLeft(id)
	if left == 0 then return "All found" end
	return "All but " .. Coins(left) .. " found"
end

-- A short word over the scene, in a tip that goes by itself.
local TIP_MS = 2500
g_episode_1_tip_event = nil
function EpisodeShowTip(text)
	local id = hge.get_current_screen_id()
	hge.label_set_string("ep1_tip_text", text)
	hge.fire_event("EP1_SHOW_TIP", "")
	if g_episode_1_tip_event ~= nil then hge.cancel(g_episode_1_tip_event) end
	g_episode_1_tip_event = hge.schedule(TIP_MS, "EpisodeTipDone")
	hge.log("episode tip", id, text)
end

-- The hint with nothing to show says why.
function EpisodeRest(name)
	local id = hge.get_current_screen_id()
	local text = "Nothing to find just now"
	if name == "USABLE_ITEM_REST" then
		text = EPISODE_1_ROOMS[id].usable_rest_text or "Something here needs an item"
	elseif name == "NO_ITEM_REST" then
		text = EpisodeCoinsLeft(id) > 0 and "Only coins are left here" or "Nothing left here"
	end
	EpisodeShowTip(text)
end

-- The pieces taken on this visit of each location, by screen id: a piece is
-- saved as found only once it has landed in the strip.
g_episode_1_taken = {}

local function Recorded(tableName, id, item) return IsObjectIdPrecentInUserData(id, tableName, item) == 1 end

-- Whether the player has nothing left to do on the location but coins:
-- every piece taken or found, every usable item used, every twin that no
-- search item releases collected.
function EpisodeNothingLeft(id)
	local location = _G[id]
	local taken = g_episode_1_taken[id] or {}
	local released = {}
	for _, item in ipairs(location.search_items or {}) do
		if item.interactive_item_on_location_id then released[item.interactive_item_on_location_id] = true end
		for _, piece in ipairs(item.pieces or {}) do
			if not taken[piece.id] and not Recorded("founded_pieces", id, piece.id) then return false end
		end
	end
	for _, usable in ipairs(location.usable_items or {}) do
		if not Recorded("founded_usable_items", id, usable.id) then return false end
	end
	for _, twin in ipairs(location.interactive_items or {}) do
		if not released[twin.id] and not Recorded("interactive_items_on_location", id, twin.id) then return false end
	end
	return true
end

-- The last piece of a location says so as it is taken, while it flies to
-- the strip and before the location's dialog comes.
function EpisodePieceTaken(piece)
	local id = hge.get_current_screen_id()
	g_episode_1_taken[id] = g_episode_1_taken[id] or {}
	g_episode_1_taken[id][piece] = true
	if EpisodeNothingLeft(id) then EpisodeShowTip("That was the last object!") end
end

function EpisodeTipDone()
	if g_episode_1_tip_event ~= nil then hge.cancel(g_episode_1_tip_event) end
	g_episode_1_tip_event = nil
	hge.fire_event("EP1_HIDE_TIP", "")
end

-- Records a location as searched, saved at once, so that the map and the
-- episode's end count it; true only the first time. A location with an
-- all-found call of its own calls it too.
function EpisodeRoomDone(id)
	if EpisodeLocationDone(id) then return false end
	Done()[id] = true
	SaveUserData()
	return true
end

-- The all-found call of a location: its dialog, the first time only. A call
-- after that (a coin left behind and found later, the finds applied again at
-- a start) keeps the player where they are; an open dialog's words follow
-- the coins.
function FoundAllItemsOnCurrentLocation(kind)
	local id = hge.get_current_screen_id()
	if not EpisodeRoomDone(id) then
		hge.log("episode all found before", id, kind, "money", g_user_data.money)
		if hge.dialog_get_state("ep1_done") ~= "hidden" then EpisodeShowDoneText(id) end
		return
	end
	hge.log("episode all found", id, kind, "money", g_user_data.money)
	EpisodeShowDoneText(id)
	EpisodeTipDone()
	hge.fire_event("EP1_SHOW_DONE", "")
end

function EpisodeFinished()
	for _, id in ipairs(EPISODE_1_LOCATIONS) do
		if not EpisodeLocationDone(id) then return false end
	end
	return true
end

-- The last room done ends the episode (a room's dialog shows once a play):
-- it counts in the player's progress, and the map shows the ending.
g_menu_button_actions.ep1_done_ok = function()
	hge.fire_event("EP1_HIDE_DONE", "")
	if EpisodeFinished() then
		g_user_data.episode_1_complete = true
		SaveUserData()
		hge.log("episode finished", "money", g_user_data.money)
		g_episode_1_show_end = true
	end
	MenuCall("fade", "g_episode_1_selector", false)
end

-- Playing again: the finds of the episode are forgotten (the money and the
-- episode's place in the progress stay) and its locations are made anew.
function EpisodePlayAgain()
	local found = g_user_data.found or {}
	for _, byScreen in pairs(found) do
		for _, id in ipairs(EPISODE_1_LOCATIONS) do byScreen[id] = nil end
		if type(byScreen.episode) == "table" then
			for _, item in ipairs(g_interactive_items) do byScreen.episode[item.id] = nil end
		end
	end
	g_user_data.episode_1_done = nil
	g_episode_1_taken = {}
	g_user_data.mouse_selection_type = ""
	g_user_data.mouse_selection_id = ""
	SaveUserData()
	for _, id in ipairs(EPISODE_1_LOCATIONS) do hge.delete_screen_by_id(id) end
	hge.load_interactive_items_common(g_interactive_items_common)
	hge.load_interactive_items(g_interactive_items)
	for _, screen in ipairs(EPISODE_1_SCREENS) do
		if screen.kind == "location" then hge.load_screen(screen.file, screen.table, screen.kind) end
	end
	hge.log("episode play again", "money", g_user_data.money)
end

g_menu_button_actions.ep1_to_map = function() MenuCall("fade", "g_episode_1_selector", false) end

-- A menu button that stands still when its screen is entered.
function EpisodeStillButton(id, x, y, text)
	local button = MenuButton(id, x, y, text)
	button.enter = nil
	return button
end

-- The bar under a location's scene: the field (command 10), the panel (11),
-- the hint (12), the way back to the map, the money, the items' drawing
-- (post_render), the hint's tip and the all-found dialog.
function EpisodeLocationControls()
	local controls = {
		{ kind = "button", id = "ep1_field", id_in_cpp = 10, rect = { 0, 0, 1024, 600 } },
		{ kind = "button", id = "ep1_panel", id_in_cpp = 11, rect = { 590, 640, 250, 84 } },
		{ kind = "button", id = "ep1_hint", id_in_cpp = 12, rect = { 860, 644, 80, 80 },
		  sprites = { up = "ep1_hint_up", over = "ep1_hint_over", down = "ep1_hint_over", hit = "ep1_hint_up" },
		  on_mouse_over_snd = "menu_hover" },
		EpisodeStillButton("ep1_to_map", 300, 660, "Map"),
	}
	for _, control in ipairs(EpisodeMoneyControls()) do controls[#controls + 1] = control end
	for _, control in ipairs({
		{ kind = "post_render", id = "ep1_items", rect = { 0, 0, 1, 1 } },
		{ kind = "hint_ex", id = "ep1_tip", rect = { 700, 584, 320, 44 }, back_sprite = "menu_hint_back",
		  on_show_event = { "EP1_SHOW_TIP" }, on_hide_event = { "EP1_HIDE_TIP" }, controls = {
			MenuLabel("ep1_tip_text", 10, 0, 300, 44, "", "menu_light", "center"),
		} },
		{ kind = "dialog", id = "ep1_done", rect = { 312, 214, 400, 240 }, back_sprite = "ep1_dialog_back",
		  on_show_event = { "EP1_SHOW_DONE" }, on_hide_event = { "EP1_HIDE_DONE" }, controls = {
			{ kind = "label", id = "ep1_done_text", rect = { 20, 30, 360, 110 }, font = "menu_button_font", text = "",
			  alignment = "center", alignment_vert = "middle" },
			EpisodeStillButton("ep1_done_ok", 80, 160, "OK"),
		} },
	}) do controls[#controls + 1] = control end
	return controls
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
			search_item_time_to_shift = 0.3, search_item_on_screen_position = { 28, 652 },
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
function EpisodeLocation(background, own)
	local location = EpisodeLocationCommon()
	location.background = { sprite = background }
	location.on_fade_in = "EpisodeScreenEntered"
	location.on_fade_out = "EpisodeLocationLeft"
	location.controls = EpisodeLocationControls()
	for key, value in pairs(own) do location[key] = value end
	return location
end
