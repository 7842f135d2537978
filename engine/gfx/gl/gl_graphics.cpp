#include "engine/gfx/gl/gl_graphics.h"

#include "engine/window/window.h"

#include <GL/gl.h>

namespace engine {

bool GlGraphics::BeginScene(HTARGET) {
    if (in_scene_) return false;
    in_scene_ = true;
    // Letterbox bars stay black; the picture is drawn inside the viewport.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const Viewport v = window_.GetViewport();
    glViewport(v.x, v.y, v.width, v.height);
    glScissor(v.x, v.y, v.width, v.height);
    glEnable(GL_SCISSOR_TEST);
    return true;
}

void GlGraphics::EndScene() {
    if (!in_scene_) return;
    in_scene_ = false;
    window_.Present();
}

void GlGraphics::Clear(DWORD color) {
    glClearColor(GETR(color) / 255.0f, GETG(color) / 255.0f, GETB(color) / 255.0f, GETA(color) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
