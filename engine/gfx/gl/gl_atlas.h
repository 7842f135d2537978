// A page that copies of small textures share, so that quads of several of
// them draw from one texture in one call with one sample a pixel. Used on
// software renderers for batches whose quads show their texture one texel
// to a pixel inside its edges: the page is sampled at the nearest texel, so
// neighbours on it never bleed into each other. A copy is made on the GPU,
// when first needed and again after the texture changed; a full page starts
// over.
#pragma once

#include "engine/gfx/gl/gl_functions.h"
#include "engine/gfx/texture.h"

#include <unordered_map>

namespace engine {

class GlAtlas {
public:
    static constexpr int kPageSide = 1024;
    static constexpr int kLargestSide = 256;   // larger textures stay apart

    explicit GlAtlas(const GlFunctions& gl) : gl_(gl) {}
    ~GlAtlas();
    GlAtlas(const GlAtlas&) = delete;
    GlAtlas& operator=(const GlAtlas&) = delete;

    // Whether `tex` can be copied here at all.
    bool Fits(const Texture& tex) const;
    // Puts current copies of `textures` on the page together (starting it
    // over when they do not fit beside what it holds); false when it can't.
    // `framebuffer` is bound again afterwards. Binds other textures on the
    // active unit.
    bool Hold(Texture* const* textures, int count, unsigned framebuffer);
    // Where `tex`'s copy lies on the page, in texels; Hold() put it there.
    void Origin(const Texture& tex, int* x, int* y) const;
    unsigned Page() const { return page_; }

    // The texture's pixels changed, or it goes.
    void Changed(const Texture& tex);
    void Forget(const Texture& tex);

private:
    struct Place {
        int x = 0, y = 0;
        bool current = false;
    };

    bool MakePage();
    void StartOver();
    bool Allot(const Texture& tex, Place* place);
    bool Copy(const Texture& tex, const Place& place);

    const GlFunctions& gl_;
    unsigned page_ = 0;
    unsigned reader_ = 0;   // framebuffer that reads a texture for copying
    bool broken_ = false;   // the driver refused the page or the copy
    std::unordered_map<const Texture*, Place> places_;
    // Shelf packing: rows of the height of their tallest copy.
    int shelf_x_ = 0, shelf_y_ = 0, shelf_height_ = 0;
};

}  // namespace engine
