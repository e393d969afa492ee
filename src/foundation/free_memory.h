#pragma once

namespace zavo {

// Hands the memory the allocator keeps free back to the system (glibc's
// malloc_trim; nothing elsewhere). The allocator keeps what a large piece of
// work frees for the requests to come, but when those come from other
// threads they take memory of their own: the freed scratch then stays in
// the process's size beside what the work goes on to make. It walks the
// allocator's free lists: for after large work only.
void GiveBackFreeMemory();

}  // namespace zavo
