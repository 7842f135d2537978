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
	if button == 1 and not down and action ~= nil then action() end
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
