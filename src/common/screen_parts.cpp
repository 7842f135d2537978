// Screens are built without backgrounds for now: a script that describes a
// background gets a clear failure instead of a screen that silently lacks it.
#include "common/screen_parts.h"

#include "debug.h"
#include "dialog_queue.h"

std::shared_ptr<IBackGround> CreateScreenBackground(HGE*, lua_State*, const std::string& screenName) {
    CRUSH("screen backgrounds are not available yet: screen " + screenName + ".");
}

void UpdateScreenBackground(IBackGround&, float) {}

void RenderScreenBackground(IBackGround&) {}

std::shared_ptr<IDialogQueue> CreateDialogQueue() { return std::make_shared<DialogQueue>(); }
