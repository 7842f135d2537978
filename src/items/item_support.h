// What every item of the hidden-object play asks of the game around it: the
// current screen, sound effects, events, the user-data records and checks of
// the numbers a location script gives.
#pragma once

#include <string>

class Entity;

namespace items {

// The current screen's id, "" when there is none.
std::string CurrentScreenId();
// Plays the sound effect when the name is not empty and there is sound.
void PlayEffect(const std::string& name);
// Dispatches the event through the player, when there is one.
void Dispatch(const std::string& name, const std::string& text, Entity* sender);
// Tells the current screen, when there is one, about an item's progress.
void TellScreen(Entity* sender, const std::string& kind, const std::string& message);
// Records a found item through the scripts' "SaveDataToUserData" under the
// current screen's id.
void RecordFound(const std::string& table, const std::string& id, const std::string& value);
// The same under the given screen's id.
void RecordFoundOn(const std::string& screenId, const std::string& table, const std::string& id,
                   const std::string& value);
// Asks the scripts' "IsObjectIdPrecentInUserData"; `state` gets the
// recorded text. True when the item is recorded.
bool IsRecorded(const std::string& screenId, const std::string& table, const std::string& id,
                std::string* state = nullptr);

// True for a finite number; a speed or a time that divides must also be
// above 0 (see IsPositive).
bool IsFinite(float value);
bool IsPositive(float value);

// Money plus an amount, held to the range of an int.
int AddSaturated(int money, int amount);

// Empties the user data's record of the item on the pointer (nothing held);
// writes, and tells the listeners, only when something was recorded.
void ClearHeldItem();

// How a flight is run to its end when its location is left: `steps` updates
// of `step` seconds, which together cover `limit` seconds. The step is the
// given one, or a frame's when that is 0 or not a number, and never so small
// that the run would take more than a bounded number of updates.
struct SettleRun {
    float step;
    long steps;
};
SettleRun SettleRunFor(float dt, float limit);

}  // namespace items
