-- The parlour: two coins, a taped box that the key opens, and a teacup whose
-- saucer lies behind the box, out of reach until the box is open.
dofile("assets/data/scripts/episode_1/episode.lua")

local function Coin(name)
	local place = g_episode_1_placements[name]
	return { id = name, sprite = place.cut, position = place.position, price = 5, layer = 2 }
end

local function Piece(name, sprite, fields)
	fields = fields or {}
	fields.full_sprite = sprite
	fields.cut_sprite = g_episode_1_placements[name].cut
	fields.layer = fields.layer or 1
	return Hidden(name, fields)
end

function ParlourBoxOpened(id)
	hge.log("episode box opened", id)
end

g_loc_parlour = EpisodeLocation("ep1_parlour_back", {
	coins = { Coin("parlour_coin_1"), Coin("parlour_coin_2") },
	search_items = {
		{ id = "teacup", sprite = "ep1_teacup_shadow", price = 10, pieces = {
			Piece("teacup_cup", "ep1_teacup_cup"),
			Piece("teacup_saucer", "ep1_teacup_saucer", { usable_item_id = "box", layer = 0 }),
		} },
	},
	usable_items = {
		{ id = "box", position = { 430, 440 }, layer = 3, interact_on_id = "key", front_anim = "ep1_box_open",
		  highlight = "ep1_box_glow", sound_effect = "click", lua_call_back_handler = "ParlourBoxOpened" },
	},
})
