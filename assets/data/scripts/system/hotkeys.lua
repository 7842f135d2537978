-- The function keys: the game calls one of these when Escape or F1 to F12
-- is released. A screen sets what a key does in g_hotkey_actions, by the
-- key's name ("escape", "f1" ... "f12"); a key without an action does nothing.
g_hotkey_actions = {}

local function run(key)
    local action = g_hotkey_actions[key]
    if action ~= nil then action() end
end

function escape_button_push() run("escape") end
function f1_button_push() run("f1") end
function f2_button_push() run("f2") end
function f3_button_push() run("f3") end
function f4_button_push() run("f4") end
function f5_button_push() run("f5") end
function f6_button_push() run("f6") end
function f7_button_push() run("f7") end
function f8_button_push() run("f8") end
function f9_button_push() run("f9") end
function f10_button_push() run("f10") end
function f11_button_push() run("f11") end
function f12_button_push() run("f12") end
