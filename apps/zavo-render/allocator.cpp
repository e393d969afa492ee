// The renderer's memory comes from mimalloc when the build found it: a scene
// of many objects makes millions of small blocks, and each worker thread
// allocates from a heap of its own. Its memory is asked for in 2 MiB pages
// where the system gives them, so that a large scene does not pay a page
// fault for every 4 KiB it first touches. That holds for the first memory of
// every thread too (the allocator would otherwise give a new thread small
// pages first): the render's workers each fill a few megabytes as they
// start, and a fault for every 4 KiB of it slowed a render on eight threads
// by about a tenth, for some 2 MiB more at the peak per worker.

#ifdef ZAVO_MIMALLOC
#include <mimalloc.h>

namespace {

// The allocator reads its options when it starts, before the program's own
// constructors run: the choice is made from the pre-initialisation array,
// which runs before any library starts. Setting an option allocates nothing.
void UseLargePages() {
  mi_option_enable(mi_option_large_os_pages);
  mi_option_set(mi_option_eager_commit_delay, 0);
}

[[gnu::section(".preinit_array"), gnu::used]] void (*const useLargePages)() = UseLargePages;

}  // namespace
#endif
