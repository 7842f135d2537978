#include "engine/gfx/gl/gl_graphics.h"

#include "engine/gfx/texel_mapping.h"
#include "engine/window/window.h"

#include <cstring>

namespace engine {

namespace {

// Pixels that sampling one more texture unit must cover before a batch is
// split into one draw call per run of a texture, on a software renderer: a
// draw call's cost, with its texture and program change, in pixels sampled,
// so that a batch is split only where the samples saved outweigh the calls
// added.
constexpr double kPixelsPerDrawCall = 8192.0;
// The same where the batch samples nearest texels (every quad shows its
// texture one texel to a pixel), as each sample costs less.
constexpr double kNearestPixelsPerDrawCall = 4 * kPixelsPerDrawCall;

// Mesa's and others' renderers that run the shaders on the CPU.
bool IsSoftwareRenderer() {
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"}) {
        if (std::strstr(name, soft)) return true;
    }
    return false;
}

void SetFilter(Texture& tex, bool linear) {
    const int wanted = linear ? 1 : 0;
    if (tex.gl_filter == wanted) return;
    tex.gl_filter = wanted;
    GLint min_filter = linear ? GL_LINEAR : GL_NEAREST;
    if (tex.mipmap) min_filter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
}

// The viewport's span along a side of `size` pixels: the smallest power of
// two at least twice the size, within the driver's `largest`; the size itself
// where no power of two from the size up is allowed.
int ViewSpan(int size, int largest) {
    long span = 1;
    while (span < 2L * size && span * 2 <= largest) span *= 2;
    return span >= size ? static_cast<int>(span) : size;
}

// Texture colour plus vertex colour, alpha multiplied; or both multiplied.
void SetColorMode(bool add) {
    if (!add) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        return;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
}

}  // namespace

void GlGraphics::StartDevice() {
    gl_.Load();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, max_viewport_);
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    const int slots = units < GlQuadPrograms::kMaxTextures ? units : GlQuadPrograms::kMaxTextures;
    if (slots > 1 && programs_.Build(slots)) {
        shaders_ = true;
        slot_array_ = true;
        batch_ = DrawBatch<Texture*>(slots);
        gl_.EnableVertexAttribArray(GlQuadPrograms::kSlotAttribute);
    } else {
        batch_ = DrawBatch<Texture*>(1);
    }
    vertices_.reserve(4 * 4096);
    software_ = IsSoftwareRenderer();
    split_large_batches_ = software_ && shaders_;
}

GlGraphics::~GlGraphics() {
    ReleaseAll();
    if (kept_picture_) {
        GLuint name = kept_picture_;
        glDeleteTextures(1, &name);
    }
}

void GlGraphics::SetupView(int x, int y, int pixels_wide, int pixels_high, int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Top-left origin; depth 0 is nearest, 1 farthest.
    pixels_are_units_ = pixels_wide == width && pixels_high == height;
    if (pixels_are_units_) {
        // A pixel a unit: the viewport reaches past the picture on every
        // side, so that quads partly outside the picture still lie inside
        // the viewport. Mesa's software renderer sends a stretch of a call
        // with any vertex outside the viewport through its clipping stage a
        // triangle at a time, a slow path on the main thread; pixels outside
        // the framebuffer or the scissor are never drawn either way. The viewport spans a power of two each way,
        // so the projection's factors are exact and every vertex lands on
        // the pixel it would without the margin.
        const int span_x = ViewSpan(width, max_viewport_[0]), span_y = ViewSpan(height, max_viewport_[1]);
        const int left = (span_x - width) / 2, below = (span_y - height) / 2;
        glViewport(x - left, y - below, span_x, span_y);
        glOrtho(-left, span_x - left, height + below, height + below - span_y, 0, -1);
    } else {
        glViewport(x, y, pixels_wide, pixels_high);
        glOrtho(0, width, height, 0, 0, -1);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

bool GlGraphics::BeginScene(HTARGET handle) {
    if (in_scene_) return false;
    Target* target = nullptr;
    if (handle) {
        target = FindTarget(handle);
        if (!target) return false;
    }
    in_scene_ = true;
    target_ = target;
    batch_.Close();
    if (target) {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, target->gl_framebuffer);
        glDisable(GL_SCISSOR_TEST);
        SetupView(0, 0, target->width, target->height, target->width, target->height);
    } else {
        frame_draw_calls_ = 0;
        if (gl_.HasFramebuffers()) gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        // Letterbox bars stay black; the picture is drawn inside the viewport.
        // The window is cleared before the first drawing, unless a clear of
        // a picture that covers it comes first.
        window_black_pending_ = true;
        const Viewport v = window_.GetViewport();
        glScissor(v.x, v.y, v.width, v.height);
        glEnable(GL_SCISSOR_TEST);
        SetupView(v.x, v.y, v.width, v.height, window_.LogicalWidth(), window_.LogicalHeight());
    }
    depth_ = target ? target->zbuffer : zbuffer_;
    if (depth_) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    return true;
}

void GlGraphics::ClearWindowIfPending() {
    if (!window_black_pending_) return;
    window_black_pending_ = false;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
}

void GlGraphics::EndScene() {
    if (!in_scene_) return;
    ClearWindowIfPending();
    Flush();
    batch_.Close();
    in_scene_ = false;
    if (target_) {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        target_ = nullptr;
        return;
    }
    // Software renderers present by copying the back buffer, which keeps the
    // picture for a snapshot; elsewhere it is undefined once presented, and
    // the picture is copied (a small cost on a graphics card).
    if (!software_) KeepPicture();
    atlas_.EndFrame();
    window_.Present();
    presented_ = true;
    FramePresented();
}

void GlGraphics::KeepPicture() {
    const Viewport v = window_.GetViewport();
    if (v.width <= 0 || v.height <= 0) return;
    if (!kept_picture_) {
        GLuint name = 0;
        glGenTextures(1, &name);
        kept_picture_ = name;
    }
    glBindTexture(GL_TEXTURE_2D, kept_picture_);
    if (kept_width_ != v.width || kept_height_ != v.height) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, v.width, v.height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        kept_width_ = v.width;
        kept_height_ = v.height;
    }
    glReadBuffer(GL_BACK);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, v.x, v.y, v.width, v.height);
    batch_.Close();   // the bound texture changed
}

