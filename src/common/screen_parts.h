// Where a screen gets its background and its dialog queue. Each is made by
// one function here and driven through these few calls, so that the screen
// base needs only the interfaces.
#pragma once

#include "engine/hge.h"

#include <lua.hpp>

#include <memory>
#include <string>

class IBackGround;
class IDialogQueue;

// The background described by the field "background" of the screen table on
// the stack top, or none.
std::shared_ptr<IBackGround> CreateScreenBackground(HGE* hge, lua_State* L, const std::string& screenName);
void UpdateScreenBackground(IBackGround& background, float dt);
void RenderScreenBackground(IBackGround& background);

// The screen's own dialog queue.
std::shared_ptr<IDialogQueue> CreateDialogQueue();
