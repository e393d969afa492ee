#pragma once

// The rows of an image shared out among threads: each worker takes the next
// band of rows, and the calling thread, one of them, hands every finished
// row, in row order, to the one who reports and draws it, and decides on a
// break.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zavo {

// What a worker tells after each row it finished.
class RowSink {
public:
  virtual ~RowSink() = default;
  // Row done; false when the render stops (the worker then returns).
  virtual bool Done(int row) = 0;
};

// Computes rows first .. end-1 on worker number `worker`, calling sink.Done
// after each one and returning as soon as it answers false.
using RowWork = std::function<void(int worker, int first, int end, RowSink& sink)>;
// Takes a finished row on the calling thread; 0 stops the render.
using RowDelivery = std::function<int(int row)>;

// Runs work over rows 0 .. rows-1 in bands of `band` rows on `threads`
// threads, the calling thread among them (each marked as tracing worker 1,
// 2, ..., threads, the calling thread the last), delivering each row in
// order once it and every row before it are done; the calling thread
// delivers between its own bands' rows, as worker 0. With one thread
// everything runs on the calling thread as worker 0, each row delivered as
// soon as it is done. 1 when every row was delivered, 0 when a delivery
// stopped the render; an exception of a worker comes out of the call after
// every worker ended.
int RunRows(int rows, int band, int threads, const RowWork& work, const RowDelivery& deliver);

// Threads that other work of the process holds while a render begins (a
// grouping beside it): `count` of the render's workers start only once
// released answers true, asked by the calling thread before each band it
// takes, and only while bands are left. The calling thread and one worker
// at least always start.
struct RowHold {
  int count = 0;
  std::function<bool()> released;
};
int RunRows(int rows, int band, int threads, const RowWork& work, const RowDelivery& deliver, const RowHold& hold);

// The rows a render has finished and not yet delivered, each in a buffer of
// `width` items: a worker takes a buffer for its row (one that a delivered
// row gave back, when there is one), the calling thread reads it when it
// delivers the row and gives it back. Only the rows in flight take memory,
// not the whole image. With one thread every row has the same buffer.
template <class T>
class RowBuffers {
public:
  RowBuffers(int rows, std::size_t width, int threads)
      : width_(width), shared_(threads > 1), byRow_(shared_ && rows > 0 ? static_cast<std::size_t>(rows) : 0) {
    if (!shared_) single_ = std::make_unique<T[]>(width_);
  }

  // The buffer the row is computed into (on a worker).
  T* Take(int row) {
    if (!shared_) return single_.get();
    const std::lock_guard<std::mutex> lock(mutex_);
    std::unique_ptr<T[]>& slot = byRow_[static_cast<std::size_t>(row)];
    if (!slot) {
      if (spare_.empty()) {
        slot = std::make_unique<T[]>(width_);
      } else {
        // Cleared as a fresh one is: a row that a break cuts short is
        // delivered with the rest of it empty, not with another row's values.
        slot = std::move(spare_.back());
        spare_.pop_back();
        std::fill(slot.get(), slot.get() + width_, T{});
      }
    }
    return slot.get();
  }
  // The finished row's buffer (on the calling thread, when it is delivered).
  const T* Row(int row) {
    if (!shared_) return single_.get();
    const std::lock_guard<std::mutex> lock(mutex_);
    return byRow_[static_cast<std::size_t>(row)].get();
  }
  // The delivered row's buffer goes back for later rows.
  void Give(int row) {
    if (!shared_) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    std::unique_ptr<T[]>& slot = byRow_[static_cast<std::size_t>(row)];
    if (slot) spare_.push_back(std::move(slot));
  }

private:
  std::size_t width_;
  bool shared_;
  std::unique_ptr<T[]> single_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<T[]>> byRow_;
  std::vector<std::unique_ptr<T[]>> spare_;
};

}  // namespace zavo