void GlGraphics::Clear(DWORD color) {
    if (!in_scene_) return;
    Flush();
    if (window_black_pending_) {
        const Viewport v = window_.GetViewport();
        int width = 0, height = 0;
        CurrentDrawableSize(&width, &height);
        const bool covers = v.x == 0 && v.y == 0 && v.width == width && v.height == height;
        if (covers) window_black_pending_ = false;
        ClearWindowIfPending();
    }
    glClearColor(static_cast<float>(GETR(color)) / 255.0f, static_cast<float>(GETG(color)) / 255.0f,
                 static_cast<float>(GETB(color)) / 255.0f, static_cast<float>(GETA(color)) / 255.0f);
    // Depth only where a depth test reads it.
    if (depth_) glDepthMask(GL_TRUE);
    glClear(depth_ ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    batch_.Close();
}

void GlGraphics::ApplyBatchState(bool runs_apart) {
    const int blend = batch_.Blend();
    const bool color_add = (blend & BLEND_COLORADD) != 0;
    if (shaders_) {
        // Slot i on unit i; the program samples as many units as the batch uses.
        const int used = batch_.TexturesUsed();
        for (int i = used - 1; i >= 0; --i) {
            gl_.ActiveTexture(GL_TEXTURE0 + i);
            Texture* tex = batch_.TextureAt(i);
            glBindTexture(GL_TEXTURE_2D, tex->gl_name);
            SetFilter(*tex, FilterLinear() && !(split_large_batches_ && batch_texels_meet_pixels_));
        }
        // Runs drawn apart choose their program run by run.
        if (!runs_apart && !programs_.Use(used, color_add)) StopShaders();
    }
    if (!shaders_) {
        Texture* tex = batch_.TexturesUsed() ? batch_.TextureAt(0) : nullptr;
        if (tex) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, tex->gl_name);
            SetFilter(*tex, FilterLinear());
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        SetColorMode(color_add);
    }
    ApplyBlend();
    glDepthMask((blend & BLEND_ZWRITE) ? GL_TRUE : GL_FALSE);
}

void GlGraphics::ApplyBlend() {
    const GLenum destination = (batch_.Blend() & BLEND_ALPHABLEND) ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE;
    if (shaders_) {
        // The programs' colour comes premultiplied by its alpha.
        gl_.BlendFuncSeparate(GL_ONE, destination, GL_SRC_ALPHA, destination);
    } else {
        glBlendFunc(GL_SRC_ALPHA, destination);
    }
}

void GlGraphics::StopShaders() {
    shaders_ = false;
    split_large_batches_ = false;
    gl_.UseProgram(0);
    glEnable(GL_TEXTURE_2D);
    SetColorMode((batch_.Blend() & BLEND_COLORADD) != 0);
    ApplyBlend();
}

