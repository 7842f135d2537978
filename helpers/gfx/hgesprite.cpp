/*
 * Turns a pixel rectangle of a texture into the corner coordinates of one quad and places that
 * quad around the hot spot. The other draw methods compute four corners and pass them to
 * DrawCorners, which overwrites the quad's positions, so positions don't outlast a draw while
 * coordinates, tint, depth and blend do. Mirroring lives in the texture coordinates themselves, so
 * code that rewrites them has to keep or reapply the flips. Corners 0 to 3 are top left, top
 * right, bottom right and bottom left.
 */
#include "helpers/gfx/hgesprite.h"

#include "helpers/engine_ref.h"

#include <cmath>
#include <utility>


namespace {

// The texture's size as the engine reports it, 1.0 without a texture (or for
// a handle the engine no longer knows).
void TextureSize(HGE* hge, HTEXTURE tex, float* w, float* h) {
    *w = 1.0f;
    *h = 1.0f;
    // The size stays 1 here, not 0, because callers divide by it; the coordinates then equal the
    // pixel values.
    if (!tex) return;
    const int tw = hge->Texture_GetWidth(tex);
    const int th = hge->Texture_GetHeight(tex);
    if (tw > 0 && th > 0) {
        *w = static_cast<float>(tw);
        *h = static_cast<float>(th);
    }
}

void SwapTexCoords(hgeVertex& a, hgeVertex& b) {
    std::swap(a.tx, b.tx);
    std::swap(a.ty, b.ty);
}

}  // namespace

hgeSprite::hgeSprite(HTEXTURE tex, float x, float y, float w, float h)
    : tx(x), ty(y), width(w), height(h), hotX(0), hotY(0), xFlip(false), yFlip(false), hsFlip(false) {
    // Has to come before MapSourceRect, which divides by this size.
    TextureSize(hge.get(), tex, &texWidth, &texHeight);
    quad.tex = tex;
    quad.blend = BLEND_DEFAULT;
    for (hgeVertex& v : quad.v) {
        v.x = v.y = 0.0f;
        v.z = 0.5f;
        v.col = 0xFFFFFFFF;
    }
    MapSourceRect(x, y, w, h);
}

// The new sprite gets its own default-constructed hge. The texture handle travels inside quad, so
// both sprites refer to the same texture.
hgeSprite::hgeSprite(const hgeSprite& spr)
    : quad(spr.quad), tx(spr.tx), ty(spr.ty), width(spr.width), height(spr.height), texWidth(spr.texWidth),
      texHeight(spr.texHeight), hotX(spr.hotX), hotY(spr.hotY), xFlip(spr.xFlip), yFlip(spr.yFlip),
      hsFlip(spr.hsFlip) {}

hgeSprite::~hgeSprite() = default;

void hgeSprite::Draw(float x, float y) {
    const float left = x - hotX, top = y - hotY;
    const float right = x + width - hotX, bottom = y + height - hotY;
    DrawCorners(left, top, right, top, right, bottom, left, bottom);
}

void hgeSprite::DrawTransformed(float x, float y, float rot, float hscale, float vscale) {
    if (vscale == 0.0f) vscale = hscale;
    // Corner offsets from the hot spot, scaled before any turning, so the hot spot itself lands on
    // (x, y) at every angle. A 32 x 32 sprite with hot spot (16, 16) and scale 2 reaches from -32
    // to 32 on both axes.
    const float a1 = -hotX * hscale, b1 = -hotY * vscale;
    const float a2 = (width - hotX) * hscale, b2 = (height - hotY) * vscale;
    if (rot == 0.0f) {
        DrawCorners(x + a1, y + b1, x + a2, y + b1, x + a2, y + b2, x + a1, y + b2);
        return;
    }
    // An offset (a, b) turns into (a * k - b * q, a * q + b * k); a quarter turn takes (16, 0) to
    // about (0, 16).
    const float k = std::cos(rot), q = std::sin(rot);
    DrawCorners(x + a1 * k - b1 * q, y + a1 * q + b1 * k, x + a2 * k - b1 * q, y + a2 * q + b1 * k,
                x + a2 * k - b2 * q, y + a2 * q + b2 * k, x + a1 * k - b2 * q, y + a1 * q + b2 * k);
}

void hgeSprite::DrawStretched(float x1, float y1, float x2, float y2) {
    DrawCorners(x1, y1, x2, y1, x2, y2, x1, y2);
}

void hgeSprite::DrawCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    quad.v[0].x = x0;
    quad.v[0].y = y0;
    quad.v[1].x = x1;
    quad.v[1].y = y1;
    quad.v[2].x = x2;
    quad.v[2].y = y2;
    quad.v[3].x = x3;
    quad.v[3].y = y3;
    hge->Gfx_RenderQuad(&quad);
}

