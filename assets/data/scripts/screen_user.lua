-- The player's profile.
g_user_screen = {
	controls = {
		{
			kind = "button", id = "user_back", rect = { 412, 600, 200, 48 },
			sprites = { up = "tile_red", over = "tile_green", down = "tile_blue" },
			font = "title_font", text = "Back",
		},
	},
}
