#include "engine/core/engine.h"

#include "engine/input/input.h"

namespace engine {

void Engine::Input_GetMousePos(float* x, float* y) {
    if (x) *x = 0;
    if (y) *y = 0;
}
void Engine::Input_SetMousePos(float, float) {}
int Engine::Input_GetMouseWheel() { return 0; }
bool Engine::Input_IsMouseOver() { return false; }
bool Engine::Input_KeyDown(int) { return false; }
bool Engine::Input_KeyUp(int) { return false; }
bool Engine::Input_GetKeyState(int) { return false; }
int Engine::Input_GetKey() { return 0; }
int Engine::Input_GetChar() { return 0; }
bool Engine::Input_GetEvent(hgeInputEvent*) { return false; }

}  // namespace engine