hgeBoundingRect* hgeSprite::TransformedBounds(float x, float y, float rot, float hscale, float vscale,
                                              hgeBoundingRect* rect) const {
    const float a1 = -hotX * hscale, b1 = -hotY * vscale;
    const float a2 = (width - hotX) * hscale, b2 = (height - hotY) * vscale;
    const float corners[4][2] = {{a1, b1}, {a2, b1}, {a2, b2}, {a1, b2}};
    // Emptied first so that the caller's old contents don't widen the result. All four corners go
    // in, since after a turn each of them can be an extreme.
    rect->Clear();
    const float k = std::cos(rot), q = std::sin(rot);
    for (const auto& c : corners) {
        if (rot == 0.0f) {
            rect->Include(x + c[0], y + c[1]);
        } else {
            rect->Include(x + c[0] * k - c[1] * q, y + c[0] * q + c[1] * k);
        }
    }
    return rect;
}

void hgeSprite::SetMirror(bool flipX, bool flipY, bool flipHotSpot) {
    // Undo the old hot-spot mirroring, then apply the new one against the
    // flips of before this call.
    if (hsFlip && xFlip) hotX = width - hotX;
    if (hsFlip && yFlip) hotY = height - hotY;
    hsFlip = flipHotSpot;
    if (hsFlip && xFlip) hotX = width - hotX;
    if (hsFlip && yFlip) hotY = height - hotY;

    // The swap is its own inverse, so it runs only when the flag changes. With both flips on, each
    // corner holds the coordinates of the one diagonally opposite.
    if (flipX != xFlip) {
        SwapTexCoords(quad.v[0], quad.v[1]);
        SwapTexCoords(quad.v[3], quad.v[2]);
        xFlip = !xFlip;
    }
    if (flipY != yFlip) {
        SwapTexCoords(quad.v[0], quad.v[3]);
        SwapTexCoords(quad.v[1], quad.v[2]);
        yFlip = !yFlip;
    }
}

void hgeSprite::SetTextureHandle(HTEXTURE tex) {
    float tw, th;
    TextureSize(hge.get(), tex, &tw, &th);
    quad.tex = tex;
    // With an equal size the old coordinates still cover the same pixels.
    if (tw == texWidth && th == texHeight) return;

    // Converts back to pixels before the old size is overwritten: 0.25 of a 256 wide texture is
    // pixel 64, which becomes 0.125 at 512. Corners 0 and 2 hold both extremes, and a mirrored
    // sprite stays mirrored because x1 is then simply the larger one.
    const float x1 = quad.v[0].tx * texWidth, y1 = quad.v[0].ty * texHeight;
    const float x2 = quad.v[2].tx * texWidth, y2 = quad.v[2].ty * texHeight;
    texWidth = tw;
    texHeight = th;
    quad.v[0].tx = quad.v[3].tx = x1 / tw;
    quad.v[1].tx = quad.v[2].tx = x2 / tw;
    quad.v[0].ty = quad.v[1].ty = y1 / th;
    quad.v[2].ty = quad.v[3].ty = y2 / th;
}

void hgeSprite::SetSourceRect(float x, float y, float w, float h, bool adjustSize) {
    tx = x;
    ty = y;
    // Without adjustSize the drawn size stays, and the new rectangle is stretched to fill it.
    if (adjustSize) {
        width = w;
        height = h;
    }
    MapSourceRect(x, y, w, h);
}

void hgeSprite::MapSourceRect(float x, float y, float w, float h) {
    const float u1 = x / texWidth, v1 = y / texHeight;
    const float u2 = (x + w) / texWidth, v2 = (y + h) / texHeight;
    quad.v[0].tx = u1;
    quad.v[0].ty = v1;
    quad.v[1].tx = u2;
    quad.v[1].ty = v1;
    quad.v[2].tx = u2;
    quad.v[2].ty = v2;
    quad.v[3].tx = u1;
    quad.v[3].ty = v2;

    // The coordinates just written are unflipped, so the flags must say so too; otherwise
    // SetMirror would see no change and swap nothing. Cleared flags also keep it from touching the
    // hot spot here.
    const bool fx = xFlip, fy = yFlip, fh = hsFlip;
    xFlip = yFlip = false;
    SetMirror(fx, fy, fh);
}

void hgeSprite::SetTint(DWORD col, int vertex) {
    // -1 means all four corners; other values outside 0 to 3 are ignored.
    if (vertex == -1) {
        for (hgeVertex& v : quad.v) v.col = col;
    } else if (vertex >= 0 && vertex < 4) {
        quad.v[vertex].col = col;
    }
}

void hgeSprite::SetDepth(float z, int vertex) {
    if (vertex == -1) {
        for (hgeVertex& v : quad.v) v.z = z;
    } else if (vertex >= 0 && vertex < 4) {
        quad.v[vertex].z = z;
    }
}
