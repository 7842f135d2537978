-- The player's progress. The game reads and sets single fields of this
-- table; the scripts save it to the player's folder and load it at start.
g_user_data = {
    money = 0,
    money_total = 0,
}

USER_DATA_FILE = "user_data.tbl"

-- The saved form of a value: a Lua expression that reads back the same.
local function serialize(value, indent)
    local kind = type(value)
    if kind == "string" then
        return string.format("%q", value)
    elseif kind == "number" or kind == "boolean" then
        return tostring(value)
    elseif kind == "table" then
        local inner = indent .. "    "
        local keys = {}
        for key in pairs(value) do
            if type(key) == "string" or type(key) == "number" then keys[#keys + 1] = key end
        end
        table.sort(keys, function(a, b) return tostring(a) < tostring(b) end)
        local lines = {}
        for _, key in ipairs(keys) do
            local text = serialize(value[key], inner)
            if text ~= nil then
                lines[#lines + 1] = inner .. "[" .. serialize(key, inner) .. "] = " .. text .. ","
            end
        end
        return "{\n" .. table.concat(lines, "\n") .. "\n" .. indent .. "}"
    end
    return nil
end

-- The save file of the player's folder; nil while the game cannot tell it.
function UserDataFilePath()
    if hge.get_path_to_user_data == nil then return nil end
    return hge.get_path_to_user_data() .. USER_DATA_FILE
end

function SaveUserData()
    local path = UserDataFilePath()
    if path == nil then return end
    -- Written beside the save and renamed over it, so a crash while saving
    -- never leaves a half-written save.
    local temp = path .. ".tmp"
    local file = assert(io.open(temp, "w"))
    file:write("return ", serialize(g_user_data, ""), "\n")
    file:close()
    assert(os.rename(temp, path))
end

-- A saved table is data only: it runs with no globals to reach.
function LoadUserData()
    local path = UserDataFilePath()
    if path == nil then return end
    local chunk = loadfile(path)
    if chunk == nil then return end
    setfenv(chunk, {})
    local ok, saved = pcall(chunk)
    if ok and type(saved) == "table" then g_user_data = saved end
end

LoadUserData()
dofile("assets/data/scripts/system/hotkeys.lua")
dofile("assets/data/scripts/system/exit.lua")
