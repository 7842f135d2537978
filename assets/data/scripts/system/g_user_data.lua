-- The player's progress. The game reads and sets single fields of this
-- table; the scripts save it to the player's folder and load it at start.
g_user_data = {
    money = 0,
    money_total = 0,
}

USER_DATA_FILE = "user_data.tbl"

dofile("assets/data/scripts/system/save_writer.lua")

-- The save file of the player's folder; nil while the game cannot tell it.
function UserDataFilePath()
    if hge.get_path_to_user_data == nil then return nil end
    return hge.get_path_to_user_data() .. USER_DATA_FILE
end

-- A line on standard error and in the game's log. A save's parse error can
-- quote the file's bytes: those outside printable ASCII are written \xHH.
local function report(text)
    local line = "g_user_data.lua: " .. text:gsub("[^\32-\126]", function(c)
        return string.format("\\x%02X", c:byte())
    end)
    io.stderr:write(line, "\n")
    io.stderr:flush()
    if hge ~= nil and hge.log ~= nil then hge.log(line) end
end

-- Written beside the save and renamed over it only when the whole text is
-- written and closed, so a full disk or a crash never spoils the last save.
-- A failure raises an error: the game ends with it in the log.
function SaveUserData()
    local path = UserDataFilePath()
    if path == nil then return end
    local temp = path .. ".tmp"
    local file, why = io.open(temp, "w")
    if file ~= nil then
        file:setvbuf("full", 65536)
        local written, writeWhy = WriteSave(file, g_user_data)
        local closed, closeWhy = file:close()
        why = writeWhy or closeWhy
        if written and closed then
            local renamed, renameWhy = os.rename(temp, path)
            if renamed then return end
            why = renameWhy
        end
        os.remove(temp)
    end
    error("can't save the player's progress to '" .. path .. "': " .. tostring(why), 0)
end

-- A copy of the file under another name; true, or nil and why not.
local function CopyFile(from, to)
    local source, why = io.open(from, "rb")
    if source == nil then return nil, why end
    local text = source:read("*a")
    source:close()
    local target
    target, why = io.open(to, "wb")
    if target == nil then return nil, why end
    local written, writeWhy = target:write(text or "")
    local closed, closeWhy = target:close()
    if written and closed then return true end
    os.remove(to)
    return nil, writeWhy or closeWhy
end

-- Keeps a save that does not load beside it, under a name of its own, so
-- that the next save does not overwrite it. A save that loads with damaged
-- parts is copied, so that the rest of it stays where it was.
local function KeepBrokenSave(path, copy)
    local kept = path .. ".broken"
    local n = 1
    while n < 1000 do
        local existing = io.open(kept, "r")
        if existing == nil then break end
        existing:close()
        n = n + 1
        kept = path .. ".broken" .. n
    end
    local kept_ok, why
    if copy then
        kept_ok, why = CopyFile(path, kept)
    else
        kept_ok, why = os.rename(path, kept)
    end
    if kept_ok then return kept end
    report("can't keep the broken save '" .. path .. "': " .. tostring(why))
    return nil
end

