// The renderer's memory comes from mimalloc when the build found it: a scene
// of many objects makes millions of small blocks, and each worker thread
// allocates from a heap of its own. Its memory is asked for in 2 MiB pages
// where the system gives them, so that a large scene does not pay a page
// fault for every 4 KiB it first touches.

#ifdef ZAVO_MIMALLOC
#include <mimalloc.h>

namespace {

// The allocator reads its options when it starts, before the program's own
// constructors run: the choice is made from the pre-initialisation array,
// which runs before any library starts. Setting an option allocates nothing.
void UseLargePages() { mi_option_enable(mi_option_large_os_pages); }

[[gnu::section(".preinit_array"), gnu::used]] void (*const useLargePages)() = UseLargePages;

}  // namespace
#endif
