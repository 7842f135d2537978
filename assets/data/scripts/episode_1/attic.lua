-- The attic: two coins, an hourglass of three pieces that hides the key,
-- and a clock of two pieces.
dofile("assets/data/scripts/episode_1/episode.lua")

local function Coin(name)
	local place = g_episode_1_placements[name]
	return { id = name, sprite = place.cut, position = place.position, price = 5, layer = 2 }
end

local function Piece(name, sprite)
	return Hidden(name, { full_sprite = sprite, cut_sprite = g_episode_1_placements[name].cut, layer = 1 })
end

g_loc_attic = EpisodeLocation("ep1_attic_back", {
	coins = { Coin("attic_coin_1"), Coin("attic_coin_2") },
	search_items = {
		{ id = "hourglass", sprite = "ep1_hourglass_shadow", price = 10, interactive_item_on_location_id = "attic_key",
		  pieces = {
			Piece("hourglass_top", "ep1_hourglass_top"),
			Piece("hourglass_glass", "ep1_hourglass_glass"),
			Piece("hourglass_base", "ep1_hourglass_base"),
		} },
		{ id = "clock", sprite = "ep1_clock_shadow", price = 10, pieces = {
			Piece("clock_upper", "ep1_clock_upper"),
			Piece("clock_lower", "ep1_clock_lower"),
		} },
	},
	-- The key waits out of sight until the hourglass is whole; then it
	-- flies from the hourglass into the panel.
	interactive_items = {
		{ id = "attic_key", id_for_episode = "key", full_sprite = "ep1_key", position = { -200, -200 },
		  start_scale = 1, end_scale = 1 },
	},
})
