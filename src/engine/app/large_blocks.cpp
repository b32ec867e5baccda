#include "engine/app/large_blocks.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/log.hpp"

namespace engine {

void map_large_blocks_apart() {
#if defined(__GLIBC__)
  // Setting the threshold also stops glibc moving it, and with it the trim threshold, which
  // falls back to 128 KB: the heap's top would then be given back after every frame and its
  // pages faulted in again the next (0.6-0.9 ms of the game thread a frame). Twice the mapping
  // threshold is what glibc's own rule keeps.
  if (mallopt(M_MMAP_THRESHOLD, int(kLargeBlockBytes)) == 0)
    push_warning("large allocations stay in the heap", "mallopt(M_MMAP_THRESHOLD) refused");
  if (mallopt(M_TRIM_THRESHOLD, int(kTrimSlackBytes)) == 0)
    push_warning("the heap is trimmed after every frame", "mallopt(M_TRIM_THRESHOLD) refused");
#endif
}

}  // namespace engine
