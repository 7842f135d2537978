// OpenGL 2.1 drawing into the window's context. Quads are gathered into one
// vertex array and drawn by the shared batch rule: one call per run of the
// same blend mode over a few textures, each vertex naming its texture's
// unit; lines likewise per run. Without shaders, one texture per call. On a
// software renderer, where a program that chooses among several units
// samples every one of them for every pixel, a batch of several textures
// whose quads sample inside their textures is drawn in one call from an
// atlas page (gl_atlas.h) with one sample a pixel: at the nearest texel
// where texels meet pixels, else linearly, with one program for the whole
// batch (the texture alone for white vertices). Other batches that cover
// many pixels are drawn one run of a texture at a time, each as cheaply as
// gives the same picture.
// Render targets are framebuffer objects.
#pragma once

#include "engine/gfx/draw_batch.h"
#include "engine/gfx/gl/gl_atlas.h"
#include "engine/gfx/gl/gl_functions.h"
#include "engine/gfx/gl/gl_quad_programs.h"
#include "engine/gfx/graphics.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class GlGraphics final : public Graphics {
public:
    GlGraphics(Window& window, bool zbuffer) : window_(window), zbuffer_(zbuffer) {}
    ~GlGraphics() override;
    void StartDevice() override;

    bool BeginScene(HTARGET target) override;
    void EndScene() override;
    void Clear(DWORD color) override;
    void RenderQuad(const hgeQuad& quad) override;
    void RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z) override;
    bool ReadPicture(Image* out) override;
    int FrameDrawCalls() const override { return frame_draw_calls_; }
    bool SetVsync(bool on) override { return SwapWithDisplay(on); }
    // Textures copied onto the atlas page so far.
    long AtlasCopies() const { return atlas_.Copies(); }

protected:
    bool UploadTexture(Texture& tex) override;
    void UpdateTexture(Texture& tex, int left, int top, int width, int height) override;
    void ReleaseTexture(Texture& tex) override;
    bool ReadTexture(Texture& tex) override;
    bool CanReadTextures() const override { return true; }
    bool PrepareTarget(Target& target, Texture& picture) override;
    void ReleaseTarget(Target& target) override;

private:
    struct Vertex {
        float x, y, z;
        std::uint8_t rgba[4];
        float u, v;
        float slot;   // texture unit, -1 untextured
    };

    void Flush();
    // Whether the open batch is drawn one run of a texture at a time: where
    // every pixel of a batch of several textures costs a sample per texture
    // (software renderers) and that costs more than the extra draw calls.
    bool SplitsBatch() const;
    // `from_atlas`: the batch's quads sample the atlas page (MoveOntoAtlas).
    void DrawRunsApart(bool from_atlas, bool texels_meet_pixels);
    // Whether the open batch draws from the atlas page: several textures,
    // every quad inside its texture's edges; copies them there.
    bool UsesAtlas();
    // Points the batch's textured vertices at their textures' copies on the page.
    void MoveOntoAtlas();
    // Over vertices [first, end) of the open batch: every vertex white;
    // every quad showing `tex` one texel to a pixel (see texel_mapping.h).
    bool RunIsWhite(std::size_t first, std::size_t end) const;
    bool RunMapsTexelsToPixels(std::size_t first, std::size_t end, const Texture& tex) const;
    // Sets the state of the batch about to be drawn: textures, colour and blend modes.
    void ApplyBatchState(bool runs_apart);
    // Draws with the fixed pipeline from here on, as the driver refused a
    // batch program; texturing on, in the open batch's colour mode.
    void StopShaders();
    void AddVertex(const hgeVertex& v, int slot);
    // The viewport and projection for a picture of `width` x `height` units
    // at (x, y) of the framebuffer, `pixels_wide` x `pixels_high` pixels;
    // notes whether that is a pixel a unit.
    void SetupView(int x, int y, int pixels_wide, int pixels_high, int width, int height);
    // The open batch's blend mode, for the programs' colour or the fixed pipeline's.
    void ApplyBlend();
    // The black of the whole window, put off from BeginScene until drawing starts.
    void ClearWindowIfPending();
    // Keeps the finished picture where the back buffer is undefined once presented.
    void KeepPicture();

    Window& window_;
    GlFunctions gl_;
    bool zbuffer_;
    bool in_scene_ = false;
    bool shaders_ = false;   // the batch programs draw, else the fixed pipeline
    bool slot_array_ = false;   // the slot attribute's array is on (it stays on after StopShaders)
    bool split_large_batches_ = false;
    double batch_pixels_ = 0;   // the open batch's quads' area, while splitting is on
    int batch_runs_ = 0;        // its runs of one texture
    bool batch_texels_meet_pixels_ = true;   // its textured quads show a texel a pixel (texel_mapping.h)
    bool batch_inside_textures_ = true;      // their texture coordinates lie within 0..1
    Target* target_ = nullptr;
    int frame_draw_calls_ = 0;
    bool window_black_pending_ = false;
    bool depth_ = false;   // the scene's surface has a depth test
    bool pixels_are_units_ = false;   // the scene's surface has a pixel a unit
    bool presented_ = false;
    bool software_ = false;   // a renderer on the CPU: presenting copies the back buffer
    unsigned kept_picture_ = 0;   // elsewhere, a texture holding the last presented picture
    int kept_width_ = 0, kept_height_ = 0;
    GLint max_viewport_[2] = {0, 0};   // the driver's largest viewport

    GlQuadPrograms programs_{gl_};
    GlAtlas atlas_{gl_};
    std::vector<Vertex> vertices_;
    DrawBatch<Texture*> batch_;
};

}  // namespace engine
