-- What the menu screens share: their buttons' pictures, and the calls the
-- buttons make, each written to the log before it runs ("menu call fade
-- g_user_screen true ").
MENU_BUTTON_SPRITES = {
	up = "menu_button_up", over = "menu_button_over", down = "menu_button_down", disable = "menu_button_disable",
}

function MenuCall(name, ...)
	hge.log("menu call", name, ...)
	return hge[name](...)
end

-- A menu button: its picture, caption, hover sound and click handler; it
-- slides in from `from` when its screen is entered.
function MenuButton(id, x, y, text, from)
	return {
		kind = "button", id = id, rect = { x, y, 240, 56 }, sprites = MENU_BUTTON_SPRITES,
		font = "title_font", text = text, on_mouse_over_snd = "menu_hover", on_click = "MenuButtonClick",
		enter = { from_vector = from, time = 500 },
	}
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
-- the tapping hand in place of the system cursor. Each start is written to
-- the log ("media music menu_theme").
MENU_MUSIC = "menu_theme"
MENU_AMBIENT = "menu"
MENU_CURSOR = "hand"
g_menu_cursor_added = false

function MenuMediaStart()
	if not g_menu_cursor_added then
		hge.cursor_add(MENU_CURSOR, "cursor_hand", 2)
		g_menu_cursor_added = true
	end
	hge.cursor_select(MENU_CURSOR)
	hge.cursor_show_system(false)
	hge.cursor_hide(false)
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

-- Every menu screen notes when it has been entered and when it is left.
function MenuScreenEntered()
	hge.log("menu screen", hge.get_current_screen_id(), "entered")
end

function MenuScreenLeft()
	hge.log("menu screen", hge.get_current_screen_id(), "left")
end
