// A textured quad cut from a texture by a source rectangle, drawn around a
// hot spot, optionally mirrored, tinted per vertex, rotated and scaled.
// A sprite never owns its texture.
#pragma once

#include "engine/hge.h"
#include "helpers/engine_ref.h"
#include "helpers/values/hgerect.h"

class hgeSprite {
public:
    hgeSprite(HTEXTURE tex, float x, float y, float w, float h);
    hgeSprite(const hgeSprite& spr);
    hgeSprite& operator=(const hgeSprite& spr) = default;
    virtual ~hgeSprite();

    void Draw(float x, float y);
    // A vertical scale of 0 uses the horizontal scale for both axes.
    void DrawTransformed(float x, float y, float rot, float hscale = 1.0f, float vscale = 0.0f);
    void DrawStretched(float x1, float y1, float x2, float y2);
    void DrawCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
    // Here a vertical scale of 0 is taken literally.
    hgeBoundingRect* TransformedBounds(float x, float y, float rot, float hscale, float vscale,
                                       hgeBoundingRect* rect) const;

    void SetMirror(bool flipX, bool flipY, bool flipHotSpot = false);
    void SetTextureHandle(HTEXTURE tex);
    void SetSourceRect(float x, float y, float w, float h, bool adjustSize = true);
    void SetTint(DWORD col, int vertex = -1);
    void SetDepth(float z, int vertex = -1);
    void SetBlend(int blend) { quad.blend = blend; }
    void SetAnchor(float x, float y) {
        hotX = x;
        hotY = y;
    }

    DWORD VertexColor(int vertex) const { return quad.v[vertex & 3].col; }
    float VertexZ(int vertex) const { return quad.v[vertex & 3].z; }
    int Blend() const { return quad.blend; }
    void HotSpot(float* x, float* y) const {
        *x = hotX;
        *y = hotY;
    }
    void Mirror(bool* flipX, bool* flipY) const {
        *flipX = xFlip;
        *flipY = yFlip;
    }
    float Width() const { return width; }
    float Height() const { return height; }
    HTEXTURE TextureHandle() const { return quad.tex; }
    void SourceRect(float* x, float* y, float* w, float* h) const {
        *x = tx;
        *y = ty;
        *w = width;
        *h = height;
    }

protected:
    // Texture coordinates of the rectangle (x, y, w, h) in the unflipped
    // pattern, then the current flips applied again.
    void MapSourceRect(float x, float y, float w, float h);

    helpers::EngineRef hge;

    hgeQuad quad;
    float tx, ty, width, height;
    float texWidth, texHeight;
    float hotX, hotY;
    bool xFlip, yFlip, hsFlip;
};
