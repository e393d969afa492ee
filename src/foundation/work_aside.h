#pragma once

// Work that an owner hands to a worker thread and goes on without (a cache
// file written while an image renders), and finishes later: before it frees
// or changes what the work reads.

#include <functional>

namespace zavo {

// Runs work on a worker thread for the owner, an earlier work of the owner
// finished first; finished runs later on the thread that finishes it. work
// must not throw.
void RunAside(const void* owner, std::function<void()> work, std::function<void()> finished);

// Waits for the owner's work, if any, and runs its finished; nothing when the
// owner has none.
void FinishAside(const void* owner);

// Finishes the work of every owner, in the order it was handed aside (work
// handed aside meanwhile too).
void FinishAllAside();

}  // namespace zavo
