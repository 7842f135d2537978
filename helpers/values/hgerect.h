// The axis-aligned rectangle of frames, bounding boxes and hit areas.
#pragma once

class hgeBoundingRect {
public:
    float x1, y1, x2, y2;

    hgeBoundingRect(float _x1, float _y1, float _x2, float _y2)
        : x1(_x1), y1(_y1), x2(_x2), y2(_y2), clean(false) {}
    hgeBoundingRect() : x1(0), y1(0), x2(0), y2(0), clean(true) {}

    void Clear() { clean = true; }
    bool IsClean() const { return clean; }
    void Include(float x, float y);
    // Left and top edges inside, right and bottom edges outside.
    bool Contains(float x, float y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
    // Rectangles that only touch do not overlap.
    bool Overlaps(const hgeBoundingRect& rect) const;

private:
    bool clean;
};
