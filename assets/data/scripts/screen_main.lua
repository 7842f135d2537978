-- The main menu: a landscape that passes from dawn through day to night,
-- with a sun, a bird, a lantern and sparks on it; buttons to the player's
-- profile and the market; a round star button that makes the star blink
-- and say a line; water that flows along the bottom.
dofile("assets/data/scripts/menu_common.lua")
dofile("assets/data/scripts/voice_lines.lua")

-- The cross-fade advances every 50 ms by 1/100 of a picture while the menu
-- is the current screen: 5 seconds from one picture to the next.
local BACKGROUND_STEP_MS = 50
local BACKGROUND_STEP = 0.01
local BACKGROUND_END = 3   -- three pictures: index 3 is the first again
local STAR_BLINK_EVERY = 120  -- steps

g_main_background_index = 0
g_main_background_steps = 0
g_main_background_event = nil

function MainBackgroundStep()
	g_main_background_event = nil
	if hge.get_current_screen_id() ~= "g_main_screen" then return end
	g_main_background_index = g_main_background_index + BACKGROUND_STEP
	if g_main_background_index >= BACKGROUND_END then g_main_background_index = 0 end
	hge.set_screen_inter_index(g_main_background_index)
	g_main_background_steps = g_main_background_steps + 1
	if g_main_background_steps % STAR_BLINK_EVERY == 0 then hge.image_set_blink("main_star", 2, 2, "show") end
	g_main_background_event = hge.schedule(BACKGROUND_STEP_MS, "MainBackgroundStep")
end

-- Starts the menu's motion each time the menu is faded in.
function MainScreenStart()
	if g_main_background_event ~= nil then hge.cancel(g_main_background_event) end
	hge.set_screen_inter_index(g_main_background_index)
	hge.image_start_scroll("main_water", 8, 2, 40, 0, 0, 0)
	hge.image_set_blink("main_star", 2, 2, "show")
	g_main_background_event = hge.schedule(BACKGROUND_STEP_MS, "MainBackgroundStep")
end

-- A soft glow of the particle kit rises over the water on the right.
MAIN_GLOW = { name = "glow_loop", x = 880, y = 690 }

function MainScreenFadeIn()
	MenuScreenEntered()
	MenuMediaStart()
	hge.fire_particles_magic(MAIN_GLOW.name, MAIN_GLOW.x, MAIN_GLOW.y)
	MainScreenStart()
end

-- The lantern glows steadily three times, then flickers once.
g_main_lantern_glows = 0

function MainLanternSequenceEnded(animation, sequence)
	if sequence == "glow" and g_main_lantern_glows < 2 then
		g_main_lantern_glows = g_main_lantern_glows + 1
		return "glow"
	end
	g_main_lantern_glows = 0
	return sequence == "glow" and "flicker" or "glow"
end

g_menu_button_actions.main_to_user = function() MenuCall("fade", "g_user_screen", true) end
g_menu_button_actions.main_to_market = function() MenuCall("fade", "g_market_screen", true) end
-- The star's lines, in turn: one the game plays (its length comes from
-- the sound) and one that no resource script lists (its length comes from
-- replecs_length.lua).
MAIN_STAR_LINES = { "replic_welcome", "replic_star_snd" }
g_main_star_line = 0

g_menu_button_actions.main_star_button = function()
	MenuCall("image_set_blink", "main_star", 2, 2, "show")
	g_main_star_line = g_main_star_line % #MAIN_STAR_LINES + 1
	SayVoiceLine(MAIN_STAR_LINES[g_main_star_line])
end


g_main_screen = {
	on_fade_in = "MainScreenFadeIn",
	on_fade_out = "MenuScreenLeft",
	background = {
		sprites_liner_interpolation = { "menu_back_dawn", "menu_back_day", "menu_back_night" },
		parts = {
			{ id = "main_sun", sprite = "menu_sun", position = { 772, 82 } },
			{ id = "main_sparks", particles = "menu_sparkle", position = { 820, 150 } },
			{ id = "main_bird", animation = "menu_bird", position = { 260, 200 }, scale = 1.5 },
			{
				id = "main_lantern", position = { 120, 560 }, scale = 2,
				animation_ex = {
					name = "main_lantern", on_finish_sequence = "MainLanternSequenceEnded",
					sequences = {
						{ name = "glow", hge_anim = "menu_lantern_glow" },
						{ name = "flicker", hge_anim = "menu_lantern_flicker" },
					},
				},
			},
		},
	},
	controls = {
		{ kind = "image", id = "main_star", rect = { 480, 60, 64, 64 }, sprite = "menu_star" },
		{ kind = "image", id = "main_water", rect = { 0, 704, 1024, 64 }, sprite = "menu_water" },
		MenuButton("main_to_user", 392, 280, "Profile", { -240, 280 }),
		MenuButton("main_to_market", 392, 360, "Market", { 1024, 360 }),
		{
			kind = "button", id = "main_star_button", rect = { 464, 450, 96, 96 },
			sprites = { up = "menu_round_up", over = "menu_round_over", down = "menu_round_down", hit = "menu_round_up" },
			on_mouse_over_snd = "menu_hover", on_click = "MenuButtonClick",
			enter = { from_vector = { 464, 768 }, time = 500 },
		},
	},
}
