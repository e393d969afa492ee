#include "foundation/task_group.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <pthread.h>

namespace zavo {

struct TaskGroup::Shared {
  std::function<void(std::size_t)> task;
  std::size_t count = 0;
  std::size_t next = 0;  // the next task to begin; guarded by the pool's mutex
  std::size_t ends = 0;  // the tasks that will have run: count, or fewer once cancelled
  bool closed = false;   // ends is set; guarded by the pool's mutex
  std::mutex mutex;
  std::condition_variable finishedChanged;
  std::size_t finished = 0;  // guarded by mutex
};

namespace {

// What each worker thread runs as it starts (SetWorkerThreadStart).
std::atomic<void (*)()> threadStart{nullptr};

class Pool {
public:
  // Queues the group's tasks and starts threads for those that no free
  // thread will take.
  void Submit(const std::shared_ptr<TaskGroup::Shared>& group) {
    std::size_t start = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(group);
      waiting_ += group->count;
      start = Reserve(waiting_);
    }
    // One sleeping thread is woken here; each thread that takes a task
    // wakes the next ones while tasks wait (Work): waking a thread costs
    // the waker, and the submitting thread, often the only one of a step
    // that cannot be shared out, pays for one.
    work_.notify_one();
    if (start == 0) return;
    try {
      Spawn(start);
    } catch (const std::system_error&) {
      // No thread could be started: the tasks wait for a busy one, unless
      // there is none at all.
      const std::lock_guard<std::mutex> lock(mutex_);
      Unreserve(start);
      if (threads_ == 0) {
        Remove(*group);
        throw;
      }
    }
  }

  // Starts threads until the process has `count`, idle until work comes.
  void StartThreads(std::size_t count) {
    std::size_t start = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (threads_ >= count) return;
      start = count - threads_;
      threads_ += start;
    }
    try {
      Spawn(start);
    } catch (const std::system_error&) {
      // The threads start later, when work asks for them.
      const std::lock_guard<std::mutex> lock(mutex_);
      Unreserve(start);
    }
  }

  std::size_t FreeFor(std::size_t wanted) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t idle = threads_ - busy_;
    const std::size_t free = idle > waiting_ ? idle - waiting_ : 0;
    const std::size_t more = wanted > threads_ ? wanted - threads_ : 0;
    return std::min(wanted, free + more);
  }

  // Closes the group: every task will have run (cancel false), or only the
  // begun ones; returns how many.
  std::size_t Close(TaskGroup::Shared& group, bool cancel) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!group.closed) {
      if (cancel) Remove(group);
      group.ends = cancel ? group.next : group.count;
      group.closed = true;
    }
    return group.ends;
  }

private:
  // Counts the threads to start so that `wanted` tasks find one free each: a
  // thread is free from the moment its task has returned.
  std::size_t Reserve(std::size_t wanted) {
    const std::size_t free = threads_ - busy_;
    if (wanted <= free) return 0;
    const std::size_t start = wanted - free;
    threads_ += start;
    return start;
  }
  void Unreserve(std::size_t count) { threads_ -= count; }

  // Drops the group's tasks that no thread has begun (under the mutex).
  void Remove(TaskGroup::Shared& group) {
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
      if (it->get() != &group) continue;
      waiting_ -= group.count - group.next;
      queue_.erase(it);
      return;
    }
  }

  // Starts `count` threads. The calling thread starts one; each new thread
  // starts half of those left to start, so that the calling thread pays for
  // one and the last one runs after a few starts, not after all of them.
  void Spawn(std::size_t count) {
    std::thread([this, count] { Grow(count); }).detach();
  }
  void Grow(std::size_t count) {
    while (count > 1) {
      const std::size_t half = count / 2;
      try {
        std::thread([this, half] { Grow(half); }).detach();
      } catch (const std::system_error&) {
        const std::lock_guard<std::mutex> lock(mutex_);
        Unreserve(half);
      }
      count -= half;
    }
    // Counted free already: a task that comes meanwhile waits for the start
    // rather than for another thread to be made.
    if (void (*const start)() = threadStart.load(std::memory_order_acquire)) start();
    Work();
  }

  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      work_.wait(lock, [&] { return !queue_.empty(); });
      std::shared_ptr<TaskGroup::Shared> group = queue_.front();
      const std::size_t index = group->next++;
      --waiting_;
      if (group->next == group->count) queue_.pop_front();
      ++busy_;
      // Tasks still waiting: two more threads wake, and each of them two
      // more, so that the threads of a group start within a few wakes.
      const std::size_t wake = std::min<std::size_t>(waiting_, 2);
      lock.unlock();
      for (std::size_t k = 0; k < wake; ++k) work_.notify_one();
      group->task(index);
      lock.lock();
      // Free again before the group hears of it, so that work submitted
      // next finds this thread.
      --busy_;
      {
        const std::lock_guard<std::mutex> finishedLock(group->mutex);
        ++group->finished;
      }
      group->finishedChanged.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;
  std::deque<std::shared_ptr<TaskGroup::Shared>> queue_;
  std::size_t waiting_ = 0;  // queued tasks not begun
  std::size_t threads_ = 0;  // threads started or starting
  std::size_t busy_ = 0;     // threads running a task
};

// Never destroyed: its threads sleep on it until the process ends. A child
// made by fork has none of its parent's threads: it starts a pool of its own.
Pool* pool = nullptr;

Pool& ThePool() {
  static std::once_flag made;
  std::call_once(made, [] {
    pool = new Pool;
    pthread_atfork(nullptr, nullptr, [] { pool = new Pool; });
  });
  return *pool;
}

}  // namespace

std::size_t ThreadsFreeFor(std::size_t wanted) { return ThePool().FreeFor(wanted); }

void StartWorkerThreads(std::size_t count) { ThePool().StartThreads(count); }

void SetWorkerThreadStart(void (*start)()) { threadStart.store(start, std::memory_order_release); }

TaskGroup::TaskGroup(std::size_t count, std::function<void(std::size_t)> task) : shared_(std::make_shared<Shared>()) {
  shared_->task = std::move(task);
  shared_->count = count;
  if (count == 0) {
    shared_->closed = true;
    return;
  }
  ThePool().Submit(shared_);
}

TaskGroup::~TaskGroup() { Wait(); }

void TaskGroup::Wait() { Finish(false); }

void TaskGroup::Cancel() { Finish(true); }

void TaskGroup::Finish(bool cancel) {
  const std::size_t ends = ThePool().Close(*shared_, cancel);
  std::unique_lock<std::mutex> lock(shared_->mutex);
  shared_->finishedChanged.wait(lock, [&] { return shared_->finished == ends; });
}

}  // namespace zavo
