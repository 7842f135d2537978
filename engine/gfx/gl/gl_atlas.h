// A page that copies of small textures share, so that quads of several of
// them draw from one texture in one call with one sample a pixel. Used on
// software renderers for batches whose quads sample their textures inside
// their edges. Each copy has a border of one texel holding what the
// texture's own wrapping shows there (its opposite edge), so a quad sampled
// linearly up to its texture's edge blends what it would blend drawn from
// the texture itself, and never a neighbour on the page. A copy is made on
// the GPU, when first needed and again after the texture changed. A full
// page keeps the copies that recent frames drew from: it starts over only
// when those cover less than half of it, and then at most once in
// kSettleFrames frames, so a frame that uses more textures than fit copies
// none of them again frame after frame; the batches left out draw from
// their own textures.
#pragma once

#include "engine/gfx/gl/gl_functions.h"
#include "engine/gfx/texture.h"

#include <unordered_map>

namespace engine {

class GlAtlas {
public:
    // Rows a little longer than a power of two: a software renderer keeps
    // the page row after row, and rows 4 KB apart would all fall on the
    // same few lines of the processor's cache while a turned copy is read
    // across them.
    static constexpr int kPageWidth = 1040, kPageHeight = 1024;
    // Larger textures stay apart: up to the area of 256 x 256 texels, so
    // that 15 or more share a page, with no side longer than 512 (a strip
    // of animation frames fits, a long edge does not take a shelf alone).
    static constexpr int kLargestArea = 256 * 256, kLargestSide = 512;
    static constexpr int kBorder = 1;          // texels around each copy
    // Frames between two start-overs of a page that recent frames drew from.
    static constexpr int kSettleFrames = 30;

    explicit GlAtlas(const GlFunctions& gl) : gl_(gl) {}
    ~GlAtlas();
    GlAtlas(const GlAtlas&) = delete;
    GlAtlas& operator=(const GlAtlas&) = delete;

    // Whether `tex` can be copied here at all.
    bool Fits(const Texture& tex) const;
    // Puts current copies of `textures` on the page together (starting it
    // over when they do not fit beside what it holds and it may, see above);
    // false when it can't.
    // `framebuffer` is bound again afterwards. Binds other textures on the
    // active unit.
    bool Hold(Texture* const* textures, int count, unsigned framebuffer);
    // Where `tex`'s copy lies on the page (inside its border), in texels;
    // Hold() put it there.
    void Origin(const Texture& tex, int* x, int* y) const;
    unsigned Page() const { return page_; }
    // Binds the page on the active unit, sampled linearly or at the nearest texel.
    void Bind(bool linear);
    // Page coordinates (0..1) of an opaque white texel, and of an opaque
    // black one, each inside a block of its colour: where untextured quads
    // sample the page, lit by multiplying and by adding their colour.
    static constexpr float kWhiteU = 1.5f / kPageWidth, kBlackU = 4.5f / kPageWidth, kPlainV = 1.5f / kPageHeight;

    // The texture's pixels changed, or it goes.
    void Changed(const Texture& tex);
    void Forget(const Texture& tex);
    // The window's frame ended.
    void EndFrame() { ++frame_; }
    // Textures copied onto the page so far.
    long Copies() const { return copies_; }

private:
    struct Place {
        int x = 0, y = 0;
        long area = 0;   // texels, with the border
        long drawn = 0;  // the last frame that drew from the copy
        bool current = false;
    };

    bool MakePage();
    void StartOver();
    bool Allot(const Texture& tex, Place* place);
    bool Copy(const Texture& tex, const Place& place);
    // Whether the page may start over for a batch that doesn't fit.
    bool MayStartOver() const;

    const GlFunctions& gl_;
    unsigned page_ = 0;
    unsigned reader_ = 0;   // framebuffer that reads a texture for copying
    bool broken_ = false;   // the driver refused the page or the copy
    int filter_ = -1;       // the page's filter: 1 linear, 0 nearest, -1 not set
    std::unordered_map<const Texture*, Place> places_;
    // Shelf packing: rows of the height of their tallest copy; the first
    // row starts after the white and black blocks.
    int shelf_x_ = 0, shelf_y_ = 0, shelf_height_ = 0;
    long frame_ = 0;
    long started_over_ = -kSettleFrames;   // the frame of the last start-over for want of room
    long copies_ = 0;
};

}  // namespace engine
