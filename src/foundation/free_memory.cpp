/*
 * Returns the allocator's free memory to the system, on glibc only.
 */
#include "foundation/free_memory.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zavo {

void GiveBackFreeMemory() {
#if defined(__GLIBC__)
  (void)malloc_trim(0);
#endif
}

}  // namespace zavo
