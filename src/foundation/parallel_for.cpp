/*
 * Runs a loop's indices on the calling thread plus whatever worker threads are free. Every thread
 * pulls indices from one shared atomic counter, so each index runs exactly once. The first
 * exception is kept and stops further hand-outs. The loading-thread count is a process-wide
 * setting.
 */
#include "foundation/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "foundation/task_group.h"

namespace zavo {

int ThreadsFor(int requested) {
  if (requested > 0) return requested;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

namespace {
std::atomic<int> loadingThreads{0};  // 0: not set, one a core
}  // namespace

int LoadingThreads() { return ThreadsFor(loadingThreads.load(std::memory_order_relaxed)); }

void SetLoadingThreads(int requested) { loadingThreads.store(ThreadsFor(requested), std::memory_order_relaxed); }

void ParallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& fn) {
  // Workers wanted beyond the calling thread; a threads value of 0 or less counts as 1. Example:
  // count 3, threads 8 gives min(3, 8) - 1 = 2; count 0 gives 0.
  const std::size_t wanted = std::min(count, static_cast<std::size_t>(std::max(threads, 1))) - (count > 0 ? 1 : 0);
  const std::size_t helpers = wanted > 0 ? ThreadsFreeFor(wanted) : 0;
  if (helpers == 0) {
    for (std::size_t i = 0; i < count; ++i) fn(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  std::exception_ptr error;
  auto run = [&] {
    try {
      // fetch_add hands each index to one thread only; once the counter passes count, later
      // fetches just overshoot and end the loop.
      for (std::size_t i = next.fetch_add(1); i < count && !failed.load(std::memory_order_relaxed);
           i = next.fetch_add(1)) {
        fn(i);
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(errorMutex);
      // Only the first exception is kept; the flag stops every thread before its next index.
      if (!error) error = std::current_exception();
      failed.store(true, std::memory_order_relaxed);
    }
  };
  TaskGroup group(helpers, [&](std::size_t) { run(); });
  run();
  // Every item is taken once the calling thread's run returns: a helper that
  // has not begun would find nothing left.
  group.Cancel();
  if (error) std::rethrow_exception(error);
}

}  // namespace zavo
