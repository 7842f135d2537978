-- The market.
g_market_screen = {
	controls = {
		{
			kind = "button", id = "market_back", rect = { 412, 600, 200, 48 },
			sprites = { up = "tile_red", over = "tile_green", down = "tile_blue" },
			font = "title_font", text = "Back",
		},
	},
}
