#include "engine/gfx/null/null_graphics.h"

namespace engine {

bool NullGraphics::BeginScene(HTARGET) {
    if (in_scene_) return false;
    in_scene_ = true;
    return true;
}

void NullGraphics::EndScene() {
    if (!in_scene_) return;
    in_scene_ = false;
    ++presented_;
}

}  // namespace engine
