#pragma once

// Work that makes more work, shared out among threads: the tasks of a queue
// run on up to a given number of threads (through ParallelFor), and a running
// task may add more. The latest task added runs first, so that a thread that
// adds a task and goes on with a neighbouring piece of work keeps to what it
// has just touched.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/parallel_for.h"

namespace zavo {

template <class Task>
class TaskQueue {
public:
  // Adds a task: before Run, or from a running task.
  void Push(Task task) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
  }

  // Calls run(task) for every task, those added meanwhile as well, on up to
  // `threads` threads, the calling thread among them; returns when the queue
  // is empty and no task runs any more. An exception of a task comes out of
  // Run after every thread ended; the tasks not begun by then are dropped.
  template <class Fn>
  void Run(int threads, Fn&& run) {
    struct Reset {
      TaskQueue& queue;
      ~Reset() {
        queue.tasks_.clear();
        queue.failed_ = false;
      }
    } reset{*this};
    ParallelFor(static_cast<std::size_t>(threads < 1 ? 1 : threads), threads, [&](std::size_t) { Work(run); });
  }

private:
  template <class Fn>
  void Work(Fn& run) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ready_.wait(lock, [&] { return failed_ || !tasks_.empty() || busy_ == 0; });
      // Nothing left and nothing running that could add more: done.
      if (failed_ || tasks_.empty()) return;
      Task task = std::move(tasks_.back());
      tasks_.pop_back();
      ++busy_;
      lock.unlock();
      try {
        run(task);
      } catch (...) {
        lock.lock();
        --busy_;
        failed_ = true;
        ready_.notify_all();
        throw;
      }
      lock.lock();
      if (--busy_ == 0 && tasks_.empty()) ready_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<Task> tasks_;
  int busy_ = 0;
  bool failed_ = false;
};

}  // namespace zavo
