// Headless drawing: nothing reaches a screen; the frame's clear colour and
// the count of presented frames are kept for tests.
#pragma once

#include "engine/gfx/graphics.h"

namespace engine {

class NullGraphics final : public Graphics {
public:
    bool BeginScene(HTARGET) override;
    void EndScene() override;
    void Clear(DWORD color) override { clear_color_ = color; }

    DWORD ClearColor() const { return clear_color_; }
    int PresentedFrames() const { return presented_; }

private:
    bool in_scene_ = false;
    DWORD clear_color_ = 0;
    int presented_ = 0;
};

}  // namespace engine
