#include "engine/platform/heap.h"

#include <malloc.h>

namespace platform {

namespace {

constexpr int kLargeBlock = 128 * 1024;   // the C library's own starting threshold

}  // namespace

void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
    // Setting the threshold at all turns its growth off.
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

}  // namespace platform