void GlGraphics::AddVertex(const hgeVertex& v, int slot) {
    Vertex out;
    out.x = v.x;
    out.y = v.y;
    out.z = v.z;
    out.rgba[0] = static_cast<std::uint8_t>(GETR(v.col));
    out.rgba[1] = static_cast<std::uint8_t>(GETG(v.col));
    out.rgba[2] = static_cast<std::uint8_t>(GETB(v.col));
    out.rgba[3] = static_cast<std::uint8_t>(GETA(v.col));
    out.u = v.tx;
    out.v = v.ty;
    out.slot = static_cast<float>(slot);
    vertices_.push_back(out);
}

void GlGraphics::RenderQuad(const hgeQuad& quad) {
    if (!in_scene_) return;
    ClearWindowIfPending();
    Texture* const picture = UsableTexture(quad.tex);   // a loaded picture is uploaded at its first drawing
    const int slot = batch_.Place(Primitive::kQuads, picture, quad.blend, [this] { Flush(); });
    if (split_large_batches_) {
        if (slot >= 0 && batch_texels_meet_pixels_) {
            const Texture& tex = *batch_.TextureAt(slot);
            QuadCorner corners[4];
            for (int k = 0; k < 4; ++k) corners[k] = {quad.v[k].x, quad.v[k].y, quad.v[k].tx, quad.v[k].ty};
            batch_texels_meet_pixels_ =
                pixels_are_units_ && !tex.mipmap && MapsTexelsToPixels(corners, tex.width, tex.height);
        }
        if (slot >= 0 && batch_inside_textures_) {
            for (const hgeVertex& v : quad.v) {
                if (v.tx < 0 || v.tx > 1 || v.ty < 0 || v.ty > 1) batch_inside_textures_ = false;
            }
        }
        float left = quad.v[0].x, right = left, top = quad.v[0].y, bottom = top;
        for (const hgeVertex& v : quad.v) {
            left = v.x < left ? v.x : left;
            right = v.x > right ? v.x : right;
            top = v.y < top ? v.y : top;
            bottom = v.y > bottom ? v.y : bottom;
        }
        batch_pixels_ += static_cast<double>(right - left) * (bottom - top);
        if (vertices_.empty() || vertices_.back().slot != static_cast<float>(slot)) ++batch_runs_;
    }
    for (const hgeVertex& v : quad.v) AddVertex(v, slot);
}

void GlGraphics::RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z) {
    if (!in_scene_) return;
    ClearWindowIfPending();
    const int slot = batch_.Place(Primitive::kLines, nullptr, BLEND_DEFAULT, [this] { Flush(); });
    // Through pixel centres, so a line on whole coordinates covers whole pixels.
    AddVertex({x1 + 0.5f, y1 + 0.5f, z, color, 0, 0}, slot);
    AddVertex({x2 + 0.5f, y2 + 0.5f, z, color, 0, 0}, slot);
}

bool GlGraphics::SplitsBatch() const {
    const int textures = batch_.TexturesUsed();
    return split_large_batches_ && batch_.Kind() == Primitive::kQuads && textures > 1 &&
           batch_pixels_ * (textures - 1) >
               (batch_texels_meet_pixels_ ? kNearestPixelsPerDrawCall : kPixelsPerDrawCall) * (batch_runs_ - 1);
}

bool GlGraphics::UsesAtlas() {
    const int textures = batch_.TexturesUsed();
    if (!split_large_batches_ || batch_.Kind() != Primitive::kQuads || textures < 2 || !batch_inside_textures_) {
        return false;
    }
    Texture* held[DrawBatch<Texture*>::kTextureSlots];
    for (int i = 0; i < textures; ++i) held[i] = batch_.TextureAt(i);
    return atlas_.Hold(held, textures, target_ ? target_->gl_framebuffer : 0);
}

void GlGraphics::MoveOntoAtlas() {
    float left[DrawBatch<Texture*>::kTextureSlots], top[DrawBatch<Texture*>::kTextureSlots];
    float width[DrawBatch<Texture*>::kTextureSlots], height[DrawBatch<Texture*>::kTextureSlots];
    const float page_width = static_cast<float>(GlAtlas::kPageWidth);
    const float page_height = static_cast<float>(GlAtlas::kPageHeight);
    for (int i = 0; i < batch_.TexturesUsed(); ++i) {
        const Texture& tex = *batch_.TextureAt(i);
        int x = 0, y = 0;
        atlas_.Origin(tex, &x, &y);
        left[i] = static_cast<float>(x);
        top[i] = static_cast<float>(y);
        width[i] = static_cast<float>(tex.width);
        height[i] = static_cast<float>(tex.height);
    }
    // Untextured quads sample a texel that leaves their colour as it is.
    const float plain_u = (batch_.Blend() & BLEND_COLORADD) ? GlAtlas::kBlackU : GlAtlas::kWhiteU;
    for (Vertex& v : vertices_) {
        if (v.slot < 0) {
            v.u = plain_u;
            v.v = GlAtlas::kPlainV;
            v.slot = 0;
            continue;
        }
        const int i = static_cast<int>(v.slot);
        v.u = (left[i] + v.u * width[i]) / page_width;
        v.v = (top[i] + v.v * height[i]) / page_height;
        v.slot = 0;
    }
}

