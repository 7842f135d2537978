-- The market: a stall where the player buys the lantern with the coins of
-- the save; the news, an alert that waits in the dialog queue ahead of any
-- later dialog and a tip that closes by itself; and the way back. Each
-- purchase and each answer to a dialog is written to the log ("market ...").
dofile("assets/data/scripts/menu_common.lua")

LANTERN_PRICE = 40

g_menu_button_actions.market_back = MenuBack
g_menu_escape.g_market_screen = MenuBack

-- The purse at the top left and the lantern on the stall show the save.
local function ShowPurse(now)
	hge.number_set_value("market_coins", g_user_data.money or 0, now)
	hge.button_set_state("market_lantern", g_user_data.lantern and 3 or 0)
	hge.label_set_string("market_price", g_user_data.lantern and "Sold" or (LANTERN_PRICE .. " coins"))
end

-- The state of both dialogs, in one log line, at the moments that change it.
function MarketDialogs(when)
	local visible = string.gsub(hge.debug_print_visible_dialogs(), "\n", ";")
	hge.log("market dialogs", when, hge.dialog_get_state("market_offer"), hge.dialog_get_state("market_alert"),
		tostring(hge.is_any_dialog_on_screen()), visible)
end

local function Alert(text, queue)
	hge.label_set_string("market_alert_text", text)
	hge.fire_event("SHOW_MARKET_ALERT", queue and "queue" or "")
end

-- The lantern on the stall offers itself.
g_menu_button_actions.market_lantern = function()
	hge.label_set_string("market_offer_text", "A lantern for " .. LANTERN_PRICE .. " coins.\nYou have " ..
		(g_user_data.money or 0) .. ".")
	hge.fire_event("SHOW_MARKET_OFFER", "")
	MarketDialogs("offer")
end

function MarketBuy()
	hge.fire_event("HIDE_MARKET_OFFER", "")
	local money = g_user_data.money or 0
	if money < LANTERN_PRICE then
		hge.log("market too poor", money)
		Alert("You need " .. LANTERN_PRICE .. " coins and have " .. money .. ".\nFind more on your travels.", true)
		return
	end
	g_user_data.money = money - LANTERN_PRICE
	g_user_data.lantern = true
	SaveUserData()
	ShowPurse(false)
	hge.log("market bought lantern", g_user_data.money)
end

function MarketDecline()
	hge.fire_event("HIDE_MARKET_OFFER", "")
	hge.log("market declined lantern")
end

function MarketAlertClosed()
	hge.fire_event("HIDE_MARKET_ALERT", "")
end

g_menu_button_actions.market_offer_buy = MarketBuy
g_menu_button_actions.market_offer_no = MarketDecline
g_menu_button_actions.market_alert_ok = MarketAlertClosed
-- Enter buys (the default button), Escape declines; the alert has one answer.
g_menu_dialogs.market_offer = { ok = MarketBuy, cancel = MarketDecline }
g_menu_dialogs.market_alert = { ok = MarketAlertClosed, cancel = MarketAlertClosed }

-- The news: the alert goes into the queue, so a dialog opened after it waits
-- its turn; the tip shows at once and goes after a few seconds.
local TIP_MS = 3000
g_market_tip_event = nil

g_menu_button_actions.market_news = function()
	Alert("The market closes at sunset.", true)
	hge.fire_event("SHOW_MARKET_TIP", "")
	if g_market_tip_event ~= nil then hge.cancel(g_market_tip_event) end
	g_market_tip_event = hge.schedule(TIP_MS, "MarketTipDone")
	MarketDialogs("news")
end

function MarketTipDone()
	g_market_tip_event = nil
	hge.fire_event("HIDE_MARKET_TIP", "")
end

g_market_listening = false

function MarketAllDialogsClosed()
	if hge.get_current_screen_id() == "g_market_screen" then MarketDialogs("closed") end
end

function MarketScreenEntered()
	MenuScreenEntered()
	MenuMediaStart()
	if not g_market_listening then
		hge.add_event_listener("ALL_DIALOGS_CLOSED_ON_SCREEN", "MarketAllDialogsClosed")
		g_market_listening = true
	end
	hge.number_set_value("market_coins", 0, true)
	ShowPurse(false)
	hge.log("market entered", g_user_data.money or 0, tostring(g_user_data.lantern == true))
end

function MarketScreenLeft()
	MenuScreenLeft()
	if g_market_tip_event ~= nil then
		hge.cancel(g_market_tip_event)
		g_market_tip_event = nil
	end
	hge.fire_event("HIDE_MARKET_TIP", "now")
end

-- A dialog: a parchment panel with its text and buttons.
local function Dialog(id, priority, text, buttons)
	local controls = { MenuLabel(id .. "_text", 24, 20, 352, 110, text, "menu_ink", "center") }
	for _, button in ipairs(buttons) do controls[#controls + 1] = button end
	local upper = string.upper(id)
	return {
		kind = "dialog", id = id, rect = { 312, 250, 400, 220 }, back_sprite = "menu_dialog_back", priority = priority,
		on_show_event = { "SHOW_" .. upper }, on_hide_event = { "HIDE_" .. upper }, on_shaiking_snd = "menu_hover",
		controls = controls,
	}
end

g_market_screen = {
	on_fade_in = "MarketScreenEntered",
	on_fade_out = "MarketScreenLeft",
	background = { sprite = "menu_back_market" },
	controls = {
		-- The purse, on a parchment plate.
		{ kind = "image", id = "market_purse", rect = { 24, 20, 200, 60 }, sprite = "menu_input_back" },
		{ kind = "image", id = "market_coin", rect = { 36, 30, 40, 40 }, sprite = "menu_coin" },
		{ kind = "number", id = "market_coins", rect = { 84, 35, 60, 30 }, font = "menu_ink", max_time = 0.8,
		  base_speed = 200 },
		MenuLabel("market_coins_label", 150, 35, 70, 30, "coins"),
		{
			kind = "button", id = "market_lantern", rect = { 456, 318, 100, 150 },
			sprites = { up = "menu_market_lantern_up", over = "menu_market_lantern_over",
			            down = "menu_market_lantern_down", disable = "menu_market_lantern_sold",
			            hit = "menu_market_lantern_up" },
			on_mouse_over_snd = "menu_hover", on_click = "MenuButtonClick",
		},
		MenuLabel("market_price", 406, 490, 200, 30, LANTERN_PRICE .. " coins", "menu_light", "center"),
		MenuButton("market_news", 252, 660, "News", { 252, 768 }),
		MenuButton("market_back", 532, 660, "Back", { 532, 768 }),
		{ kind = "hint_ex", id = "market_tip", rect = { 392, 560, 240, 44 }, back_sprite = "menu_hint_back",
		  on_show_event = { "SHOW_MARKET_TIP" }, on_hide_event = { "HIDE_MARKET_TIP" }, controls = {
			MenuLabel("market_tip_text", 10, 0, 220, 44, "Prices change daily", "menu_light", "center"),
		} },
		Dialog("market_offer", 1, "", {
			MenuSmallButton("market_offer_buy", 40, 150, "Buy"),
			MenuSmallButton("market_offer_no", 210, 150, "Not now"),
		}),
		Dialog("market_alert", 5, "", { MenuSmallButton("market_alert_ok", 125, 150, "OK") }),
	},
}
