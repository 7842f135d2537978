#include "engine/platform/heap.h"

#include <malloc.h>

namespace platform {

namespace {

constexpr int kLargeBlock = 128 * 1024;   // the C library's own starting threshold
// Free memory the heap's top keeps: more than a busy frame's drawing
// commands take and give back, so that they find their pages still there.
constexpr int kKeptTop = 8 * 1024 * 1024;

}  // namespace

void FixHeapThresholds() {
#if defined(__GLIBC__)
    // Setting the thresholds at all turns their growth off.
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptTop);
#endif
}

}  // namespace platform
