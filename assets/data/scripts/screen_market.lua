-- The market: only the way back for now.
dofile("assets/data/scripts/menu_common.lua")

g_menu_button_actions.market_back = MenuBack

g_market_screen = {
	on_fade_in = "MenuScreenEntered",
	on_fade_out = "MenuScreenLeft",
	background = { sprite = "menu_back_market" },
	controls = {
		MenuButton("market_back", 392, 620, "Back", { 1024, 620 }),
	},
}
