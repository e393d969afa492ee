/*
 * Runs rounds of indexed calls on the calling thread plus helper threads that start with the first
 * round that needs them and are kept until destruction. Each round publishes fn_, count_ and a new
 * round_ under the mutex. Helpers wake on start_, join only while open_ is set, and take indices
 * from next_ as the caller does. The caller then closes the round, waits on done_ until busy_ is
 * zero, and rethrows the first stored exception.
 */
#include "foundation/work_team.h"

namespace zavo {

WorkTeam::~WorkTeam() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Helpers test stop_ under the same mutex before they sleep, so none misses the notify that
    // follows.
    stop_ = true;
  }
  start_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void WorkTeam::Run(std::size_t count, const std::function<void(std::size_t)>& fn) {
  if (threads_ == 1 || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) fn(i);
    return;
  }
  {
    // No helper is in a round now: the last one closed with none busy.
    const std::lock_guard<std::mutex> lock(mutex_);
    fn_ = &fn;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    failed_.store(false, std::memory_order_relaxed);
    error_ = nullptr;
    ++round_;
    open_ = true;
  }
  start_.notify_all();
  // Helpers beyond the caller: with count 3 and 8 threads, min is 3, and 2 helpers are needed.
  // Both values exceed 1 here, so the subtraction cannot wrap.
  const std::size_t wanted = std::min(count, static_cast<std::size_t>(threads_)) - 1;
  while (helpers_.size() < wanted) {
    helpers_.emplace_back([this] {
      std::uint64_t seen = 0;  // the last round looked at
      for (;;) {
        {
          std::unique_lock<std::mutex> lock(mutex_);
          start_.wait(lock, [&] { return stop_ || round_ != seen; });
          if (stop_) return;
          seen = round_;
          // A helper that wakes after the round closed still records it in seen, so it sleeps
          // until the next round instead of spinning.
          if (!open_) continue;  // woke too late for it
          ++busy_;
        }
        Help();
      }
    });
  }
  Work();
  std::exception_ptr error;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Once open_ is false, late helpers no longer raise busy_, so it can only fall and the wait
    // ends.
    open_ = false;
    done_.wait(lock, [&] { return busy_ == 0; });
    error = error_;
    fn_ = nullptr;
  }
  if (error) std::rethrow_exception(error);
}

void WorkTeam::Work() {
  try {
    // fetch_add hands each index to exactly one thread; after a failure the remaining indices are
    // fetched but not called.
    for (std::size_t i = next_.fetch_add(1); i < count_ && !failed_.load(std::memory_order_relaxed);
         i = next_.fetch_add(1)) {
      (*fn_)(i);
    }
  } catch (...) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Only the first exception is kept; later ones are dropped after setting failed_.
    if (!error_) error_ = std::current_exception();
    failed_.store(true, std::memory_order_relaxed);
  }
}

void WorkTeam::Help() {
  Work();
  const std::lock_guard<std::mutex> lock(mutex_);
  if (--busy_ == 0) done_.notify_one();
}

}  // namespace zavo
