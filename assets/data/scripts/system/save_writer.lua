-- The text of a save: "return " and the table as a Lua expression that reads
-- back the same, one key a line, the keys of each table in the order of
-- their texts, four blanks a level:
--   return {
--       ["found"] = {
--           ...
--       },
--       ["money"] = 5,
--   }
-- Texts and numbers are saved as keys; texts, numbers, booleans and tables
-- as values; other keys and values are left out.
--
-- The text goes to the file a line at a time, and the keys are put in order
-- without comparing them in Lua: a save of any size takes time in
-- proportion to its size.

-- Whole numbers from 1 up to here are written as plain digits.
local PLAIN_DIGITS_BELOW = 1e14

-- The whole keys of t from 1 to max in the order of their texts (1, 10, 100,
-- 11, ..., 2, 20, ...), counted out rather than sorted; appended to keys,
-- which holds n of them. Gives the new count.
local function WholeKeysInTextOrder(t, max, keys, n)
    local k = 1
    for _ = 1, max do
        if t[k] ~= nil then
            n = n + 1
            keys[n] = k
        end
        if k * 10 <= max then
            k = k * 10
        else
            if k >= max then k = math.floor(k / 10) end
            k = k + 1
            while k % 10 == 0 do k = k / 10 end
        end
    end
    return n
end

-- The saved keys of t in the order of their texts (Lua's comparison of
-- texts), and their count. The texts sort in Lua's own sort; whole keys
-- that fill most of a range from 1 (a list) are counted out in order and
-- merged in. Keys of the same text (the number 1 and the text "1") come
-- together.
local function SortedKeys(t)
    local texts, count = {}, 0
    local numbersOf = {}   -- text -> the number keys of that text, sorted as texts
    local whole, max = 0, 0
    local function AddNumber(key)
        local text = key .. ""
        local same = numbersOf[text]
        if same == nil then
            numbersOf[text] = { key }
            count = count + 1
            texts[count] = text
        else
            same[#same + 1] = key
        end
    end
    for key in pairs(t) do
        local kind = type(key)
        if kind == "string" then
            count = count + 1
            texts[count] = key
        elseif kind == "number" then
            if key >= 1 and key < PLAIN_DIGITS_BELOW and key % 1 == 0 then
                whole = whole + 1
                if key > max then max = key end
            else
                AddNumber(key)
            end
        end
    end
    -- A few whole keys far apart sort as texts, as the others do.
    local dense = whole > 0 and max <= 2 * whole + 64
    if whole > 0 and not dense then
        for key in pairs(t) do
            if type(key) == "number" and key >= 1 and key < PLAIN_DIGITS_BELOW and key % 1 == 0 then AddNumber(key) end
        end
    end
    table.sort(texts)

    local wholeKeys, wholeCount = {}, 0
    if dense then wholeCount = WholeKeysInTextOrder(t, max, wholeKeys, 0) end
    local keys, n = {}, 0
    local j, wholeText = 1, nil
    local previous = nil
    for i = 1, count do
        local text = texts[i]
        -- The whole keys whose texts come first; their texts are made only
        -- while other keys are left to compare them with.
        while j <= wholeCount do
            wholeText = wholeText or (wholeKeys[j] .. "")
            if not (wholeText < text) then break end
            n = n + 1
            keys[n] = wholeKeys[j]
            j = j + 1
            wholeText = nil
        end
        -- A text that is both a text key and a number's comes twice.
        if text ~= previous then
            if t[text] ~= nil then
                n = n + 1
                keys[n] = text
            end
            for _, key in ipairs(numbersOf[text] or {}) do
                n = n + 1
                keys[n] = key
            end
            previous = text
        end
    end
    for k = j, wholeCount do
        n = n + 1
        keys[n] = wholeKeys[k]
    end
    return keys, n
end

-- Writes to the file; a failure raises its reason.
local function Put(file, ...)
    local written, why = file:write(...)
    if not written then error(why, 0) end
end

-- A key or a value other than a table as it is written: a text quoted, a
-- number as it is (the file writes it as Lua does), a boolean as its word.
local function Plain(value)
    local kind = type(value)
    if kind == "string" then return string.format("%q", value) end
    if kind == "boolean" then return tostring(value) end
    return value
end

local SAVED_KINDS = { string = true, number = true, boolean = true }

-- Writes the table's lines, one level below indent, and its closing brace.
local function PutTable(file, t, indent)
    local inner = indent .. "    "
    local keys, count = SortedKeys(t)
    Put(file, "{\n")
    local separator = ""
    for i = 1, count do
        local key = keys[i]
        local item = t[key]
        if type(item) == "table" then
            Put(file, separator, inner, "[", Plain(key), "] = ")
            PutTable(file, item, inner)
            Put(file, ",")
            separator = "\n"
        elseif SAVED_KINDS[type(item)] then
            Put(file, separator, inner, "[", Plain(key), "] = ", Plain(item), ",")
            separator = "\n"
        end
    end
    Put(file, "\n", indent, "}")
end

-- Lua reads a chunk back only when it holds at most this many different
-- texts and numbers (its constants) and nests its tables at most this deep.
local MAX_CONSTANTS = 262142
local MAX_DEPTH = 198

-- Why the save of the table data would not read back, or nil: the texts and
-- numbers it writes, each counted once, and how deep its tables nest (a table
-- that holds itself nests without end).
local function WhyUnreadable(data)
    local seen, count = {}, 0
    local function Walk(t, depth)
        if depth > MAX_DEPTH then return "its tables nest more than " .. MAX_DEPTH .. " deep" end
        for key, value in pairs(t) do
            local keyKind = type(key)
            if keyKind == "string" or keyKind == "number" then
                if not seen[key] then
                    seen[key] = true
                    count = count + 1
                end
                local valueKind = type(value)
                if valueKind == "table" then
                    local why = Walk(value, depth + 1)
                    if why then return why end
                elseif (valueKind == "string" or valueKind == "number") and value == value and not seen[value] then
                    seen[value] = true
                    count = count + 1
                end
            end
        end
    end
    local why = Walk(data, 1)
    if why then return why end
    if count > MAX_CONSTANTS then
        return "it holds " .. count .. " different texts and numbers, and a save reads back with at most " ..
               MAX_CONSTANTS
    end
end

-- Writes the save of data to the open file: true, or false and why not. A
-- save that would not read back is not written.
function WriteSave(file, data)
    if type(data) == "table" then
        local why = WhyUnreadable(data)
        if why then return false, "the save would not read back: " .. why end
    end
    return pcall(function()
        Put(file, "return ")
        if type(data) == "table" then
            PutTable(file, data, "")
        elseif SAVED_KINDS[type(data)] then
            Put(file, Plain(data))
        end
        Put(file, "\n")
    end)
end
