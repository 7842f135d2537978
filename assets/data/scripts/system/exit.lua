-- The player closes the window: the progress is saved, then the game ends.
function CloseGameWindowHandler()
    SaveUserData()
    hge.close_window(true)
end
