/*
 * Keeps a row-major table of nodes and renders each cell between four neighbouring nodes as one
 * textured quad. SetSourceRect derives the cell size and lays the nodes out at rest with matching
 * texture coordinates; Reset and the node- and centre-relative offsets reuse that cell size, so
 * they need it to have run first. Changing the texture handle leaves the coordinates alone, so the
 * texture has to be set before the source rectangle. Draw copies the nodes into one shared quad,
 * cell by cell, and leaves them unchanged.
 */
#include "helpers/gfx/hgedistort.h"

#include <string>

hgeDistortionGrid::hgeDistortionGrid(int cols_, int rows_)
    : rows(rows_), cols(cols_), cellW(0), cellH(0), srcX(0), srcY(0), srcW(0), srcH(0) {
    if (cols_ < 2 || rows_ < 2) {
        throw std::invalid_argument("distortion grid needs at least 2 columns and 2 rows, got " +
                                    std::to_string(cols_) + " x " + std::to_string(rows_));
    }
    // Both sides and the product are limited: 1024 x 64 gives exactly 65536 nodes and passes, 1024
    // x 65 is refused.
    if (cols_ > kMaxSide || rows_ > kMaxSide ||
        static_cast<long long>(cols_) * static_cast<long long>(rows_) > kMaxNodes) {
        throw std::invalid_argument("distortion grid of " + std::to_string(cols_) + " x " + std::to_string(rows_) +
                                    " is too large: at most " + std::to_string(kMaxSide) + " columns or rows and " +
                                    std::to_string(kMaxNodes) + " nodes in all");
    }
    // All nodes lie at the origin, and the cell size is 0, until SetSourceRect is called.
    nodes.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), Node{0, 0, 0.5f, 0xFFFFFFFF, 0, 0});
    quad.tex = 0;
    quad.blend = BLEND_DEFAULT_Z;
    for (hgeVertex& v : quad.v) v = hgeVertex{0, 0, 0.5f, 0xFFFFFFFF, 0, 0};
}

const hgeDistortionGrid::Node* hgeDistortionGrid::At(int col, int row) const {
    // Null for a position outside the grid; the setters then do nothing and the getters fall back
    // on a default.
    if (col < 0 || col >= cols || row < 0 || row >= rows) return nullptr;
    return &nodes[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col)];
}

hgeDistortionGrid::Node* hgeDistortionGrid::At(int col, int row) {
    return const_cast<Node*>(static_cast<const hgeDistortionGrid*>(this)->At(col, row));
}

// Drops earlier node offsets along with the old coordinates, but keeps colours and depths.
void hgeDistortionGrid::SetSourceRect(float x, float y, float w, float h) {
    srcX = x;
    srcY = y;
    srcW = w;
    srcH = h;
    // Without a texture (or with one the engine no longer knows) the
    // rectangle's own size stands in for the texture's.
    float texW = w, texH = h;
    const int tw = quad.tex ? hge->Texture_GetWidth(quad.tex) : 0;
    const int th = quad.tex ? hge->Texture_GetHeight(quad.tex) : 0;
    if (tw > 0 && th > 0) {
        texW = static_cast<float>(tw);
        texH = static_cast<float>(th);
    }
    // A row of cols nodes spans cols - 1 cells: a width of 256 on 5 columns gives cells 64 wide,
    // and the last node lies at 4 * 64 = 256. The constructor's minimum of 2 keeps the divisor
    // above 0.
    cellW = w / static_cast<float>(cols - 1);
    cellH = h / static_cast<float>(rows - 1);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            Node& n = *At(col, row);
            // With x = 32, cells 64 wide and a texture 512 wide, column 2 gets (32 + 128) / 512 =
            // 0.3125.
            n.tx = (x + static_cast<float>(col) * cellW) / texW;
            n.ty = (y + static_cast<float>(row) * cellH) / texH;
            n.x = static_cast<float>(col) * cellW;
            n.y = static_cast<float>(row) * cellH;
        }
    }
}

void hgeDistortionGrid::Reset(DWORD col, float z) {
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < cols; ++c) {
            Node& n = *At(c, row);
            n.x = static_cast<float>(c) * cellW;
            n.y = static_cast<float>(row) * cellH;
            n.colour = col;
            n.z = z;
        }
    }
}

void hgeDistortionGrid::Draw(float x, float y) {
    for (int row = 0; row < rows - 1; ++row) {
        for (int col = 0; col < cols - 1; ++col) {
            // Top left, top right, bottom right, bottom left. Neighbouring cells share nodes, so
            // moving an inner node bends four quads.
            const Node* corners[4] = {At(col, row), At(col + 1, row), At(col + 1, row + 1), At(col, row + 1)};
            for (int i = 0; i < 4; ++i) {
                hgeVertex& v = quad.v[i];
                v.x = x + corners[i]->x;
                v.y = y + corners[i]->y;
                v.z = corners[i]->z;
                v.col = corners[i]->colour;
                v.tx = corners[i]->tx;
                v.ty = corners[i]->ty;
            }
            hge->Gfx_RenderQuad(&quad);
        }
    }
}

void hgeDistortionGrid::SetVertexZ(int col, int row, float z) {
    if (Node* n = At(col, row)) n->z = z;
}

void hgeDistortionGrid::SetVertexColor(int col, int row, DWORD colour) {
    if (Node* n = At(col, row)) n->colour = colour;
}

// The offset replaces the node's position instead of adding to it, so repeating a call doesn't
// make the node drift.
void hgeDistortionGrid::SetVertexOffset(int col, int row, float dx, float dy, int ref) {
    Node* n = At(col, row);
    if (!n) return;
    switch (ref) {
        case HGEDISP_NODE:
            n->x = static_cast<float>(col) * cellW + dx;
            n->y = static_cast<float>(row) * cellH + dy;
            break;
        case HGEDISP_CENTER:
            n->x = static_cast<float>(cols - 1) * cellW / 2 + dx;
            n->y = static_cast<float>(rows - 1) * cellH / 2 + dy;
            break;
        // HGEDISP_TOPLEFT arrives here, as does any value not named above.
        default:
            n->x = dx;
            n->y = dy;
            break;
    }
}

float hgeDistortionGrid::GetVertexZ(int col, int row) const {
    const Node* n = At(col, row);
    return n ? n->z : 0.0f;
}

DWORD hgeDistortionGrid::GetVertexColor(int col, int row) const {
    const Node* n = At(col, row);
    return n ? n->colour : 0;
}

// For a node outside the grid or an unknown reference, *dx and *dy stay as the caller left them.
void hgeDistortionGrid::GetVertexOffset(int col, int row, float* dx, float* dy, int ref) const {
    const Node* n = At(col, row);
    if (!n) return;
    switch (ref) {
        case HGEDISP_NODE:
            *dx = n->x - static_cast<float>(col) * cellW;
            *dy = n->y - static_cast<float>(row) * cellH;
            break;
        case HGEDISP_TOPLEFT:
            *dx = n->x;
            *dy = n->y;
            break;
        case HGEDISP_CENTER:
            *dx = n->x - static_cast<float>(cols - 1) * cellW / 2;
            *dy = n->y - static_cast<float>(rows - 1) * cellH / 2;
            break;
        default:
            break;
    }
}
