-- The episode's map: a picture of each location of the episode's list,
-- with its room's name and what is left to find there; the ending once all
-- are done, and the way to play again. A location added to the list comes
-- onto the map by itself.
dofile("assets/data/scripts/episode_1/episode.lua")

g_menu_button_actions.ep1_to_menu = function() MenuCall("fade", "g_main_screen", false) end

-- The rooms' pictures fill the space between the title and the buttons:
-- one row of up to three, or two rows, each picture as large as that
-- space allows (at most its sprite's own 376 x 227), and centred.
local AREA = { x = 32, y = 150, w = 960, h = 450 }
local THUMB_W, THUMB_H = 376, 227
local GAP_X, GAP_Y = 64, 16
local LABELS_H = 76   -- the room's name and its state under its picture

local function RoomRects(count)
	local columns = count <= 3 and count or math.ceil(count / 2)
	local rows = math.ceil(count / columns)
	local w = math.min(THUMB_W, (AREA.w - (columns - 1) * GAP_X) / columns,
	                   ((AREA.h - (rows - 1) * GAP_Y) / rows - LABELS_H) * THUMB_W / THUMB_H)
	w = math.floor(w)
	local h = math.floor(w * THUMB_H / THUMB_W)
	local cellH = h + LABELS_H
	local top = AREA.y + math.floor((AREA.h - rows * cellH - (rows - 1) * GAP_Y) / 2)
	local rects = {}
	for i = 1, count do
		local row = math.floor((i - 1) / columns)
		local inRow = math.min(columns, count - row * columns)
		local left = AREA.x + math.floor((AREA.w - inRow * w - (inRow - 1) * GAP_X) / 2)
		local column = (i - 1) % columns
		rects[i] = { left + column * (w + GAP_X), top + row * (cellH + GAP_Y), w, h }
	end
	return rects
end

-- A room on the map: its picture, a button that fades to the location
-- (pushing the map onto the history), its name and its state.
local function Room(index, location, rect)
	local id = "ep1_room_" .. index
	g_menu_button_actions[id] = function() MenuCall("fade", location.table, true) end
	local x, y, w, h = rect[1], rect[2], rect[3], rect[4]
	return {
		{ kind = "button", id = id, rect = { x, y, w, h },
		  sprites = { up = location.thumb, over = location.thumb, down = location.thumb },
		  on_mouse_over_snd = "menu_hover", on_click = "MenuButtonClick" },
		{ kind = "label", id = id .. "_title", rect = { x - GAP_X / 2, y + h + 4, w + GAP_X, 36 },
		  font = "menu_button_font", text = "The " .. location.room, alignment = "center", alignment_vert = "middle" },
		{ kind = "label", id = id .. "_state", rect = { x - GAP_X / 2, y + h + 40, w + GAP_X, 32 },
		  font = "menu_light", text = "", alignment = "center", alignment_vert = "middle" },
	}
end

local rooms = {}
for _, id in ipairs(EPISODE_1_LOCATIONS) do rooms[#rooms + 1] = EPISODE_1_ROOMS[id] end

local controls = EpisodeMoneyControls()
controls[#controls + 1] = { kind = "label", id = "ep1_map_title", rect = { 0, 80, 1024, 60 }, font = "ep1_heading",
                            text = "The house on Larkspur Lane", alignment = "center", alignment_vert = "middle" }
for index, rect in ipairs(RoomRects(#rooms)) do
	for _, control in ipairs(Room(index, rooms[index], rect)) do controls[#controls + 1] = control end
end
controls[#controls + 1] = EpisodeStillButton("ep1_to_menu", 392, 620, "Main menu")
controls[#controls + 1] = EpisodeStillButton("ep1_play_again", 256, 620, "Play again")

-- The ending: an opaque panel over the rooms with its own two buttons; the
-- buttons under the map make way for it while it is open.
controls[#controls + 1] = {
	kind = "dialog", id = "ep1_end", rect = { AREA.x, AREA.y, AREA.w, AREA.h }, back_sprite = "ep1_end_back",
	on_show_event = { "EP1_SHOW_END" }, on_hide_event = { "EP1_HIDE_END" }, controls = {
		{ kind = "label", id = "ep1_end_title", rect = { 40, 90, AREA.w - 80, 60 }, font = "ep1_heading",
		  text = "The episode is complete!", alignment = "center", alignment_vert = "middle" },
		{ kind = "label", id = "ep1_end_text", rect = { 80, 170, AREA.w - 160, 80 }, font = "menu_button_font",
		  text = "Every object in the house on Larkspur Lane is found.", alignment = "center",
		  alignment_vert = "middle" },
		EpisodeStillButton("ep1_end_again", AREA.w / 2 - 260, 300, "Play again"),
		EpisodeStillButton("ep1_end_menu", AREA.w / 2 + 20, 300, "Main menu"),
	},
}

local function EndingOpen()
	local state = hge.dialog_get_state("ep1_end")
	return state ~= "hidden" and state ~= "fade_to_invisible"
end

-- The rooms' words and the buttons under the map: "Play again" before
-- "Main menu" once the episode is finished, none while the ending is open.
local function SelectorShowState()
	for index, room in ipairs(rooms) do
		local state = EpisodeRoomState(room.table)
		hge.label_set_string("ep1_room_" .. index .. "_state", state)
		hge.log("episode map", room.table, state)
	end
	local finished = EpisodeFinished()
	local ending = EndingOpen()
	hge.control_set_position("ep1_to_menu", finished and 528 or 392, 620)
	hge.button_set_state("ep1_to_menu", ending and 4 or 0)
	hge.button_set_state("ep1_play_again", (finished and not ending) and 0 or 4)
end

g_menu_button_actions.ep1_end_menu = function()
	hge.fire_event("EP1_HIDE_END", "")
	MenuCall("fade", "g_main_screen", false)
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
	local ending = g_episode_1_show_end
	g_episode_1_show_end = false
	if ending then hge.fire_event("EP1_SHOW_END", "") end
	SelectorShowState()
	if ending then hge.log("episode ending shown") end
end

g_episode_1_selector = {
	on_fade_in = "SelectorEntered",
	on_fade_out = "MenuScreenLeft",
	background = { sprite = "ep1_selector_back" },
	controls = controls,
}
