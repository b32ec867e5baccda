#pragma once
// Large allocations get pages of their own, so the system has them back the moment they are
// freed. glibc would otherwise raise its threshold for that to the largest block freed so far
// (a decoded backdrop, 14 MB), and from then on every picture, texture and vertex buffer below
// it comes from the heap, whose freed pages stay resident until the next trim, or for good
// where something small sits above them.

#include <cstddef>

namespace engine {

// A picture's pixels and the driver's copy of them are this large (a 720 x 1280 screen is 3.7 MB,
// a backdrop 14 MB); a frame's vertex lists stay below it, and taking them from the heap keeps
// the frame clear of fresh pages to fault in.
inline constexpr std::size_t kLargeBlockBytes = std::size_t(4) << 20;
// Free memory the heap keeps at its top before giving it back: a frame's lists are freed and
// made again every frame.
inline constexpr std::size_t kTrimSlackBytes = 2 * kLargeBlockBytes;

// Once, at the process's start (before the GL driver allocates); does nothing off glibc.
void map_large_blocks_apart();

}  // namespace engine