void GlGraphics::Flush() {
    if (vertices_.empty()) return;
    const bool atlas = UsesAtlas();
    bool split = !atlas && SplitsBatch();
    // Known for the whole batch only where quads were looked at as placed.
    const bool texels_meet_pixels = split_large_batches_ && batch_texels_meet_pixels_;
    const bool had_shaders = shaders_;
    ApplyBatchState(atlas || split);
    // A program the driver refused: this batch is drawn a run of a texture at
    // a time by the fixed pipeline, and the next ones take one texture each.
    if (had_shaders && !shaders_ && batch_.Kind() == Primitive::kQuads) split = true;
    batch_pixels_ = 0;
    batch_runs_ = 0;
    batch_texels_meet_pixels_ = true;
    batch_inside_textures_ = true;
    if (atlas) MoveOntoAtlas();
    const Vertex* v = vertices_.data();
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &v->x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), v->rgba);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->u);
    if (slot_array_) {
        gl_.VertexAttribPointer(GlQuadPrograms::kSlotAttribute, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), &v->slot);
    }
    if (atlas || split) {
        DrawRunsApart(atlas, texels_meet_pixels);
    } else {
        glDrawArrays(batch_.Kind() == Primitive::kLines ? GL_LINES : GL_QUADS, 0,
                     static_cast<GLsizei>(vertices_.size()));
        ++frame_draw_calls_;
    }
    vertices_.clear();
    if (!shaders_ && batch_.Slots() > 1) batch_ = DrawBatch<Texture*>(1);
}

bool GlGraphics::RunIsWhite(std::size_t first, std::size_t end) const {
    for (std::size_t i = first; i < end; ++i) {
        const std::uint8_t* c = vertices_[i].rgba;
        if ((c[0] & c[1] & c[2] & c[3]) != 0xFF) return false;
    }
    return true;
}

bool GlGraphics::RunMapsTexelsToPixels(std::size_t first, std::size_t end, const Texture& tex) const {
    if (!pixels_are_units_ || tex.mipmap) return false;
    for (std::size_t i = first; i < end; i += 4) {
        QuadCorner corners[4];
        for (int k = 0; k < 4; ++k) {
            const Vertex& v = vertices_[i + k];
            corners[k] = {v.x, v.y, v.u, v.v};
        }
        if (!MapsTexelsToPixels(corners, tex.width, tex.height)) return false;
    }
    return true;
}

void GlGraphics::DrawRunsApart(bool from_atlas, bool texels_meet_pixels) {
    // The batch's textures are bound to their units; each run samples its
    // unit (or the atlas page) through the plain program, which reads unit
    // 0, or the texel program where its vertices are white. A run that shows
    // its texture one texel to a pixel samples the nearest texel: the same
    // picture.
    const bool color_add = (batch_.Blend() & BLEND_COLORADD) != 0;
    const std::size_t count = vertices_.size();
    int bound_unit = -2;
    int program = -1;   // 0 untextured, 1 plain, 2 texel
    for (std::size_t first = 0; first < count;) {
        const float slot = vertices_[first].slot;
        std::size_t end = first + 4;
        while (end < count && vertices_[end].slot == slot) end += 4;
        const int unit = static_cast<int>(slot);
        if (unit >= 0 && from_atlas) {
            if (unit != bound_unit) {
                gl_.ActiveTexture(GL_TEXTURE0);
                atlas_.Bind(FilterLinear() && !texels_meet_pixels);
            }
        } else if (unit >= 0) {
            Texture& tex = *batch_.TextureAt(unit);
            if (unit != bound_unit) {
                gl_.ActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, tex.gl_name);
            }
            SetFilter(tex, FilterLinear() && !(texels_meet_pixels || RunMapsTexelsToPixels(first, end, tex)));
        }
        bound_unit = unit;
        const int wanted = unit < 0 ? 0 : !color_add && RunIsWhite(first, end) ? 2 : 1;
        if (wanted != program && shaders_) {
            const bool ok = wanted == 2 ? programs_.UseTexel() : programs_.UsePlain(unit >= 0, color_add);
            if (!ok) StopShaders();
        }
        if (wanted != program && !shaders_) {
            if (unit >= 0) {
                glEnable(GL_TEXTURE_2D);
            } else {
                glDisable(GL_TEXTURE_2D);
            }
        }
        program = wanted;
        glDrawArrays(GL_QUADS, static_cast<GLint>(first), static_cast<GLsizei>(end - first));
        ++frame_draw_calls_;
        first = end;
    }
    // Unit 0 holds the batch's first texture again, as ApplyBatchState left it.
    if (batch_.TexturesUsed() > 0) glBindTexture(GL_TEXTURE_2D, batch_.TextureAt(0)->gl_name);
}

