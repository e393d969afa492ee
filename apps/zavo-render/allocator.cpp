// The renderer's memory comes from mimalloc when the build found it: a scene
// of many objects makes millions of small blocks, and each worker thread
// allocates from a heap of its own. Its memory is asked for in 2 MiB pages
// where the system gives them, so that a large scene does not pay a page
// fault for every 4 KiB it first touches.

#include "allocator.h"

#include <cstdint>

#ifdef ZAVO_MIMALLOC
#include <mimalloc.h>
#include <sys/mman.h>

namespace {

// The allocator reads its options when it starts, before the program's own
// constructors run: the choice is made from the pre-initialisation array,
// which runs before any library starts. Setting an option allocates nothing.
void UseLargePages() { mi_option_enable(mi_option_large_os_pages); }

[[gnu::section(".preinit_array"), gnu::used]] void (*const useLargePages)() = UseLargePages;

// The allocator's blocks of memory (segments): the main thread's first one
// holds what the main thread allocates first.
constexpr std::uintptr_t kSegmentSize = std::uintptr_t{32} << 20;
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

}  // namespace

namespace zavo::cli {

MainHeapWarmer::MainHeapWarmer(int threads) {
  if (threads == 1) return;
  void* probe = mi_malloc(16);
  const std::uintptr_t segment = reinterpret_cast<std::uintptr_t>(probe) & ~(kSegmentSize - 1);
  mi_free(probe);
  // Pages made present as if written, their content left as it is (blocks
  // already handed out keep theirs); a range the system refuses stays as it
  // was.
  constexpr int kHelpers = 4;
  for (int h = 0; h < kHelpers; ++h) {
    helpers_.emplace_back([segment, h] {
      for (std::uintptr_t at = segment + h * kLargePage; at < segment + kSegmentSize; at += kHelpers * kLargePage) {
        (void)madvise(reinterpret_cast<void*>(at), kLargePage, MADV_POPULATE_WRITE);
      }
    });
  }
}

MainHeapWarmer::~MainHeapWarmer() {
  for (std::thread& helper : helpers_) helper.join();
}

}  // namespace zavo::cli

#else

namespace zavo::cli {

MainHeapWarmer::MainHeapWarmer(int) {}
MainHeapWarmer::~MainHeapWarmer() = default;

}  // namespace zavo::cli

#endif
