// How the C library's heap hands memory back to the system.
#pragma once

namespace platform {

// Fixes the heap's two thresholds for giving memory back, which it would
// otherwise raise as it runs. Large blocks (decoded pictures, the drawing
// library's texture copies, sound buffers) are mapped on their own and given
// back as they are freed: the heap would otherwise raise that threshold after
// the first such free and keep the memory of every later one for reuse. The
// heap's free top is given back only past several megabytes, as the drawing
// library frees and takes again a good deal of it every frame (its binned
// drawing commands, in blocks under the mapping threshold): given back at
// once, each frame would fault all of it in afresh.
void FixHeapThresholds();

}  // namespace platform
