/*
 * Packs copies of small textures onto one page texture, in shelves filled from left to right and
 * stacked down the page. Hold() drives the work: it checks the textures, makes the page on first
 * use, allots places and copies whatever is missing or stale. After it succeeds, Origin() and
 * Bind() give the caller what it needs to draw from the page. A GL error seen in MakePage() or
 * Hold() sets broken_ for good, and Fits() then refuses every texture.
 */
#include "engine/gfx/gl/gl_atlas.h"

namespace engine {

namespace {

// The white and the black block at the page's corner, 3 x 3 texels each.
constexpr int kPlainSide = 3;
constexpr int kPlainWidth = 2 * kPlainSide;

}  // namespace

// Deletes GL objects, so the context that made them must still be current.
GlAtlas::~GlAtlas() {
    if (page_) {
        GLuint name = page_;
        glDeleteTextures(1, &name);
    }
    if (reader_) {
        GLuint fbo = reader_;
        gl_.DeleteFramebuffers(1, &fbo);
    }
}

// Side and area are both limits: 512 x 128 is exactly 65536 texels and fits, 512 x 129 does not,
// nor does 513 x 1.
bool GlAtlas::Fits(const Texture& tex) const {
    return !broken_ && gl_.HasFramebuffers() && !tex.gl_target_picture && !tex.mipmap && tex.gl_name &&
           tex.width <= kLargestSide && tex.height <= kLargestSide && tex.width * tex.height <= kLargestArea;
}

bool GlAtlas::MakePage() {
    if (page_) return true;
    // Empties the queue of errors left by earlier calls, so that the check at the end judges only
    // the calls made here.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    page_ = name;
    glBindTexture(GL_TEXTURE_2D, page_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    filter_ = 0;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageWidth, kPageHeight, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    GLuint plain[kPlainSide * kPlainWidth];
    // Each row of six texels is three white, then three black, all opaque. Sampling the middle of
    // a block, even linearly, never mixes in its neighbour.
    for (int i = 0; i < kPlainSide * kPlainWidth; ++i) plain[i] = i % kPlainWidth < kPlainSide ? 0xFFFFFFFFu : 0xFF000000u;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPlainWidth, kPlainSide, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, plain);
    StartOver();
    GLuint fbo = 0;
    gl_.GenFramebuffers(1, &fbo);
    reader_ = fbo;
    broken_ = glGetError() != GL_NO_ERROR || !reader_;
    return !broken_;
}

// Forgets the places without erasing any pixels. The first shelf begins at x = 6, to the right of
// the plain blocks, so they survive every start-over.
void GlAtlas::StartOver() {
    places_.clear();
    shelf_x_ = kPlainWidth;
    shelf_y_ = 0;
    shelf_height_ = kPlainSide;
}

void GlAtlas::Bind(bool linear) {
    glBindTexture(GL_TEXTURE_2D, page_);
    const int wanted = linear ? 1 : 0;
    // The filter belongs to the texture and outlasts binding, so it is set only when it changes.
    if (filter_ == wanted) return;
    filter_ = wanted;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
}

bool GlAtlas::Allot(const Texture& tex, Place* place) {
    const int width = tex.width + 2 * kBorder, height = tex.height + 2 * kBorder;
    // A copy that would pass the right edge opens a new shelf below the tallest copy of this one.
    // With shelf_x_ at 900, a texture 200 wide needs 202 texels, ends at 1102 and so moves down.
    if (shelf_x_ + width > kPageWidth) {
        shelf_y_ += shelf_height_;
        shelf_x_ = 0;
        shelf_height_ = 0;
    }
    if (shelf_y_ + height > kPageHeight) return false;
    place->x = shelf_x_ + kBorder;
    place->y = shelf_y_ + kBorder;
    place->current = false;
    place->area = static_cast<long>(width) * height;
    shelf_x_ += width;
    if (height > shelf_height_) shelf_height_ = height;
    return true;
}

bool GlAtlas::Copy(const Texture& tex, const Place& place) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, reader_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex.gl_name, 0);
    const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glBindTexture(GL_TEXTURE_2D, page_);
        const int w = tex.width, h = tex.height;
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, place.x, place.y, 0, 0, w, h);
        // The border: each side gets the opposite edge, each corner the
        // opposite corner, as wrapping shows them beside the texture.
        const int left = place.x - 1, right = place.x + w, top = place.y - 1, bottom = place.y + h;
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, left, place.y, w - 1, 0, 1, h);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, right, place.y, 0, 0, 1, h);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, place.x, top, 0, h - 1, w, 1);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, place.x, bottom, 0, 0, w, 1);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, left, top, w - 1, h - 1, 1, 1);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, right, top, 0, h - 1, 1, 1);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, left, bottom, w - 1, 0, 1, 1);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, right, bottom, 0, 0, 1, 1);
    }
    // Detached again so that the reader does not keep a texture alive after its owner deletes it.
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    if (complete) ++copies_;
    return complete;
}

// With no copy drawn from in this frame or the last, the page may start over at once. Otherwise
// their area, borders included, must be under 532480 texels, half of the page, and 30 frames must
// have passed since the last start-over.
bool GlAtlas::MayStartOver() const {
    long drawn = 0;   // area of the copies drawn from in this frame or the last
    for (const auto& held : places_) {
        if (held.second.drawn + 1 >= frame_) drawn += held.second.area;
    }
    if (drawn == 0) return true;
    return 2 * drawn < static_cast<long>(kPageWidth) * kPageHeight && frame_ - started_over_ >= kSettleFrames;
}

bool GlAtlas::Hold(Texture* const* textures, int count, unsigned framebuffer) {
    for (int i = 0; i < count; ++i) {
        if (!Fits(*textures[i])) return false;
    }
    if (!MakePage()) return false;
    while (glGetError() != GL_NO_ERROR) {
    }
    bool ok = true;
    // A second attempt follows only a start-over. That emptied places_, so textures already placed
    // by the first attempt are allotted and copied again, and the whole batch ends up on the same
    // page.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ok = true;
        for (int i = 0; i < count && ok; ++i) {
            const Texture& tex = *textures[i];
            auto found = places_.find(&tex);
            if (found == places_.end()) {
                Place place;
                ok = Allot(tex, &place);
                if (ok) found = places_.emplace(&tex, place).first;
            }
            if (ok && !found->second.current) {
                ok = Copy(tex, found->second);
                found->second.current = ok;
            }
            if (ok) found->second.drawn = frame_;
        }
        if (ok || attempt > 0 || !MayStartOver()) break;
        StartOver();   // full: these textures first on a fresh page
        started_over_ = frame_;
    }
    // Copy() leaves the reader bound, so the caller's framebuffer comes back whether or not the
    // batch succeeded.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (glGetError() != GL_NO_ERROR) {
        broken_ = true;
        ok = false;
    }
    return ok;
}

void GlAtlas::Origin(const Texture& tex, int* x, int* y) const {
    const auto found = places_.find(&tex);
    *x = found == places_.end() ? 0 : found->second.x;
    *y = found == places_.end() ? 0 : found->second.y;
}

// Only marks the copy stale: it keeps its place, and the next Hold() that includes the texture
// copies it again.
void GlAtlas::Changed(const Texture& tex) {
    const auto found = places_.find(&tex);
    if (found != places_.end()) found->second.current = false;
}

// Places are keyed by address, so a later texture at the same address must not find this entry.
// The room on the page stays taken until it starts over.
void GlAtlas::Forget(const Texture& tex) { places_.erase(&tex); }

}  // namespace engine