-- The found records are found[table][screen id][item id] = state text
-- (found_items.lua). Drops what has another shape: a table that is not one,
-- and every record of a location with a damaged record, so that the location
-- starts afresh. Gives what was wrong, one text a damage.
local function RepairFoundRecords(saved)
    local found = saved.found
    if found == nil then return {} end
    if type(found) ~= "table" then
        saved.found = nil
        return { "found is a " .. type(found) .. ", not a table" }
    end
    local damage, damaged = {}, {}
    for tableName, byScreen in pairs(found) do
        local where = "found." .. tostring(tableName)
        if type(byScreen) ~= "table" then
            found[tableName] = nil
            damage[#damage + 1] = where .. " is a " .. type(byScreen) .. ", not a table"
        else
            for screenId, records in pairs(byScreen) do
                if type(records) ~= "table" then
                    damaged[screenId] = true
                    damage[#damage + 1] = where .. "." .. tostring(screenId) .. " is a " .. type(records) ..
                                          ", not a table"
                else
                    for itemId, state in pairs(records) do
                        if type(state) ~= "string" then
                            damaged[screenId] = true
                            damage[#damage + 1] = where .. "." .. tostring(screenId) .. "." .. tostring(itemId) ..
                                                  " is a " .. type(state) .. ", not a text"
                        end
                    end
                end
            end
        end
    end
    for screenId in pairs(damaged) do
        for _, byScreen in pairs(found) do byScreen[screenId] = nil end
        damage[#damage + 1] = "'" .. tostring(screenId) .. "' starts afresh"
    end
    return damage
end

-- Nothing is held when the game starts: an item held when the game stopped
-- is back in the panel. A selection of another shape is damage, and said so.
local function ResetSelection(saved)
    local kind, id = saved.mouse_selection_type, saved.mouse_selection_id
    if (kind == nil or kind == "") and (id == nil or id == "") then return nil end
    saved.mouse_selection_type = ""
    saved.mouse_selection_id = ""
    if type(kind) ~= "string" then
        return "mouse_selection_type is a " .. type(kind) .. ", not a text"
    elseif type(id) ~= "string" or id == "" or kind == "" then
        return "mouse_selection_type '" .. kind .. "' names no held item ('" .. tostring(id) .. "')"
    end
    return nil
end

-- A value as a report shows it: a text quoted (its start, when long), a
-- number as Lua writes it, anything else by its kind.
local function Described(value)
    local kind = type(value)
    if kind == "string" then
        local shown = #value > 40 and value:sub(1, 40) .. "..." or value
        return "the text " .. string.format("%q", shown)
    elseif kind == "number" or kind == "boolean" then
        return tostring(value)
    end
    return "a " .. kind
end

-- Money is kept in the game's whole numbers (NaN is in no range).
local function IsCoins(value)
    return type(value) == "number" and value >= -2147483648 and value <= 2147483647
end
local function IsText(value) return type(value) == "string" end
local function IsFlag(value) return type(value) == "boolean" end

-- The plain fields of a save, what each must hold and what it starts as
-- (nil: as a new player's, unset) when it holds something else.
local PLAIN_FIELDS = {
    { key = "money", holds = IsCoins, what = "a number from -2147483648 to 2147483647", start = 0 },
    { key = "money_total", holds = IsCoins, what = "a number from -2147483648 to 2147483647", start = 0 },
    { key = "name", holds = IsText, what = "a text" },
    { key = "lantern", holds = IsFlag, what = "true or false" },
    { key = "episode_1_complete", holds = IsFlag, what = "true or false" },
}

-- Sets each plain field that holds something else to its start. Gives
-- what was wrong, one text a field.
local function RepairPlainFields(saved)
    local damage = {}
    for _, field in ipairs(PLAIN_FIELDS) do
        local value = saved[field.key]
        if value ~= nil and not field.holds(value) then
            saved[field.key] = field.start
            damage[#damage + 1] = field.key .. " is " .. Described(value) .. ", not " .. field.what .. "; it " ..
                                  (field.start ~= nil and ("starts at " .. tostring(field.start)) or "is left out")
        end
    end
    return damage
end

-- Work a save may do while it loads, in Lua instructions: far more than a
-- table of any size needs, far less than a noticeable wait.
local SAVE_WORK_LIMIT = 10000000

-- A saved table is data only: it runs with no globals to reach, without the
-- string methods, and with a bound on its work. Gives the table, or nil and
-- why it did not load.
local function LoadSavedTable(path)
    local chunk, why = loadfile(path)
    if chunk == nil then return nil, why end
    setfenv(chunk, {})
    local thread = coroutine.create(chunk)
    debug.sethook(thread, function() error("the save does too much work", 0) end, "", SAVE_WORK_LIMIT)
    local strings = getmetatable("")
    local methods = strings.__index
    strings.__index = nil
    local ok, saved = coroutine.resume(thread)
    strings.__index = methods
    if not ok then return nil, tostring(saved) end
    if type(saved) ~= "table" then return nil, "the save gives " .. type(saved) .. ", not a table" end
    return saved
end

function LoadUserData()
    local path = UserDataFilePath()
    if path == nil then return end
    local file = io.open(path, "r")
    if file == nil then return end   -- no save yet
    file:close()
    local saved, why = LoadSavedTable(path)
    if saved ~= nil then
        local selection = ResetSelection(saved)
        if selection ~= nil then
            report("the save '" .. path .. "': " .. selection .. "; nothing is held")
        end
        local damage = RepairPlainFields(saved)
        for _, text in ipairs(RepairFoundRecords(saved)) do damage[#damage + 1] = text end
        if #damage > 0 then
            local kept = KeepBrokenSave(path, true)
            local shown = table.concat(damage, "; ", 1, math.min(#damage, 10))
            if #damage > 10 then shown = shown .. "; and " .. (#damage - 10) .. " more" end
            report("the save '" .. path .. "' is damaged (" .. shown .. ")" ..
                   (kept and ("; kept as '" .. kept .. "'") or ""))
        end
        g_user_data = saved
        return
    end
    local kept = KeepBrokenSave(path)
    report("the save '" .. path .. "' does not load (" .. why .. ")" ..
           (kept and ("; kept as '" .. kept .. "'") or "") .. "; the game starts afresh")
end

LoadUserData()
dofile("assets/data/scripts/system/found_items.lua")
dofile("assets/data/scripts/system/hotkeys.lua")
dofile("assets/data/scripts/system/exit.lua")
