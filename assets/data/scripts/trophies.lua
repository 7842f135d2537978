-- The profile's "Send trophies": the player's name and password, and the
-- trophies of the sample episode, posted to the hall-of-fame server that
-- the settings name ([trophies] server_host, as host or host:port, and
-- server_path). The label beside the button shows the answer: the result
-- code's name and the link the server gives. Each step is written to the
-- log ("trophies ...").
TROPHY_GAME_ID = "larkspur-sample"
TROPHY_LABEL = "user_trophy_result"

-- The sample episode's trophies, all earned: the episode has no play yet.
-- Six texts each: id, name, episode, date earned, cost, picture.
SAMPLE_TROPHIES = {
	{ "pond_first_find", "First find at the pond", "1", "2026-12-01", "10", "trophy_pond" },
	{ "lantern_lit", "The lantern is lit", "1", "2026-12-02", "25", "trophy_lantern" },
}

function UserSendTrophies()
	local host = hge.ini_get_string("trophies", "server_host")
	local path = hge.ini_get_string("trophies", "server_path")
	if host == "" then
		hge.label_set_string(TROPHY_LABEL, "No trophy server is set up")
		hge.log("trophies", "no server")
		return
	end
	hge.hall_of_fame_data_clear()
	hge.hall_of_fame_data_init_login(hge.input_get_string("user_name"), hge.input_get_string("user_secret"),
		TROPHY_GAME_ID, "")
	for _, trophy in ipairs(SAMPLE_TROPHIES) do hge.hall_of_fame_data_add_trophy(unpack(trophy)) end
	hge.async_send_data_to_server(host, path)
	hge.label_set_string(TROPHY_LABEL, "Sending...")
	hge.log("trophies", "sending", #SAMPLE_TROPHIES)
	hge.schedule(100, "UserTrophyPoll")
end

-- Asks every tenth of a second until the send has its answer.
function UserTrophyPoll()
	local done, name, url = hge.is_server_respond()
	if not done then
		hge.schedule(100, "UserTrophyPoll")
		return
	end
	hge.label_set_string(TROPHY_LABEL, name .. " " .. url)
	hge.log("trophies", "answer", hge.label_get_string(TROPHY_LABEL))
end
