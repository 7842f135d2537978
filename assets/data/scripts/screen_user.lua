-- The player's profile: a way on to the market, and back.
dofile("assets/data/scripts/menu_common.lua")

g_menu_button_actions.user_to_market = function() MenuCall("fade", "g_market_screen", true) end
g_menu_button_actions.user_back = MenuBack

g_user_screen = {
	on_fade_in = "MenuScreenEntered",
	on_fade_out = "MenuScreenLeft",
	background = { sprite = "menu_back_user" },
	controls = {
		{ kind = "image", id = "user_star", rect = { 680, 140, 32, 32 }, sprite = "menu_star" },
		MenuButton("user_to_market", 392, 540, "Market", { 392, 768 }),
		MenuButton("user_back", 392, 620, "Back", { 392, 768 }),
	},
}