bool GlGraphics::UploadTexture(Texture& tex) {
    Flush();
    batch_.Close();
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    tex.gl_name = name;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (tex.mipmap) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    tex.gl_filter = -1;
    SetFilter(tex, FilterLinear());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width, tex.height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 tex.pixels.data());
    return glGetError() == GL_NO_ERROR;
}

void GlGraphics::UpdateTexture(Texture& tex, int left, int top, int width, int height) {
    Flush();
    batch_.Close();
    glBindTexture(GL_TEXTURE_2D, tex.gl_name);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, tex.width);
    glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    tex.pixels.data() + static_cast<std::size_t>(top) * tex.width + left);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    atlas_.Changed(tex);
}

bool GlGraphics::ReadTexture(Texture& tex) {
    if (!tex.gl_name) return false;
    Flush();   // a target's picture may have draws pending
    batch_.Close();
    while (glGetError() != GL_NO_ERROR) {
    }
    if (gl_.ActiveTexture) gl_.ActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex.gl_name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, tex.pixels.data());
    return glGetError() == GL_NO_ERROR;
}

void GlGraphics::ReleaseTexture(Texture& tex) {
    if (batch_.Holds(&tex)) {
        Flush();
        batch_.Close();
    }
    atlas_.Forget(tex);
    if (tex.gl_name) {
        GLuint name = tex.gl_name;
        glDeleteTextures(1, &name);
        tex.gl_name = 0;
    }
}

bool GlGraphics::PrepareTarget(Target& target, Texture& picture) {
    if (!gl_.HasFramebuffers() || !picture.gl_name) return false;
    Flush();
    picture.gl_target_picture = true;
    GLuint fbo = 0;
    gl_.GenFramebuffers(1, &fbo);
    target.gl_framebuffer = fbo;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.gl_name, 0);
    if (target.zbuffer) {
        GLuint depth = 0;
        gl_.GenRenderbuffers(1, &depth);
        target.gl_depth = depth;
        gl_.BindRenderbuffer(GL_RENDERBUFFER, depth);
        gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, target.width, target.height);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target_ ? target_->gl_framebuffer : 0);
    return complete;
}

void GlGraphics::ReleaseTarget(Target& target) {
    if (target_ == &target) {
        Flush();
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        target_ = nullptr;
    }
    if (target.gl_framebuffer) {
        GLuint fbo = target.gl_framebuffer;
        gl_.DeleteFramebuffers(1, &fbo);
        target.gl_framebuffer = 0;
    }
    if (target.gl_depth) {
        GLuint depth = target.gl_depth;
        gl_.DeleteRenderbuffers(1, &depth);
        target.gl_depth = 0;
    }
}

bool GlGraphics::ReadPicture(Image* out) {
    if (in_scene_ && !target_) ClearWindowIfPending();
    Flush();
    // Inside the screen's scene the picture is the back buffer; after it, the
    // back buffer still on a software renderer, else the kept copy.
    const bool drawing = in_scene_ && !target_;
    const bool from_copy = !drawing && !software_;
    if (!drawing && !presented_) return false;
    const Viewport v = window_.GetViewport();
    const int width = from_copy ? kept_width_ : v.width, height = from_copy ? kept_height_ : v.height;
    if (width <= 0 || height <= 0) return false;
    std::vector<DWORD> rows(static_cast<std::size_t>(width) * height);
    if (from_copy) {
        glBindTexture(GL_TEXTURE_2D, kept_picture_);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    } else {
        if (target_) gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glReadPixels(v.x, v.y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
        if (target_) gl_.BindFramebuffer(GL_FRAMEBUFFER, target_->gl_framebuffer);
    }
    batch_.Close();   // the bound texture may have changed
    out->width = width;
    out->height = height;
    out->pixels.resize(rows.size());
    for (int y = 0; y < height; ++y) {
        const DWORD* src = rows.data() + static_cast<std::size_t>(height - 1 - y) * width;
        DWORD* dst = out->pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) dst[x] = src[x] | 0xFF000000u;
    }
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
