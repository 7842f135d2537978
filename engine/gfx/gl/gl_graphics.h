// OpenGL drawing into the window's context.
#pragma once

#include "engine/gfx/graphics.h"

namespace engine {

class GlGraphics final : public Graphics {
public:
    explicit GlGraphics(Window& window) : window_(window) {}
    bool BeginScene(HTARGET target) override;
    void EndScene() override;
    void Clear(DWORD color) override;

private:
    Window& window_;
    bool in_scene_ = false;
};

}  // namespace engine
