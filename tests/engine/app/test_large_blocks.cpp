#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/app/large_blocks.hpp"

namespace engine {
namespace {

// AddressSanitizer brings an allocator of its own: glibc's settings and counts mean nothing there.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define PLINVOR_GLIBC_MALLOC 1
#endif

#ifdef PLINVOR_GLIBC_MALLOC
void* volatile g_sink = nullptr;  // keeps the compiler from leaving the blocks out

void* touched_block(std::size_t bytes) {
  void* block = std::malloc(bytes);
  std::memset(block, 1, bytes);
  g_sink = block;
  return block;
}

std::size_t mapped_bytes() { return mallinfo2().hblkhd; }
#endif

// glibc raises its threshold to the largest mapped block freed so far: after a 16 MB picture,
// a 2 MB one came from the heap and its pages stayed when it was freed.
TEST(LargeBlocks, AreMappedApartAfterALargerOneWasFreed) {
#ifndef PLINVOR_GLIBC_MALLOC
  GTEST_SKIP() << "glibc's allocator only";
#else
  map_large_blocks_apart();
  std::free(touched_block(std::size_t(16) << 20));
  const std::size_t before = mapped_bytes();
  void* block = touched_block(2 * kLargeBlockBytes);
  EXPECT_GE(mapped_bytes(), before + 2 * kLargeBlockBytes);
  std::free(block);
  EXPECT_EQ(mapped_bytes(), before);  // back to the system at once
  // Small blocks still come from the heap.
  void* small = touched_block(kLargeBlockBytes / 4);
  EXPECT_EQ(mapped_bytes(), before);
  std::free(small);
#endif
}

// A frame's lists come from the heap and go back to it every frame: the heap keeps their pages
// instead of giving its top back to the system and faulting them in again the next frame.
TEST(LargeBlocks, TheHeapKeepsAFramesWorthOfFreedBlocks) {
#ifndef PLINVOR_GLIBC_MALLOC
  GTEST_SKIP() << "glibc's allocator only";
#else
  map_large_blocks_apart();
  void* block = touched_block(kLargeBlockBytes - (std::size_t(64) << 10));
  const std::size_t heap = mallinfo2().arena;
  std::free(block);
  EXPECT_EQ(mallinfo2().arena, heap);
#endif
}

}  // namespace
}  // namespace engine
