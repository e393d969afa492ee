// The renderer's memory comes from mimalloc when the build found it: a scene
// of many objects makes millions of small blocks, and each worker thread
// allocates from a heap of its own. Its memory is asked for in 2 MiB pages
// where the system gives them, so that a large scene does not pay a page
// fault for every 4 KiB it first touches. That holds for the first memory of
// every thread too (the allocator would otherwise give a new thread small
// pages first): the render's workers each fill a few megabytes as they
// start, and a fault for every 4 KiB of it slowed a render on eight threads
// by about a tenth, for some 2 MiB more at the peak per worker.
//
// A fresh 2 MiB page is cleared by the system when a thread first touches
// it, and on a virtual machine that is dear: each worker thread touches the
// first page of its heap as it starts, which the program does before the
// work that needs it comes (while the calling thread reads the scene alone),
// and no more than the thread's first block would touch.

#ifdef ZAVO_MIMALLOC
#include <mimalloc.h>

#include <cstddef>

#include "foundation/task_group.h"

namespace {

// The allocator reads its options when it starts, before the program's own
// constructors run: the choice is made from the pre-initialisation array,
// which runs before any library starts. Setting an option allocates nothing.
void UseLargePages() {
  mi_option_enable(mi_option_large_os_pages);
  mi_option_set(mi_option_eager_commit_delay, 0);
}

[[gnu::section(".preinit_array"), gnu::used]] void (*const useLargePages)() = UseLargePages;

// A block the thread keeps: its heap never gives its memory back.
thread_local void* kept = nullptr;

// The first page of the thread's heap, touched and given back to it: the
// blocks it allocates later take it. The heap's own records and the kept
// block's page come first in the page, a megabyte of blocks after them.
void TouchHeap() {
  constexpr std::size_t bytes = std::size_t{1} << 20;
  kept = mi_malloc(16);
  auto* block = static_cast<volatile char*>(mi_malloc(bytes));
  if (block == nullptr) return;
  for (std::size_t at = 0; at < bytes; at += 4096) block[at] = 0;
  mi_free(const_cast<char*>(block));
}

[[maybe_unused]] const bool touchesHeaps = (zavo::SetWorkerThreadStart(TouchHeap), true);

}  // namespace
#endif
