// A rectangle of a texture drawn as a grid of quads whose nodes can be
// moved, coloured and given a depth one by one.
#pragma once

#include "engine/hge.h"
#include "helpers/engine_ref.h"

#include <stdexcept>
#include <vector>

// Offset references of SetVertexOffset and GetVertexOffset.
enum {
    HGEDISP_NODE = 0,     // relative to the node's rest position
    HGEDISP_TOPLEFT = 1,  // relative to the grid's origin
    HGEDISP_CENTER = 2,   // relative to the grid's centre
};

class hgeDistortionGrid {
public:
    // Throws std::invalid_argument for fewer than 2 columns or rows (such a
    // grid has no cell), and for more than kMaxSide of either or kMaxNodes
    // nodes in all, which no effect needs and would only exhaust memory.
    hgeDistortionGrid(int cols, int rows);
    static constexpr int kMaxSide = 1024;
    static constexpr long long kMaxNodes = 65536;

    void Draw(float x, float y);
    void Reset(DWORD col = 0xFFFFFFFF, float z = 0.5f);

    void SetTextureHandle(HTEXTURE tex) { quad.tex = tex; }
    void SetBlend(int blend) { quad.blend = blend; }
    void SetSourceRect(float x, float y, float w, float h);
    void SetVertexZ(int col, int row, float z);
    void SetVertexColor(int col, int row, DWORD colour);
    void SetVertexOffset(int col, int row, float dx, float dy, int ref);

    HTEXTURE TextureHandle() const { return quad.tex; }
    int Blend() const { return quad.blend; }
    void SourceRect(float* x, float* y, float* w, float* h) const {
        *x = srcX;
        *y = srcY;
        *w = srcW;
        *h = srcH;
    }
    int Rows() const { return rows; }
    int Cols() const { return cols; }
    float GetVertexZ(int col, int row) const;
    DWORD GetVertexColor(int col, int row) const;
    void GetVertexOffset(int col, int row, float* dx, float* dy, int ref) const;

private:
    struct Node {
        float x, y, z;
        DWORD colour;
        float tx, ty;
    };

    const Node* At(int col, int row) const;
    Node* At(int col, int row);

    helpers::EngineRef hge;
    std::vector<Node> nodes;  // row-major: node (col, row) at row * cols + col
    int rows, cols;
    float cellW, cellH;
    float srcX, srcY, srcW, srcH;
    hgeQuad quad;
};
