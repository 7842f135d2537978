// Truncation toward zero of values read from files and scripts, defined for
// every input: out-of-range values saturate and NaN gives 0.
#pragma once

#include <climits>

inline int TruncToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}
