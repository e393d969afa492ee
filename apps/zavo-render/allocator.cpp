// The renderer's memory comes from mimalloc when the build found it: a scene
// of many objects makes millions of small blocks, and each worker thread
// allocates from a heap of its own. Its memory is asked for in 2 MiB pages
// where the system gives them, so that a large scene does not pay a page
// fault for every 4 KiB it first touches.
//
// The allocator gives memory out in segments of 32 MiB, each thread its own,
// and a thread's small blocks fill its first segment from the start on. A
// thread that fills only a few hundred kilobytes (most of a small scene's
// workers, the threads that write a cache aside) would still take a whole
// fresh 2 MiB page, so the first segments come from address space reserved
// here, whose first 2 MiB are left to 4 KiB pages and the rest to 2 MiB pages.
// Each is an arena of a single segment: the few blocks larger than a segment
// (a large mesh's arrays) do not fit in one and come from the system as
// before, in 2 MiB pages from their start, and go back to it when freed.

#ifdef ZAVO_MIMALLOC
#include <mimalloc.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace {

// The allocator reads its options when it starts, before the program's own
// constructors run: the choice is made from the pre-initialisation array,
// which runs before any library starts. Setting an option allocates nothing.
void UseLargePages() {
  mi_option_enable(mi_option_large_os_pages);
  mi_option_set(mi_option_eager_commit_delay, 0);
}

constexpr std::size_t kSegmentBytes = std::size_t{1} << 25;     // the allocator's segment
constexpr std::size_t kSmallPageBytes = std::size_t{1} << 21;   // each segment's first part in 4 KiB pages
constexpr std::size_t kReservedSegments = 60;                   // the allocator takes at most 64 arenas

// Reserves the segments (address space only: a page takes memory when it is
// first touched) and hands each to the allocator as an arena. Nothing is
// reserved when the system refuses the space.
void ReserveSegments() {
  constexpr std::size_t kBytes = kReservedSegments * kSegmentBytes;
  void* const map =
      mmap(nullptr, kBytes + kSegmentBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (map == MAP_FAILED) return;
  // Segments start at multiples of their size.
  const auto mapped = reinterpret_cast<std::uintptr_t>(map);
  const std::uintptr_t start = (mapped + kSegmentBytes - 1) & ~(kSegmentBytes - 1);
  if (start > mapped) munmap(map, start - mapped);
  munmap(reinterpret_cast<void*>(start + kBytes), mapped + kSegmentBytes - start);
  char* const segments = reinterpret_cast<char*>(start);
  madvise(segments, kBytes, MADV_HUGEPAGE);
  for (std::size_t k = 0; k < kReservedSegments; ++k) {
    char* const segment = segments + k * kSegmentBytes;
    madvise(segment, kSmallPageBytes, MADV_NOHUGEPAGE);
    if (!mi_manage_os_memory(segment, kSegmentBytes, /*is_committed=*/true, /*is_large=*/false, /*is_zero=*/true,
                             /*numa_node=*/-1)) {
      munmap(segment, kBytes - k * kSegmentBytes);
      return;
    }
  }
}

void SetUp() {
  UseLargePages();
  ReserveSegments();
}

[[gnu::section(".preinit_array"), gnu::used]] void (*const setUp)() = SetUp;

}  // namespace
#endif
