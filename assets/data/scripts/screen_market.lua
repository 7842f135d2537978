-- The market: an offer and an alert, opened by events, the alert through
-- the queue ahead of the offer; an extended hint; and the way back.
dofile("assets/data/scripts/menu_common.lua")

g_menu_button_actions.market_back = MenuBack
g_menu_button_actions.market_offer_ok = function() hge.fire_event("HIDE_MARKET_OFFER", "") end
g_menu_button_actions.market_alert_ok = function() hge.fire_event("HIDE_MARKET_ALERT", "") end

-- A button inside a dialog, placed from the dialog's corner.
local function DialogButton(id, x, y, text)
	local button = MenuButton(id, x, y, text)
	button.enter = nil
	return button
end

-- The state of both dialogs, in one log line; the probe writes it only
-- when it has changed.
local g_last_dialogs = ""

function MarketDialogs(when)
	local visible = string.gsub(hge.debug_print_visible_dialogs(), "\n", ";")
	local state = table.concat({ hge.dialog_get_state("market_offer"), hge.dialog_get_state("market_alert"),
		tostring(hge.is_any_dialog_on_screen()), visible }, " ")
	if when == "probe" and state == g_last_dialogs then return end
	g_last_dialogs = state
	hge.log("market dialogs", when, state)
end

-- The news: the offer goes into the queue, then the more urgent alert,
-- which shows first; the tip shows at once.
g_menu_button_actions.market_news = function()
	hge.fire_event("SHOW_MARKET_OFFER", "queue")
	hge.fire_event("SHOW_MARKET_ALERT", "queue")
	hge.fire_event("SHOW_MARKET_TIP", "")
	MarketDialogs("news")
end

function MarketScreenEntered()
	MenuScreenEntered()
	hge.schedule(100, "MarketProbe")
end

function MarketProbe()
	if hge.get_current_screen_id() ~= "g_market_screen" then return end
	MarketDialogs("probe")
	hge.schedule(100, "MarketProbe")
end

g_market_screen = {
	on_fade_in = "MarketScreenEntered",
	on_fade_out = "MenuScreenLeft",
	background = { sprite = "menu_back_market" },
	controls = {
		MenuButton("market_news", 392, 540, "News", { 1024, 540 }),
		MenuButton("market_back", 392, 620, "Back", { 1024, 620 }),
		{ kind = "hint_ex", id = "market_tip", rect = { 40, 40, 200, 40 }, back_sprite = "menu_hint_back",
		  on_show_event = { "SHOW_MARKET_TIP" }, on_hide_event = { "HIDE_MARKET_TIP" }, controls = {
			{ kind = "label", id = "market_tip_text", rect = { 10, 8, 180, 24 }, font = "system_font",
			  text = "Prices change daily" },
		} },
		{ kind = "dialog", id = "market_offer", rect = { 352, 234, 320, 200 }, back_sprite = "menu_dialog_back",
		  priority = 1, on_show_event = { "SHOW_MARKET_OFFER" }, on_hide_event = { "HIDE_MARKET_OFFER" },
		  on_shaiking_snd = "menu_hover", controls = {
			{ kind = "label", id = "market_offer_text", rect = { 20, 20, 280, 30 }, font = "system_font",
			  text = "A lantern for 40 coins" },
			DialogButton("market_offer_ok", 40, 126, "OK"),
		} },
		{ kind = "dialog", id = "market_alert", rect = { 352, 234, 320, 200 }, back_sprite = "menu_dialog_back",
		  priority = 5, on_show_event = { "SHOW_MARKET_ALERT" }, on_hide_event = { "HIDE_MARKET_ALERT" }, controls = {
			{ kind = "label", id = "market_alert_text", rect = { 20, 20, 280, 30 }, font = "system_font",
			  text = "The market closes soon" },
			DialogButton("market_alert_ok", 40, 126, "OK"),
		} },
	},
}
