-- What the player has found on the locations, in the user data:
-- g_user_data.found[table][screen id][item id] = state text. The panel's
-- items ("interactive_items") belong to the whole episode, so their records
-- are kept under one screen id, "episode", whatever screen records them.
-- Every record is saved at once: a game that stops (even killed) keeps all
-- that was found up to that moment.

local EPISODE_TABLES = { interactive_items = true }

local function RecordsOf(tableName, screenId, create)
	if EPISODE_TABLES[tableName] then screenId = "episode" end
	g_user_data.found = g_user_data.found or {}
	local byScreen = g_user_data.found[tableName]
	if byScreen == nil then
		if not create then return nil end
		byScreen = {}
		g_user_data.found[tableName] = byScreen
	end
	local records = byScreen[screenId]
	if records == nil and create then
		records = {}
		byScreen[screenId] = records
	end
	return records
end

function SaveDataToUserData(screenId, tableName, itemId, state)
	RecordsOf(tableName, screenId, true)[itemId] = state
	SaveUserData()
end

-- 1 and the recorded state when the item is recorded, else 0 and "".
function IsObjectIdPrecentInUserData(screenId, tableName, itemId)
	local records = RecordsOf(tableName, screenId, false)
	if records == nil or records[itemId] == nil then return 0, "" end
	return 1, records[itemId]
end
