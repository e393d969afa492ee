#pragma once

// Independent pieces of work shared out among threads: the loading steps of a
// large scene (reading, preparing and laying out its parts) run on as many
// threads as the render does.

#include <cstddef>
#include <functional>

namespace zavo {

// The number of threads a request names: the request when positive, else
// one a core (at least one).
int ThreadsFor(int requested);

// Calls fn(i) for every i in [0, count) on up to `threads` threads, the
// calling thread and the process's worker threads (TaskGroup), handing the indices out in increasing order;
// returns when every call has returned. The worker threads are those free
// (ThreadsFreeFor): while other work holds them, fewer take part, down to
// the calling thread alone. With one thread, or one item, every
// call runs on the calling thread in order. The calls must not depend on one
// another's order. An exception of a call comes out of ParallelFor after
// every thread ended (the first one thrown; the items not begun by then are
// skipped).
void ParallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& fn);

// The threads the loading steps of this process use (reading a mesh and its
// hierarchy): one a core until a program sets it. zavo-render sets it from
// its -j before it reads the scene, so -j 1 loads on the calling thread only.
int LoadingThreads();
// Sets it to ThreadsFor(requested).
void SetLoadingThreads(int requested);

}  // namespace zavo
