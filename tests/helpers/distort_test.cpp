/*
 * Checks hgeDistortionGrid, a net of vertices laid over a source rectangle, with a fake engine
 * that collects the drawn quads until TakeQuads fetches them. The constructor counts vertices, not
 * cells, so a grid of 3 by 3 draws 2 times 2 quads. SetSourceRect sets the size the vertices are
 * spread over, and each vertex can then be moved, measured from the rectangle's corner, its centre
 * or the vertex's own resting place.
 */
#include "tests/support/fake_hge.h"
#include "helpers/gfx/hgedistort.h"

namespace {

class DistortTest : public FakeEngineTest {};

TEST_F(DistortTest, SingleCellGridDrawsOneQuad) {
    hgeDistortionGrid g(2, 2);
    g.SetTextureHandle(engine().AddTexture(64, 64));
    g.SetSourceRect(0, 0, 64, 64);
    g.Draw(10, 20);
    const auto quads = engine().TakeQuads();
    ASSERT_EQ(quads.size(), 1u);
    // Each row is x, y, tx, ty, going round from the top left corner. The rectangle of 64 drawn at
    // (10, 20) ends at (74, 84), and 64 of 64 texels gives the texture coordinate 1.
    const float want[4][4] = {{10, 20, 0, 0}, {74, 20, 1, 0}, {74, 84, 1, 1}, {10, 84, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quads[0].v[i].x, want[i][0]);
        EXPECT_FLOAT_EQ(quads[0].v[i].y, want[i][1]);
        EXPECT_FLOAT_EQ(quads[0].v[i].tx, want[i][2]);
        EXPECT_FLOAT_EQ(quads[0].v[i].ty, want[i][3]);
    }
    EXPECT_EQ(quads[0].blend, BLEND_DEFAULT_Z);
}

TEST_F(DistortTest, OffsetsByReference) {
    hgeDistortionGrid g(3, 3);
    g.SetSourceRect(0, 0, 20, 20);  // no texture: the rectangle's own size
    float dx = -1, dy = -1;
    // No offset from the centre puts the corner vertex in the middle of the 20 by 20 rectangle,
    // which is (10, 10) from its top left.
    g.SetVertexOffset(0, 0, 0, 0, HGEDISP_CENTER);
    g.GetVertexOffset(0, 0, &dx, &dy, HGEDISP_TOPLEFT);
    EXPECT_FLOAT_EQ(dx, 10);
    EXPECT_FLOAT_EQ(dy, 10);
    g.GetVertexOffset(0, 0, &dx, &dy, HGEDISP_CENTER);
    EXPECT_FLOAT_EQ(dx, 0);
    EXPECT_FLOAT_EQ(dy, 0);

    // Three vertices over 20 units rest 10 apart, so vertex (2, 1) rests at (20, 10), and moving
    // it by (3, 4) gives (23, 14).
    g.SetVertexOffset(2, 1, 3, 4, HGEDISP_NODE);
    g.GetVertexOffset(2, 1, &dx, &dy, HGEDISP_TOPLEFT);
    EXPECT_FLOAT_EQ(dx, 23);
    EXPECT_FLOAT_EQ(dy, 14);

    g.Reset(0x80FFFFFF, 0.25f);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            g.GetVertexOffset(col, row, &dx, &dy, HGEDISP_NODE);
            EXPECT_FLOAT_EQ(dx, 0);
            EXPECT_FLOAT_EQ(dy, 0);
        }
    }
    EXPECT_EQ(g.GetVertexColor(1, 1), 0x80FFFFFFu);
    g.Draw(0, 0);
    EXPECT_EQ(engine().TakeQuads().size(), 4u);
}

TEST_F(DistortTest, OutOfRangeIndicesChangeNothing) {
    hgeDistortionGrid g(2, 2);
    g.SetVertexZ(-1, 0, 0.9f);
    g.SetVertexColor(2, 0, 0);
    // Row 2 is one past the end of a grid with two rows. Reads outside the grid give 0, which
    // differs from the starting depth 0.5 and the opaque white checked at the end.
    g.SetVertexOffset(0, 2, 5, 5, HGEDISP_TOPLEFT);
    EXPECT_FLOAT_EQ(g.GetVertexZ(-1, 0), 0.0f);
    EXPECT_EQ(g.GetVertexColor(0, 5), 0u);
    float dx = 7, dy = 7;
    g.GetVertexOffset(5, 5, &dx, &dy, HGEDISP_TOPLEFT);
    g.GetVertexOffset(0, 0, &dx, &dy, 9);  // unknown reference leaves the outputs
    EXPECT_FLOAT_EQ(dx, 7);
    EXPECT_FLOAT_EQ(g.GetVertexZ(0, 0), 0.5f);
    EXPECT_EQ(g.GetVertexColor(1, 1), 0xFFFFFFFFu);
}

TEST_F(DistortTest, GridWithoutCellOrTooLargeIsRefused) {
    // Fewer than two vertices a side make no cell. A side of 1025 is refused and 1024 accepted;
    // 257 x 256 is 65792 vertices and refused, while 256 x 256, 65536, passes. The last pair's
    // product does not fit an int.
    for (auto size : {std::make_pair(1, 5), std::make_pair(5, 1), std::make_pair(-2, 3), std::make_pair(0, 0),
                      std::make_pair(8, 88888888), std::make_pair(1025, 2), std::make_pair(2, 1025),
                      std::make_pair(257, 256), std::make_pair(2147483647, 2147483647)}) {
        EXPECT_THROW(hgeDistortionGrid(size.first, size.second), std::invalid_argument)
            << size.first << " x " << size.second;
    }
    for (auto size : {std::make_pair(1024, 64), std::make_pair(256, 256), std::make_pair(2, 1024)}) {
        hgeDistortionGrid grid(size.first, size.second);
        EXPECT_EQ(grid.Cols() * grid.Rows(), size.first * size.second);
    }
}

TEST_F(DistortTest, CopiesAreDeep) {
    hgeDistortionGrid a(2, 3);
    a.SetVertexColor(1, 2, 0x11223344);
    hgeDistortionGrid b(a);
    hgeDistortionGrid c(4, 4);
    c = a;
    // Changing the source after both copies shows that neither shares its vertices. The assigned
    // grid began as 4 by 4 and must take over the size too.
    a.SetVertexColor(1, 2, 0);
    EXPECT_EQ(b.GetVertexColor(1, 2), 0x11223344u);
    EXPECT_EQ(c.GetVertexColor(1, 2), 0x11223344u);
    EXPECT_EQ(c.Rows(), 3);
}

}  // namespace
