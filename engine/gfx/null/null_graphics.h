// Headless drawing: nothing reaches a screen. Textures, locks and targets
// work as with OpenGL, and each frame's quads and lines are kept, in the
// order drawn, so tests can check what was drawn. A frame's record starts
// with the first scene after the screen's scene ended.
#pragma once

#include "engine/gfx/draw_batch.h"
#include "engine/gfx/graphics.h"

#include <vector>

namespace engine {

class NullGraphics final : public Graphics {
public:
    // A quad as submitted, with the target it went to (0: the screen).
    struct DrawnQuad : hgeQuad {
        HTARGET target = 0;
    };
    struct DrawnLine {
        float x1, y1, x2, y2;
        DWORD color;
        float z;
        HTARGET target;
    };

    NullGraphics(int width, int height) : width_(width), height_(height) {}
    ~NullGraphics() override { ReleaseAll(); }

    bool BeginScene(HTARGET target) override;
    void EndScene() override;
    void Clear(DWORD color) override;
    void RenderQuad(const hgeQuad& quad) override;
    void RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z) override;
    // Headless there are no pixels: the picture is the screen's clear colour.
    bool ReadPicture(Image* out) override;
    int FrameDrawCalls() const override { return draw_calls_; }

    const std::vector<DrawnQuad>& FrameQuads() const { return quads_; }
    const std::vector<DrawnLine>& FrameLines() const { return lines_; }
    DWORD ClearColor() const { return clear_color_; }
    int PresentedFrames() const { return presented_; }
    bool InScene() const { return in_scene_; }

protected:
    bool UploadTexture(Texture&) override { return true; }
    void UpdateTexture(Texture&, int, int, int, int) override {}
    void ReleaseTexture(Texture&) override {}
    bool PrepareTarget(Target&, Texture&) override { return true; }
    void ReleaseTarget(Target&) override {}

private:
    int width_, height_;
    bool in_scene_ = false;
    bool frame_done_ = true;
    HTARGET target_ = 0;
    DWORD clear_color_ = 0;
    int presented_ = 0;
    std::vector<DrawnQuad> quads_;
    std::vector<DrawnLine> lines_;
    // Draw calls counted by the OpenGL back end's rule.
    int draw_calls_ = 0;
    DrawBatch<HTEXTURE> batch_;
};

}  // namespace engine
