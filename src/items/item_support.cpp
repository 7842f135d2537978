/*
 * Gives items their link to the screen, sound, events and saved records, together with the number
 * checks they share. Sounds, events and screen messages are dropped quietly when their receiver
 * does not exist. Records go through two script functions, so the Lua state must be ready before
 * RecordFound or IsRecorded is called.
 */
#include "items/item_support.h"

#include "screen_registry.h"
#include "iscreen.h"
#include "lua_support/fields.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"
#include "managers/audio_manager/audio_manager.h"
#include "player.h"
#include "user_data_lua_table_wrapper.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    // The event lives on this stack frame, so the pointer handed to the listeners is good only
    // until DispatchEvent returns.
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

// The script gives back two values, a flag and a text, and both stay on the Lua stack after the
// call.
bool IsRecorded(const std::string& screenId, const std::string& table, const std::string& id,
                std::string* state) {
    int found = 0;
    const char* text = nullptr;
    lua_call_function("IsObjectIdPrecentInUserData", "sss>is", screenId.c_str(), table.c_str(), id.c_str(), &found,
                      &text);
    // Copied before the pop, because Lua owns the text and may free it once it has left the stack.
    // A null text becomes "".
    if (state != nullptr) *state = text != nullptr ? text : "";
    lua_pop(g_luaState, 2);
    return found != 0;
}

bool IsFinite(float value) { return std::isfinite(value); }

bool IsPositive(float value) { return std::isfinite(value) && value > 0.0f; }

// Adds in a wider type, where two ints cannot overflow, and then cuts to the int range: 2147483600
// + 100 gives 2147483647.
int AddSaturated(int money, int amount) {
    const long long sum = static_cast<long long>(money) + amount;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

SettleRun SettleRunFor(float dt, float limit) {
    // The most updates one run may take: a minute at a millisecond's step.
    constexpr double kMaxSteps = 60000.0;
    // Written as a negation so that a limit that is not a number also ends here, with no updates
    // to run.
    if (!(limit > 0.0f) || !std::isfinite(limit)) return {IsPositive(dt) ? dt : 1.0f / 60.0f, 0};
    double step = IsPositive(dt) ? static_cast<double>(dt) : 1.0 / 60.0;
    // A limit of 120 seconds with a step of 0.001 would need 120000 updates, so the step is raised
    // to 0.002.
    step = std::max(step, static_cast<double>(limit) / kMaxSteps);
    // Rounded up so that the run covers the whole limit: 2 seconds at 0.016 give 125 steps.
    const double steps = std::ceil(static_cast<double>(limit) / step);
    return {static_cast<float>(step), std::max(1L, static_cast<long>(steps))};
}

void ClearHeldItem() {
    if (UserDataLuaTableWrapper::GetString("mouse_selection_type").empty() &&
        UserDataLuaTableWrapper::GetString("mouse_selection_id").empty()) {
        return;
    }
    UserDataLuaTableWrapper::SetString("mouse_selection_type", "");
    UserDataLuaTableWrapper::SetString("mouse_selection_id", "");
}

}  // namespace items
