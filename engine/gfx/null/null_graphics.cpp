/*
 * Records drawing in memory instead of showing it. Quads and lines pile up across scenes, those
 * into targets included, until the screen's scene ends; the next BeginScene then empties the
 * record, so a finished frame can be read in between. Draw calls are counted through the batch,
 * which BeginScene and Clear close.
 */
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
    batch_.Close();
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
    // Clearing a target leaves the screen's colour, which ReadPicture returns, as it was.
    if (!target_) clear_color_ = color;
    batch_.Close();   // a clear ends the draw call, as it does on OpenGL
}

void NullGraphics::RenderQuad(const hgeQuad& quad) {
    if (!in_scene_) return;
    // A quad with a freed texture draws untextured, as on OpenGL.
    const HTEXTURE tex = FindTexture(quad.tex) ? quad.tex : 0;
    batch_.Place(Primitive::kQuads, tex, quad.blend, [this] { ++draw_calls_; });
    DrawnQuad drawn;
    // Keeps the texture handle as submitted, even where the batch above counted the quad as
    // untextured.
    static_cast<hgeQuad&>(drawn) = quad;
    drawn.target = target_;
    quads_.push_back(drawn);
}

void NullGraphics::RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z) {
    if (!in_scene_) return;
    batch_.Place(Primitive::kLines, HTEXTURE{0}, BLEND_DEFAULT, [this] { ++draw_calls_; });
    lines_.push_back({x1, y1, x2, y2, color, z, target_});
}

bool NullGraphics::ReadPicture(Image* out) {
    out->width = width_;
    out->height = height_;
    out->pixels.assign(static_cast<std::size_t>(width_) * height_, clear_color_);
    return true;
}

}  // namespace engine
