#include "items/item_support.h"

#include "screen_registry.h"
#include "iscreen.h"
#include "lua_support/fields.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"
#include "managers/audio_manager.h"
#include "player.h"

#include <cmath>

namespace items {

std::string CurrentScreenId() {
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    return screen ? screen->GetId() : std::string();
}

void PlayEffect(const std::string& name) {
    if (!name.empty() && g_audioManager != nullptr) g_audioManager->PlayEffect(name);
}

void Dispatch(const std::string& name, const std::string& text, Entity* sender) {
    if (g_player == nullptr) return;
    Event event(name, text, sender);
    g_player->DispatchEvent(&event);
}

void TellScreen(Entity* sender, const std::string& kind, const std::string& message) {
    // Held for the call: the screen's answer may drop it from the registry.
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    if (screen) screen->OnEntityEvent(sender, kind, message);
}

void RecordFound(const std::string& table, const std::string& id, const std::string& value) {
    RecordFoundOn(CurrentScreenId(), table, id, value);
}

void RecordFoundOn(const std::string& screenId, const std::string& table, const std::string& id,
                   const std::string& value) {
    lua_call_function("SaveDataToUserData", "ssss", screenId.c_str(), table.c_str(), id.c_str(), value.c_str());
}

bool IsRecorded(const std::string& screenId, const std::string& table, const std::string& id,
                std::string* state) {
    int found = 0;
    const char* text = nullptr;
    lua_call_function("IsObjectIdPrecentInUserData", "sss>is", screenId.c_str(), table.c_str(), id.c_str(), &found,
                      &text);
    if (state != nullptr) *state = text != nullptr ? text : "";
    lua_pop(g_luaState, 2);
    return found != 0;
}

bool IsFinite(float value) { return std::isfinite(value); }

bool IsPositive(float value) { return std::isfinite(value) && value > 0.0f; }

}  // namespace items
