/*
 * Grows a rectangle point by point and tests two rectangles for overlap.
 */
#include "helpers/values/hgerect.h"

#include <cmath>

void hgeBoundingRect::Include(float x, float y) {
    if (clean) {
        x1 = x2 = x;
        y1 = y2 = y;
        clean = false;
        return;
    }
    if (x < x1) x1 = x;
    if (x > x2) x2 = x;
    if (y < y1) y1 = y;
    if (y > y2) y2 = y;
}

bool hgeBoundingRect::Overlaps(const hgeBoundingRect& rect) const {
    // Compares doubled centre distances with summed sizes: spans 0..2 and 2..4 give 4 < 4, so
    // touching fails.
    return std::fabs((x1 + x2) - (rect.x1 + rect.x2)) < (x2 - x1) + (rect.x2 - rect.x1) &&
           std::fabs((y1 + y2) - (rect.y1 + rect.y2)) < (y2 - y1) + (rect.y2 - rect.y1);
}
