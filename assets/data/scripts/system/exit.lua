-- The player closes the window: the progress is saved, then the game ends.
function CloseGameWindowHandler()
    SaveUserData()
    if hge.close_window ~= nil then hge.close_window(true) end
end
