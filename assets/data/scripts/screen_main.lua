-- The main menu: buttons to the player's profile and the market.
g_main_screen_calls = {}

function MainScreenButtonClick(name, button, down)
	table.insert(g_main_screen_calls, name)
end

g_main_screen = {
	controls = {
		{
			kind = "image", id = "main_logo", rect = { 448, 96, 128, 128 }, sprite = "tile_blue",
		},
		{
			kind = "button", id = "main_to_user", rect = { 412, 320, 200, 48 },
			sprites = { up = "tile_red", over = "tile_green", down = "tile_blue" },
			font = "title_font", text = "Player", on_click = "MainScreenButtonClick",
			enter = { from_vector = { -200, 320 }, time = 500 },
		},
		{
			kind = "button", id = "main_to_market", rect = { 412, 400, 200, 48 },
			sprites = { up = "tile_red", over = "tile_green", down = "tile_blue" },
			font = "title_font", text = "Market", on_click = "MainScreenButtonClick",
			enter = { from_vector = { 1024, 400 }, time = 500 },
		},
	},
}
