-- What the menu screens share: their buttons, labels and hints, the calls
-- the buttons make (each written to the log before it runs: "menu call fade
-- g_user_screen true "), the keys (Escape and Enter) and the way out.
MENU_BUTTON_SPRITES = {
	up = "menu_button_up", over = "menu_button_over", down = "menu_button_down", disable = "menu_button_disable",
}
MENU_SMALL_BUTTON_SPRITES = {
	up = "menu_small_up", over = "menu_small_over", down = "menu_small_down", disable = "menu_small_disable",
}

-- How long a control takes to slide in or out when its screen is entered
-- or left, in milliseconds. With the fades of the settings (fade_time) a
-- screen change takes well under a second.
MENU_SLIDE_MS = 200

function MenuCall(name, ...)
	hge.log("menu call", name, ...)
	return hge[name](...)
end

-- A menu button (240 x 56): its picture, cream caption, hover sound and
-- click handler; it slides in from `from` when its screen is entered.
function MenuButton(id, x, y, text, from)
	return {
		kind = "button", id = id, rect = { x, y, 240, 56 }, sprites = MENU_BUTTON_SPRITES,
		font = "menu_button_font", text = text, on_mouse_over_snd = "menu_hover", on_click = "MenuButtonClick",
		enter = from and { from_vector = from, time = MENU_SLIDE_MS } or nil,
	}
end

-- A dialog's button (150 x 48), placed from the dialog's corner.
function MenuSmallButton(id, x, y, text)
	return {
		kind = "button", id = id, rect = { x, y, 150, 48 }, sprites = MENU_SMALL_BUTTON_SPRITES,
		font = "menu_button_font", text = text, on_mouse_over_snd = "menu_hover", on_click = "MenuButtonClick",
	}
end

-- A text: dark ink ("menu_ink") on parchment, cream ("menu_light") on wood
-- and on the hint's dark panel.
function MenuLabel(id, x, y, w, h, text, font, alignment)
	return { kind = "label", id = id, rect = { x, y, w, h }, font = font or "menu_ink", text = text,
	         alignment = alignment or "left", alignment_vert = "middle" }
end

-- A hint that shows while the mouse rests on its owner: a dark panel with
-- cream text. Its rectangle is taken from the owner's corner.
function MenuHint(id, x, y, w, text)
	return {
		kind = "hint", id = id, rect = { x, y, w, 44 }, back_sprite = "menu_hint_back",
		controls = { MenuLabel(id .. "_text", 10, 0, w - 20, 44, text, "menu_light", "center") },
	}
end

-- A hint's panel and text are drawn whenever they are on the screen, so a
-- screen puts its hints away (clear and parked off the screen) the first
-- time it is entered; from then on each shows only over its owner.
g_menu_hints_put_away = g_menu_hints_put_away or {}

function MenuPutHintsAway(screen, hints)
	if g_menu_hints_put_away[screen] then return end
	g_menu_hints_put_away[screen] = true
	for _, hint in ipairs(hints) do
		hge.control_set_color(hint, 0, 1, 1, 1)
		hge.control_set_hide(hint, true)
	end
end

-- What each button does when the left button is released on it.
g_menu_button_actions = g_menu_button_actions or {}

function MenuButtonClick(name, button, down)
	hge.log("menu click", name, button, down)
	local action = g_menu_button_actions[name]
	if button == 1 and not down and action ~= nil then
		hge.effect_play("click")
		action()
	end
end

-- The menus' sound and pointer: the menu theme, the menu's ambient set and
-- the tapping hand, or the system's pointer when the player chose it on the
-- profile ([settings] use_system_cursor). Each start is written to the log
-- ("media music menu_theme").
MENU_MUSIC = "menu_theme"
MENU_AMBIENT = "menu"
MENU_CURSOR = "hand"
g_menu_cursor_added = false

function MenuUsesSystemPointer()
	return string.lower(hge.ini_get_string("settings", "use_system_cursor")) == "true"
end

function MenuPointerStart()
	if not g_menu_cursor_added then
		hge.cursor_add(MENU_CURSOR, "cursor_hand", 2)
		g_menu_cursor_added = true
	end
	hge.cursor_select(MENU_CURSOR)
	local system = MenuUsesSystemPointer()
	hge.cursor_show_system(system)
	hge.cursor_hide(system)
end

function MenuMediaStart()
	MenuPointerStart()
	-- The music is an Ogg stream: it plays at the stream volume, which the
	-- profile's Music slider sets; the tracker-music volume follows it.
	hge.set_music_volume(hge.get_stream_volume())
	hge.music_play(MENU_MUSIC)
	hge.log("media music", hge.music_get_name())
	hge.ambient_load(MENU_AMBIENT)
	hge.ambient_play()
	hge.log("media ambient", MENU_AMBIENT)
end

-- Back through the history: the screen before this one, without pushing
-- this one.
function MenuBack()
	local previous = MenuCall("pop_prev_screen_id")
	if previous ~= "" then MenuCall("fade", previous, false) end
end

-- Leaving the game: through the exit handler that the settings name, as
-- closing the window does, or, with none named, by saving and closing.
function MenuQuit()
	hge.log("menu quit")
	local handler = hge.ini_get_string("settings", "exit_game_window_handler")
	if handler ~= "" and type(_G[handler]) == "function" then
		_G[handler]()
	else
		SaveUserData()
		hge.close_window(true)
	end
end

-- ---- Dialogs and keys ----
-- A screen names its dialogs' answers: g_menu_dialogs[dialog id] = { ok =
-- function, cancel = function }. Escape runs the cancel of the dialog on
-- the screen (or, with no dialog open, the screen's own Escape action);
-- Enter runs its ok, the dialog's default button.
g_menu_dialogs = g_menu_dialogs or {}
g_menu_escape = g_menu_escape or {}

-- The first dialog shown on the current screen, or nil.
function MenuOpenDialog()
	local visible = hge.debug_print_visible_dialogs()
	local name = string.match(visible, "([^\n]+)")
	if name == nil or g_menu_dialogs[name] == nil then return nil end
	local state = hge.dialog_get_state(name)
	if state == "hidden" or state == "fade_to_invisible" then return nil end
	return name
end

function MenuDialogAnswer(answer)
	local name = MenuOpenDialog()
	if name == nil then return false end
	hge.log("menu key", answer, name)
	g_menu_dialogs[name][answer]()
	return true
end

g_hotkey_actions.escape = function()
	if MenuDialogAnswer("cancel") then return end
	local action = g_menu_escape[hge.get_current_screen_id()]
	if action ~= nil then action() end
end

-- Enter is no function key: while a menu screen is current, a watch looks
-- at it every frame and answers the open dialog when it goes down.
local ENTER = 13
g_menu_enter_down = false
g_menu_watch_event = nil

function MenuWatchKeys()
	g_menu_watch_event = nil
	local screen = hge.get_current_screen_id()
	if g_menu_escape[screen] == nil then return end   -- not a menu screen any more
	local down = hge.get_key_state(ENTER)
	if down and not g_menu_enter_down then MenuDialogAnswer("ok") end
	g_menu_enter_down = down
	g_menu_watch_event = hge.schedule(0, "MenuWatchKeys")
end

-- Every menu screen notes when it has been entered and when it is left,
-- and watches the keys while it is current.
function MenuScreenEntered()
	hge.log("menu screen", hge.get_current_screen_id(), "entered")
	if g_menu_watch_event == nil then g_menu_watch_event = hge.schedule(0, "MenuWatchKeys") end
end

function MenuScreenLeft()
	hge.log("menu screen", hge.get_current_screen_id(), "left")
end
