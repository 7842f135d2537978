// OpenGL 2.1 drawing into the window's context. Quads are gathered into one
// vertex array and drawn with one call per run of the same texture and
// blend mode; lines likewise per run. Render targets are framebuffer objects.
#pragma once

#include "engine/gfx/gl/gl_functions.h"
#include "engine/gfx/graphics.h"

#include <cstdint>
#include <vector>

namespace engine {

class GlGraphics final : public Graphics {
public:
    GlGraphics(Window& window, bool zbuffer);
    ~GlGraphics() override;

    bool BeginScene(HTARGET target) override;
    void EndScene() override;
    void Clear(DWORD color) override;
    void RenderQuad(const hgeQuad& quad) override;
    void RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z) override;
    bool ReadPicture(Image* out) override;
    int FrameDrawCalls() const override { return frame_draw_calls_; }

protected:
    bool UploadTexture(Texture& tex) override;
    void UpdateTexture(Texture& tex, int left, int top, int width, int height) override;
    void ReleaseTexture(Texture& tex) override;
    bool PrepareTarget(Target& target, Texture& picture) override;
    void ReleaseTarget(Target& target) override;

private:
    struct Vertex {
        float x, y, z;
        std::uint8_t rgba[4];
        float u, v;
    };

    void Flush();
    void StartRun(bool lines, Texture* tex, int blend);
    void AddVertex(const hgeVertex& v);
    void SetupView(int width, int height);
    // Keeps the finished picture, since the back buffer is undefined once presented.
    void KeepPicture();

    Window& window_;
    GlFunctions gl_;
    bool zbuffer_;
    bool in_scene_ = false;
    Target* target_ = nullptr;
    int frame_draw_calls_ = 0;
    unsigned kept_picture_ = 0;   // texture holding the last presented picture
    int kept_width_ = 0, kept_height_ = 0;

    std::vector<Vertex> vertices_;
    bool run_open_ = false;
    bool run_lines_ = false;
    Texture* run_texture_ = nullptr;
    int run_blend_ = 0;
};

}  // namespace engine
