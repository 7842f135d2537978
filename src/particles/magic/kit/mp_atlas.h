// One texture atlas of the kit: a texture of the given size made with
// Texture_Create, filled row by row (shelves) with the effect images.
#pragma once

#include "engine/hge.h"
#include "particles/magic/kit/particle_effect.h"

#include <vector>

class MP_Atlas {
public:
    // Creates the texture; Valid() tells whether the engine gave one.
    MP_Atlas(HGE* engine, int width, int height);
    ~MP_Atlas();
    MP_Atlas(const MP_Atlas&) = delete;
    MP_Atlas& operator=(const MP_Atlas&) = delete;

    bool Valid() const { return m_texture != 0; }
    HTEXTURE GetTexture() const { return m_texture; }

    // Places a picture of `width` x `height` pixels (rows `pitch` pixels
    // apart), drawn at `scale` of its size (nearest pixel), `step` pixels
    // from its neighbours. False when it does not fit in what is left.
    bool Add(const DWORD* pixels, int pitch, int width, int height, float scale, int step, AtlasFrame* frame);
    // Copies what was placed into the texture. The texture first shrinks to
    // the rows in use: the smallest power of two above them, so a blank row
    // stays below the pictures and their edges sample what they sampled in
    // the full atlas. Frames placed before then are moved with `Rehome`.
    bool Upload();
    // A frame placed in this atlas as it is after `Upload` (the texture and
    // the rows may have changed); other frames stay as they are.
    void Rehome(AtlasFrame* frame) const;

private:
    HGE* m_engine;
    int m_width, m_height;
    HTEXTURE m_texture;
    // The texture and height the frames were placed with, when Upload shrank it.
    HTEXTURE m_placedTexture = 0;
    int m_placedHeight = 0;
    std::vector<DWORD> m_pixels;
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
};
