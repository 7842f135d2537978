-- The function keys: the game calls one of these when Escape or F1 to F12
-- is released. A screen sets what a key does in g_hotkey_actions, by the
-- key's name ("escape", "f1" ... "f12"); a key without an action does nothing.
g_hotkey_actions = {}

local function run(key)
    local action = g_hotkey_actions[key]
    if action ~= nil then action() end
end

function escape_button_push() run("escape") end

-- f1_button_push ... f12_button_push
for n = 1, 12 do
    local key = "f" .. n
    _G[key .. "_button_push"] = function() run(key) end
end

-- F12 on any screen: a snapshot of the window, under the next free name
-- shot001.bmp, shot002.bmp, ... in the program's folder.
g_hotkey_actions.f12 = function() hge.screenshot() end

-- F10 turns developer mode on and off: control frames and editing, and the
-- Lua console on the grave key (`).
g_developer_mode = false
g_hotkey_actions.f10 = function()
    g_developer_mode = not g_developer_mode
    hge.set_developer_mode(g_developer_mode)
    hge.log("developer mode", g_developer_mode)
end
