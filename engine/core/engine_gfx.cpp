/*
 * Passes scene, drawing, target and texture calls to the graphics object, and does nothing or
 * gives 0, false or null while there is none. The window may still be opening during the game's
 * set-up, so beginning a scene, creating targets or textures, locking and taking snapshots first
 * wait for it. Ending the first scene drawn on the screen also logs how long the start took.
 */
#include "engine/core/engine.h"

#include "engine/core/start_clock.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/image_codec.h"
#include "engine/platform/platform.h"

#include <cstdio>

namespace engine {

bool Engine::Gfx_BeginScene(HTARGET target) {
    if (!graphics_) return false;
    AwaitWindow();
    if (!graphics_->BeginScene(target)) return false;
    // Set only once the scene has really begun. Target 0 is the screen, so a scene drawn into a
    // render target doesn't count as the first frame.
    screen_scene_ = target == 0;
    return true;
}

void Engine::Gfx_EndScene() {
    if (!graphics_) return;
    graphics_->EndScene();
    if (screen_scene_ && !first_frame_logged_) {
        first_frame_logged_ = true;
        LogStartSteps();
    }
    screen_scene_ = false;
}

// The spans overlap, as set-up and window opening run side by side, so they don't add up to the
// total. With began 40, video_started 90, devices_ready 100, first_update 250, window_ready 300
// and now 320, the line gives 40, 50, 150 and 210 ms, and 70 ms for the first frame.
void Engine::LogStartSteps() {
    // Wall times would make the logs of a virtual clock's replays differ.
    if (timer_.FixedStep() > 0.0) return;
    const StartSteps& s = start_steps_;
    const double now = MsSinceProcessStart();
    // Before the engine: loading the program and the game's own first steps.
    // The window and its context open beside the game's set-up, which waits
    // for them only where it first needs them (at the latest, its first turn).
    const double first_update = s.first_update >= 0 ? s.first_update : now;
    // A time still at -1 was not recorded, so the present moment stands in for it.
    const double window_ready = s.window_ready >= 0 ? s.window_ready : now;
    System_Log("Start: first frame presented %.0f ms after the process started (before the window %.0f ms, "
               "video %.0f ms, the game's set-up %.0f ms beside the window and OpenGL context, which were ready "
               "%.0f ms after the video and waited for %.0f ms; the first frame %.0f ms)",
               now, s.began, s.video_started - s.began, first_update - s.devices_ready,
               window_ready - s.video_started, s.window_wait, now - first_update);
}

void Engine::Gfx_Clear(DWORD color) {
    if (graphics_) graphics_->Clear(color);
}

void Engine::Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z) {
    if (graphics_) graphics_->RenderLine(x1, y1, x2, y2, color, z);
}

void Engine::Gfx_RenderQuad(const hgeQuad* quad) {
    if (graphics_ && quad) graphics_->RenderQuad(*quad);
}

// Without a name the first free one from shot001.bmp to shot999.bmp is taken, so gaps are filled:
// with 001 and 003 present it writes 002. When all are in use it logs that and writes nothing.
void Engine::System_Snapshot(const char* filename) {
    if (!graphics_) return;
    AwaitWindow();
    std::string path;
    if (filename && *filename) {
        path = files_.MakePath(filename);
    } else {
        for (int i = 1; i < 1000 && path.empty(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "shot%03d.bmp", i);
            const std::string candidate = files_.MakePath(name);
            if (!platform::PathExists(candidate)) path = candidate;
        }
        if (path.empty()) {
            System_Log("System_Snapshot: no free snapshot name is left");
            return;
        }
    }
    Image picture;
    // If the picture can't be read no file is written; both failures leave the same log line.
    if (!graphics_->ReadPicture(&picture) || !WriteBmp(path, picture)) {
        System_Log("System_Snapshot: can't write %s", path.c_str());
    }
}

HTARGET Engine::Target_Create(int width, int height, bool zbuffer) {
    if (!graphics_) return 0;
    AwaitWindow();
    const HTARGET target = graphics_->CreateTarget(width, height, zbuffer);
    if (!target) System_Log("Target_Create: can't create a %dx%d render target", width, height);
    return target;
}

void Engine::Target_Free(HTARGET target) {
    if (graphics_) graphics_->FreeTarget(target);
}

HTEXTURE Engine::Texture_Create(int width, int height) {
    if (!graphics_) return 0;
    AwaitWindow();
    const HTEXTURE tex = graphics_->CreateTexture(width, height);
    if (!tex) System_Log("Texture_Create: can't create a %dx%d texture", width, height);
    return tex;
}

// Unlike Texture_Create, this goes to the graphics object without calling AwaitWindow first. The
// size argument is ignored, and the file's bytes are freed on return.
HTEXTURE Engine::Texture_Load(const char* filename, DWORD, bool mipmap) {
    if (!graphics_ || !filename) return 0;
    std::vector<unsigned char> data;
    if (!LoadFile(filename, &data)) {
        System_Log("Texture_Load: can't find %s", filename);
        return 0;
    }
    std::string error;
    const HTEXTURE tex = graphics_->LoadTexture(data.data(), data.size(), mipmap, &error);
    if (!tex) System_Log("Texture_Load: can't load %s: %s", filename, error.c_str());
    return tex;
}

void Engine::Texture_Free(HTEXTURE tex) {
    if (graphics_) graphics_->FreeTexture(tex);
}

// The second argument has no effect here or in Texture_GetHeight: both values give the same size.
int Engine::Texture_GetWidth(HTEXTURE tex, bool) { return graphics_ ? graphics_->TextureWidth(tex) : 0; }

int Engine::Texture_GetHeight(HTEXTURE tex, bool) { return graphics_ ? graphics_->TextureHeight(tex) : 0; }

// The rectangle is passed on without a check here, and null comes back when there is no graphics
// object.
DWORD* Engine::Texture_Lock(HTEXTURE tex, bool read_only, int left, int top, int width, int height) {
    if (!graphics_) return nullptr;
    AwaitWindow();
    return graphics_->LockTexture(tex, read_only, left, top, width, height);
}

void Engine::Texture_Unlock(HTEXTURE tex) {
    if (graphics_) graphics_->UnlockTexture(tex);
}

}  // namespace engine
