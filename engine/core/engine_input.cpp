/*
 * Forwards input calls to the engine's input object. While there is none, queries answer 0 or
 * false and setting the mouse position does nothing, so callers need no check of their own.
 */
#include "engine/core/engine.h"

#include "engine/input/input.h"

namespace engine {

// Without an input object both outputs are still written, as 0, and either pointer may then be
// null.
void Engine::Input_GetMousePos(float* x, float* y) {
    if (input_) {
        input_->GetMousePos(x, y);
        return;
    }
    if (x) *x = 0;
    if (y) *y = 0;
}

void Engine::Input_SetMousePos(float x, float y) {
    if (input_) input_->SetMousePos(x, y);
}

int Engine::Input_GetMouseWheel() { return input_ ? input_->GetMouseWheel() : 0; }
bool Engine::Input_IsMouseOver() { return input_ && input_->IsMouseOver(); }
bool Engine::Input_KeyDown(int key) { return input_ && input_->IsKeyDown(key); }
bool Engine::Input_KeyUp(int key) { return input_ && input_->IsKeyUp(key); }
bool Engine::Input_GetKeyState(int key) { return input_ && input_->GetKeyState(key); }
int Engine::Input_GetKey() { return input_ ? input_->GetKey() : 0; }
int Engine::Input_GetChar() { return input_ ? input_->GetChar() : 0; }
bool Engine::Input_GetEvent(hgeInputEvent* event) { return input_ && input_->GetEvent(event); }

}  // namespace engine
