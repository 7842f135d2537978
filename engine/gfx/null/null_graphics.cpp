#include "engine/gfx/null/null_graphics.h"

namespace engine {

bool NullGraphics::BeginScene(HTARGET target) {
    if (in_scene_ || (target && !FindTarget(target))) return false;
    if (frame_done_) {
        quads_.clear();
        lines_.clear();
        draw_calls_ = 0;
        frame_done_ = false;
    }
    in_scene_ = true;
    target_ = target;
    run_open_ = false;
    return true;
}

void NullGraphics::EndScene() {
    if (!in_scene_) return;
    in_scene_ = false;
    if (target_) return;
    frame_done_ = true;
    ++presented_;
}

void NullGraphics::Clear(DWORD color) {
    if (!target_) clear_color_ = color;
    run_open_ = false;   // a clear ends the run, as it flushes on OpenGL
}

void NullGraphics::RenderQuad(const hgeQuad& quad) {
    if (!in_scene_) return;
    // A quad with a freed texture draws untextured, as on OpenGL.
    const HTEXTURE tex = FindTexture(quad.tex) ? quad.tex : 0;
    if (!run_open_ || run_is_line_ || run_texture_ != tex || run_blend_ != quad.blend) {
        ++draw_calls_;
        run_open_ = true;
        run_is_line_ = false;
        run_texture_ = tex;
        run_blend_ = quad.blend;
    }
    DrawnQuad drawn;
    static_cast<hgeQuad&>(drawn) = quad;
    drawn.target = target_;
    quads_.push_back(drawn);
}

void NullGraphics::RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z) {
    if (!in_scene_) return;
    if (!run_open_ || !run_is_line_) {
        ++draw_calls_;
        run_open_ = true;
        run_is_line_ = true;
    }
    lines_.push_back({x1, y1, x2, y2, color, z, target_});
}

bool NullGraphics::ReadPicture(Image* out) {
    out->width = width_;
    out->height = height_;
    out->pixels.assign(static_cast<std::size_t>(width_) * height_, clear_color_);
    return true;
}

}  // namespace engine
