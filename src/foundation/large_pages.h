#pragma once

#include <cstddef>

namespace zavo {

// Asks for the pages of a large array to be taken 2 MiB at a time where the
// system allows it (the whole 2 MiB pages within it; nothing elsewhere). An
// array whose room is taken at once and then filled on several threads
// would otherwise pay a fault for every 4 KiB of it: the allocator gives an
// array beyond some size pages of its own, small ones unless asked.
void AskLargePages(void* data, std::size_t bytes);

}  // namespace zavo
