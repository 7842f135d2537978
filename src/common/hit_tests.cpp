// Hit tests of a point against sprites, animation frames and texture pixels.
#include "common/common.h"

#include "crush.h"
#include "helpers/hgeanimation.h"
#include "helpers/hgesprite.h"
#include "helpers/trunc_int.h"

#include <cmath>
#include <cstdint>

// The angle is in radians: turning (1, 0) about (0, 0) by a quarter turn gives (0, 1).
hgeVector RotatePoint(const hgeVector& centre, const hgeVector& point, float angle) {
    const hgeVector d = point - centre;
    const float c = std::cos(angle), s = std::sin(angle);
    return centre + hgeVector(c * d.x - s * d.y, s * d.x + c * d.y);
}

// Undoes the drawing steps in reverse: position, rotation, then scale. With origin (100, 50),
// scale 2 and no rotation, the point (110, 54) becomes (5, 2).
hgeVector ToLocalPoint(const hgeVector& origin, float scale, float rotation, const hgeVector& point) {
    return RotatePoint(hgeVector(), point - origin, -rotation) * (1.0f / scale);
}

bool IsPointOnSprite(const hgeVector& point, const hgeSprite* sprite, const hgeVector& position, float scale,
                     float rotation) {
    if (!sprite) return false;
    hgeVector local = ToLocalPoint(position, scale, rotation, point);
    float hotX, hotY;
    sprite->HotSpot(&hotX, &hotY);
    // Drawing puts the hot spot at the position, so adding it measures the point from the sprite's
    // top left corner.
    local += hgeVector(hotX, hotY);
    // A zero scale leaves no point on the sprite, not even its origin.
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    const int ix = TruncToInt(local.x), iy = TruncToInt(local.y);
    if (ix < 0 || static_cast<float>(ix) >= sprite->Width() || iy < 0 || static_cast<float>(iy) >= sprite->Height()) {
        return false;
    }
    float x, y, w, h;
    sprite->SourceRect(&x, &y, &w, &h);
    // The sprite may show only part of its texture, so the source corner is added to reach the
    // right texel. A sprite without a texture is hit across its whole rectangle.
    return !IsPixelTransparent(sprite->TextureHandle(), hgeVector(x + static_cast<float>(ix), y + static_cast<float>(iy)));
}

bool IsPointOnAnimationFrame(const hgeVector& point, const hgeAnimation* animation, const hgeVector& position,
                             float scale, float rotation) {
    if (!animation || !animation->TextureHandle()) return false;
    const HTEXTURE tex = animation->TextureHandle();
    float tx, ty, fw, fh;
    animation->SourceRect(&tx, &ty, &fw, &fh);
    float x, y;
    // The remainder keeps the frame number below the frame count.
    AnimationFrameOrigin(g_hge->Texture_GetWidth(tex, true), tx, ty, fw, fh,
                         animation->CurrentFrame() % animation->FrameCount(), &x, &y);
    // A temporary sprite of the current frame lets the sprite test do the rest.
    const hgeSprite frame(tex, x, y, fw, fh);
    return IsPointOnSprite(point, &frame, position, scale, rotation);
}

bool IsPixelTransparent(HTEXTURE texture, const hgeVector& point) {
    if (!texture) return false;
    const float w = static_cast<float>(g_hge->Texture_GetWidth(texture, true));
    const float h = static_cast<float>(g_hge->Texture_GetHeight(texture, true));
    // Keeps the lock below inside the texture; NaN coordinates fail this form of the test too.
    if (!(point.x >= 0 && point.x < w && point.y >= 0 && point.y < h)) return false;

    // Locks a single pixel, read-only, so the returned address points straight at it.
    const DWORD* pixel = g_hge->Texture_Lock(texture, true, TruncToInt(point.x), TruncToInt(point.y), 1, 1);
    if (!pixel) CRUSH("can't lock texture.");
    DWORD value = 0;
    // An address that cannot hold a pixel is reported and read as transparent.
    if (reinterpret_cast<std::uintptr_t>(pixel) % alignof(DWORD) != 0) {
        g_hge->System_Log("%s, %p", "Texture_Lock return incorrect address:", static_cast<const void*>(pixel));
    } else {
        value = *pixel;
    }
    // The pixel was copied first, since the locked memory must not be read after this.
    g_hge->Texture_Unlock(texture);
    // Only an alpha of exactly 0 is transparent; a faint 0x01FFFFFF still counts as solid.
    return (value & 0xFF000000) == 0;
}

bool IsSpritePixelTransparent(const hgeSprite* sprite, const hgeVector& position, const hgeVector& point) {
    if (!sprite) return false;
    return IsPixelTransparent(sprite->TextureHandle(), point - position);
}
