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
    // Copies what was placed into the texture.
    bool Upload();

private:
    HGE* m_engine;
    int m_width, m_height;
    HTEXTURE m_texture;
    std::vector<DWORD> m_pixels;
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
};
