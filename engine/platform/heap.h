// How the C library's heap hands memory back to the system.
#pragma once

namespace platform {

// Large blocks (decoded pictures, the drawing library's texture copies, sound
// buffers) are mapped on their own and given back as they are freed: the
// heap would otherwise raise that threshold after the first such free and
// keep the memory of every later one for reuse.
void KeepLargeBlocksApart();

}  // namespace platform
