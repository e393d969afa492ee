#pragma once

// The gate between a render and the grouping of its scene's hierarchy made
// on a thread of its own beside it: open while the tree is being made, the
// rays that need the tree wait on it until the grouping is through with it.

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace zavo {

class TreeLatch {
public:
  // Before the grouping starts: the tree is pending.
  void Open() {
    const std::lock_guard<std::mutex> lock(mutex_);
    state_.store(kPending, std::memory_order_release);
    opened_ = true;
    grouped_.store(false, std::memory_order_relaxed);
    early_ = kUnknown;
  }
  // Whether the early queries' hierarchy was made, made while the grouping
  // runs; the grouping checks its tree against it.
  void Early(bool made) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      early_ = made ? kMade : kNotMade;
    }
    released_.notify_all();
  }
  bool WaitEarly() {
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait(lock, [this] { return early_ != kUnknown; });
    return early_ == kMade;
  }
  // The grouping's searches are through (the tree is made, or none will
  // be): the threads they held are free again, before the tree is checked
  // and its cache written.
  void MarkGrouped() { grouped_.store(true, std::memory_order_release); }
  bool IsGrouped() const { return grouped_.load(std::memory_order_acquire); }
  // The grouping is through with the tree (made or not): every waiter goes on.
  void Release() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      state_.store(kReleased, std::memory_order_release);
      grouped_.store(true, std::memory_order_release);
    }
    released_.notify_all();
  }
  // Back to its state before Open, once nobody reads the tree beside it.
  void Reset() {
    const std::lock_guard<std::mutex> lock(mutex_);
    state_.store(kClosed, std::memory_order_release);
    opened_ = false;
  }
  // Whether Open was called since the last Reset: until the tree is not pending
  // (Wait), what the grouping writes is not to be read.
  bool InUse() const { return state_.load(std::memory_order_acquire) != kClosed; }
  // Whether Open was called since the last Reset.
  bool Opened() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return opened_;
  }
  // Returns once the tree is not pending.
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait(lock, [this] { return state_.load(std::memory_order_relaxed) != kPending; });
  }

private:
  static constexpr int kClosed = 0, kPending = 1, kReleased = 2;
  static constexpr int kUnknown = 0, kMade = 1, kNotMade = 2;
  std::atomic<int> state_{kClosed};
  int early_ = kUnknown;
  bool opened_ = false;
  std::atomic<bool> grouped_{false};
  std::mutex mutex_;
  std::condition_variable released_;
};

}  // namespace zavo
