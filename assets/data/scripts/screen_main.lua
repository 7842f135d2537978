-- The main menu: the game's title over a valley that passes from dawn
-- through day to night, with a sun that crosses the sky, a bird, a lantern
-- and sparks; buttons to the player's profile, the market and out of the
-- game; a round star button that makes the wishing star sparkle and say a
-- line; water that flows along the bottom.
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

-- The sun rises with the dawn picture (index 0), stands highest by day (1)
-- and sets as night falls (2), on an arc over the right of the valley; it
-- fades out near the hills and stays away all night.
local SUN = { x = 810, y = 500, rx = 170, ry = 420, size = 96 }

function MainPlaceSun(index)
	local x, y, alpha = -1000, -1000, 0
	if index < 2 then
		local angle = math.pi * index / 2
		x = SUN.x - SUN.rx * math.cos(angle)
		y = SUN.y - SUN.ry * math.sin(angle)
		alpha = math.min(1, math.sin(angle) * 2.5)
	end
	hge.control_set_position("main_sun", x - SUN.size / 2, y - SUN.size / 2)
	hge.control_set_color("main_sun", alpha, 1, 1, 1)
end

function MainBackgroundStep()
	g_main_background_event = nil
	if hge.get_current_screen_id() ~= "g_main_screen" then return end
	g_main_background_index = g_main_background_index + BACKGROUND_STEP
	if g_main_background_index >= BACKGROUND_END then g_main_background_index = 0 end
	hge.set_screen_inter_index(g_main_background_index)
	MainPlaceSun(g_main_background_index)
	g_main_background_steps = g_main_background_steps + 1
	if g_main_background_steps % STAR_BLINK_EVERY == 0 then hge.image_set_blink("main_star", 2, 2, "show") end
	g_main_background_event = hge.schedule(BACKGROUND_STEP_MS, "MainBackgroundStep")
end

-- Starts the menu's motion each time the menu is faded in.
function MainScreenStart()
	if g_main_background_event ~= nil then hge.cancel(g_main_background_event) end
	hge.set_screen_inter_index(g_main_background_index)
	MainPlaceSun(g_main_background_index)
	hge.image_start_scroll("main_water", 8, 2, 40, 0, 0, 0)
	hge.image_set_blink("main_star", 2, 2, "show")
	g_main_background_event = hge.schedule(BACKGROUND_STEP_MS, "MainBackgroundStep")
end

-- A soft glow of the particle kit rises over the water on the right.
MAIN_GLOW = { name = "glow_loop", x = 880, y = 690 }
-- The wishing star, and where its sparkle bursts.
MAIN_STAR = { x = 120, y = 150, size = 64 }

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
g_menu_button_actions.main_quit = MenuQuit
-- The sample episode: its scripts load its screens when the selector is
-- asked for, and what the player found is applied to them ("sync").
g_menu_button_actions.main_to_episode = function()
	dofile("assets/data/scripts/episode_1/episode.lua")
	MenuCall("fade", "g_episode_1_selector", true, "sync")
end
-- The star's lines, in turn: one the game plays (its length comes from
-- the sound) and one that no resource script lists (its length comes from
-- replecs_length.lua).
MAIN_STAR_LINES = { "replic_welcome", "replic_star_snd" }
g_main_star_line = 0

-- The star button: the wishing star flashes, bursts into sparks and
-- twinkling stars, and says a line.
g_menu_button_actions.main_star_button = function()
	local cx, cy = MAIN_STAR.x + MAIN_STAR.size / 2, MAIN_STAR.y + MAIN_STAR.size / 2
	MenuCall("image_set_blink", "main_star", 1.2, 3, "show")
	MenuCall("fire_particles_magic", "sparks", cx, cy)
	MenuCall("fire_particles_magic", "stars", cx, cy)
	g_main_star_line = g_main_star_line % #MAIN_STAR_LINES + 1
	SayVoiceLine(MAIN_STAR_LINES[g_main_star_line])
end
-- On the main menu Escape has nowhere to go back to.
g_menu_escape.g_main_screen = function() end

g_main_screen = {
	on_fade_in = "MainScreenFadeIn",
	on_fade_out = "MenuScreenLeft",
	background = {
		sprites_liner_interpolation = { "menu_back_dawn", "menu_back_day", "menu_back_night" },
		parts = {
			{ id = "main_sparks", particles = "menu_sparkle", position = { 110, 585 } },
			{ id = "main_bird", animation = "menu_bird", position = { 300, 250 }, scale = 1.5 },
			{
				id = "main_lantern", position = { 110, 620 },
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
		{ kind = "image", id = "main_sun", rect = { -1000, -1000, 96, 96 }, sprite = "menu_sun" },
		{ kind = "image", id = "main_star", rect = { MAIN_STAR.x, MAIN_STAR.y, MAIN_STAR.size, MAIN_STAR.size },
		  sprite = "menu_star" },
		{ kind = "image", id = "main_water", rect = { 0, 704, 1024, 64 }, sprite = "menu_water" },
		MenuLabel("main_title", 162, 40, 700, 110, "Larkspur", "menu_logo", "center"),
		MenuButton("main_to_episode", 392, 180, "Play", { -240, 180 }),
		MenuButton("main_to_user", 392, 250, "Profile", { -240, 250 }),
		MenuButton("main_to_market", 392, 320, "Market", { 1024, 320 }),
		MenuButton("main_quit", 392, 460, "Quit", { 1024, 460 }),
		{
			kind = "button", id = "main_star_button", rect = { 880, 560, 96, 96 },
			sprites = { up = "menu_round_up", over = "menu_round_over", down = "menu_round_down", hit = "menu_round_up" },
			on_mouse_over_snd = "menu_hover", on_click = "MenuButtonClick",
			enter = { from_vector = { 880, 768 }, time = MENU_SLIDE_MS },
		},
	},
}
