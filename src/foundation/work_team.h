#pragma once

// Threads kept for a series of short rounds of independent work: a build
// that shares out many small rounds (a level grouped a block of seeds at a
// time) does not start and end threads for each of them.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zavo {

class WorkTeam {
public:
  // A team of `threads` (at least 1) counting the calling thread; the others
  // start with the first round that needs them.
  explicit WorkTeam(int threads) : threads_(threads > 1 ? threads : 1) {}
  WorkTeam(const WorkTeam&) = delete;
  WorkTeam& operator=(const WorkTeam&) = delete;
  ~WorkTeam();

  int Threads() const { return threads_; }

  // As ParallelFor(count, Threads(), fn): fn(i) for every i in [0, count),
  // the indices handed out in increasing order, the calling thread among the
  // workers; returns when every call has returned. With one thread, or one
  // item, every call runs on the calling thread in order. The first
  // exception of a call comes out after every call ended (the items not
  // begun by then are skipped). Rounds run one at a time, from one thread.
  // A round never waits for a helper that has not joined it yet: on a busy
  // machine the calling thread does the work of helpers that wake late.
  void Run(std::size_t count, const std::function<void(std::size_t)>& fn);

private:
  void Work();
  void Help();

  const int threads_;
  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable start_;
  std::condition_variable done_;
  std::uint64_t round_ = 0;  // the round helpers may join
  bool open_ = false;        // whether it can still be joined
  bool stop_ = false;
  int busy_ = 0;  // helpers in the round

  // The round running.
  const std::function<void(std::size_t)>* fn_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> failed_{false};
  std::exception_ptr error_;
};

}  // namespace zavo
