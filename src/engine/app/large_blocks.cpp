#include "engine/app/large_blocks.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/log.hpp"

namespace engine {

void map_large_blocks_apart() {
#if defined(__GLIBC__)
  // Setting the threshold also stops glibc moving it.
  if (mallopt(M_MMAP_THRESHOLD, int(kLargeBlockBytes)) == 0)
    push_warning("large allocations stay in the heap", "mallopt(M_MMAP_THRESHOLD) refused");
#endif
}

}  // namespace engine
