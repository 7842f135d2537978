#include "engine/core/engine.h"

#include "engine/gfx/graphics.h"

namespace engine {

bool Engine::Gfx_BeginScene(HTARGET target) { return graphics_ && graphics_->BeginScene(target); }
void Engine::Gfx_EndScene() {
    if (graphics_) graphics_->EndScene();
}
void Engine::Gfx_Clear(DWORD color) {
    if (graphics_) graphics_->Clear(color);
}
void Engine::Gfx_RenderLine(float, float, float, float, DWORD, float) {}
void Engine::Gfx_RenderQuad(const hgeQuad*) {}
void Engine::System_Snapshot(const char*) {}
HTARGET Engine::Target_Create(int, int, bool) { return 0; }
void Engine::Target_Free(HTARGET) {}
HTEXTURE Engine::Texture_Create(int, int) { return 0; }
HTEXTURE Engine::Texture_Load(const char*, DWORD, bool) { return 0; }
void Engine::Texture_Free(HTEXTURE) {}
int Engine::Texture_GetWidth(HTEXTURE, bool) { return 0; }
int Engine::Texture_GetHeight(HTEXTURE, bool) { return 0; }
DWORD* Engine::Texture_Lock(HTEXTURE, bool, int, int, int, int) { return nullptr; }
void Engine::Texture_Unlock(HTEXTURE) {}

}  // namespace engine
