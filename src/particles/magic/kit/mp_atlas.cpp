/*
 * Packs pictures into one texture. Add copies each picture into a pixel buffer in main memory and
 * gives its frame in texture coordinates; Upload then moves the buffer into the texture, which it
 * may first swap for a lower one, and Rehome corrects frames handed out before the swap. Upload
 * gives the buffer up, so every Add has to come before it.
 */
#include "particles/magic/kit/mp_atlas.h"

#include <algorithm>
#include <cstring>

MP_Atlas::MP_Atlas(HGE* engine, int width, int height)
    : m_engine(engine), m_width(width), m_height(height), m_texture(engine->Texture_Create(width, height)) {
    // Zeroed, so the gaps between pictures stay fully transparent.
    if (m_texture != 0) m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

MP_Atlas::~MP_Atlas() {
    if (m_texture != 0) m_engine->Texture_Free(m_texture);
}

bool MP_Atlas::Add(const DWORD* pixels, int pitch, int width, int height, float scale, int step, AtlasFrame* frame) {
    // A tiny picture or scale still takes at least one pixel.
    const int w = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
    const int h = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
    if (!Valid() || w > m_width || h > m_height) return false;
    // Starts a new shelf below the tallest picture of the current one. In an atlas 256 wide with
    // step 2, pictures of 100x100 land at x 0 and 102; the third would end at 304, so it goes to x
    // 0, y 102.
    if (m_shelfX + w > m_width) {
        m_shelfY += m_shelfHeight + step;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    if (m_shelfY + h > m_height) return false;
    const int left = m_shelfX;
    const int top = m_shelfY;
    for (int y = 0; y < h; ++y) {
        // At scale 0.5 target row 3 reads source row 6. The limit keeps rounding from reading past
        // the last row.
        const int sy = std::min(height - 1, static_cast<int>(static_cast<float>(y) / scale));
        DWORD* row = &m_pixels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(m_width) +
                               static_cast<std::size_t>(left)];
        for (int x = 0; x < w; ++x) {
            const int sx = std::min(width - 1, static_cast<int>(static_cast<float>(x) / scale));
            row[x] = pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(pitch) + static_cast<std::size_t>(sx)];
        }
    }
    m_shelfX += w + step;
    m_shelfHeight = std::max(m_shelfHeight, h);
    frame->texture = m_texture;
    frame->u0 = static_cast<float>(left) / static_cast<float>(m_width);
    frame->v0 = static_cast<float>(top) / static_cast<float>(m_height);
    frame->u1 = static_cast<float>(left + w) / static_cast<float>(m_width);
    frame->v1 = static_cast<float>(top + h) / static_cast<float>(m_height);
    return true;
}

bool MP_Atlas::Upload() {
    if (!Valid()) return false;
    const int used = m_shelfY + m_shelfHeight;
    // The height ends strictly above the used rows: 100 used rows give 128, but 128 give 256,
    // unless the atlas is no higher than that.
    int height = 1;
    while (height <= used && height < m_height) height *= 2;
    const bool powerOfTwo = (m_height & (m_height - 1)) == 0;
    if (powerOfTwo && height < m_height) {
        // Made before the old texture is freed, so the two handles differ and Rehome can tell them
        // apart. If it fails, the full-size texture stays in use.
        const HTEXTURE smaller = m_engine->Texture_Create(m_width, height);
        if (smaller != 0) {
            m_engine->Texture_Free(m_texture);
            // Kept only for comparison; the texture behind this handle is already freed.
            m_placedTexture = m_texture;
            m_placedHeight = m_height;
            m_texture = smaller;
            m_height = height;
        }
    }
    // The engine may make the texture wider than asked, so target rows are stepped by its real
    // width.
    const int pitch = m_engine->Texture_GetWidth(m_texture);
    DWORD* target = pitch >= m_width ? m_engine->Texture_Lock(m_texture, false, 0, 0, 0, 0) : nullptr;
    if (target == nullptr) return false;
    for (int y = 0; y < m_height; ++y) {
        std::memcpy(target + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch),
                    &m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width)],
                    static_cast<std::size_t>(m_width) * sizeof(DWORD));
    }
    m_engine->Texture_Unlock(m_texture);
    // The texture holds them now.
    m_pixels = std::vector<DWORD>();
    return true;
}

void MP_Atlas::Rehome(AtlasFrame* frame) const {
    if (m_placedTexture == 0 || frame->texture != m_placedTexture) return;
    // Powers of two: the rows scale exactly.
    const float scale = static_cast<float>(m_placedHeight) / static_cast<float>(m_height);
    // A frame moved once no longer matches the placed texture, so a second call leaves it alone.
    // Going from height 1024 to 256, the scale is 4 and a v of 0.2 becomes 0.8.
    frame->texture = m_texture;
    frame->v0 *= scale;
    frame->v1 *= scale;
}
