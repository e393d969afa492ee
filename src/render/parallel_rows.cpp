#include "render/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <vector>

#include "foundation/task_group.h"
#include "geometry/box.h"
#include "geometry/face3.h"
#include "scene/trace_data.h"

namespace zavo {

namespace {

class DirectSink : public RowSink {
public:
  explicit DirectSink(const RowDelivery& deliver) : deliver_(deliver) {}
  bool Done(int row) override {
    if (deliver_(row) != 0) return true;
    stopped_ = true;
    return false;
  }
  bool Stopped() const { return stopped_; }

private:
  const RowDelivery& deliver_;
  bool stopped_ = false;
};

// The ray statistics that this thread has counted so far (its workers run on
// threads that the process keeps from one render to the next).
struct Counts {
  std::uint64_t boxTests = BoxNIntr;
  std::uint64_t boxHitTests = TestBoxNIntr;
  std::uint64_t faceTests = FaceNIntr;
  Counts operator-(const Counts& earlier) const {
    Counts d = *this;
    d.boxTests -= earlier.boxTests;
    d.boxHitTests -= earlier.boxHitTests;
    d.faceTests -= earlier.faceTests;
    return d;
  }
};

// The rows done so far, shared by the workers and the calling thread.
class SharedRows : public RowSink {
public:
  explicit SharedRows(int rows) : done_(static_cast<std::size_t>(rows), 0) {}

  bool Done(int row) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_[static_cast<std::size_t>(row)] = 1;
    }
    changed_.notify_one();
    return !stop_.load(std::memory_order_relaxed);
  }
  // Waits until the row is done or no worker runs any more; true when done.
  bool WaitFor(int row) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return done_[static_cast<std::size_t>(row)] != 0 || running_ == 0; });
    return done_[static_cast<std::size_t>(row)] != 0;
  }
  // The ray statistics of the calling thread, which the workers' counts join.
  void SetCounters() {
    boxTests_ = &BoxNIntr;
    boxHitTests_ = &TestBoxNIntr;
    faceTests_ = &FaceNIntr;
  }
  void WorkerEnded(const Counts& counted, std::exception_ptr error) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      *boxTests_ += counted.boxTests;
      *boxHitTests_ += counted.boxHitTests;
      *faceTests_ += counted.faceTests;
      --running_;
      if (error && !error_) error_ = error;
    }
    if (error) Stop();
    changed_.notify_one();
  }
  void SetRunning(int workers) { running_ = workers; }
  void Stop() { stop_.store(true, std::memory_order_relaxed); }
  bool Stopped() const { return stop_.load(std::memory_order_relaxed); }
  std::exception_ptr Error() {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::uint8_t> done_;
  int running_ = 0;
  std::exception_ptr error_;
  std::atomic<bool> stop_{false};
  std::uint64_t* boxTests_ = nullptr;
  std::uint64_t* boxHitTests_ = nullptr;
  std::uint64_t* faceTests_ = nullptr;
};

}  // namespace

int RunRows(int rows, int band, int threads, const RowWork& work, const RowDelivery& deliver) {
  if (rows <= 0) return 1;
  band = std::max(band, 1);
  const int bands = (rows - 1) / band + 1;
  threads = std::clamp(threads, 1, bands);
  if (threads == 1) {
    DirectSink sink(deliver);
    for (int b = 0; b < bands; ++b) {
      work(0, b * band, std::min(rows, (b + 1) * band), sink);
      if (sink.Stopped()) return 0;
    }
    return 1;
  }

  SharedRows shared(rows);
  shared.SetRunning(threads);
  shared.SetCounters();
  std::atomic<int> nextBand{0};
  // Worker 0's state is the scene's own: it stays with the calling thread, and
  // the workers, numbered from 1, write nothing that it or they share.
  TaskGroup workers(static_cast<std::size_t>(threads), [&](std::size_t index) {
    const int w = static_cast<int>(index) + 1;
    const Counts before;
    std::exception_ptr error;
    try {
      SetTraceWorker(w);
      while (!shared.Stopped()) {
        const int b = nextBand.fetch_add(1);
        if (b >= bands) break;
        work(w, b * band, std::min(rows, (b + 1) * band), shared);
      }
    } catch (...) {
      error = std::current_exception();
    }
    SetTraceWorker(0);
    shared.WorkerEnded(Counts() - before, error);
  });
  // However the delivery ends, the workers stop before the call returns.
  struct StopWorkers {
    SharedRows& shared;
    TaskGroup& workers;
    ~StopWorkers() {
      shared.Stop();
      workers.Wait();
    }
  };
  int result = 1;
  {
    const StopWorkers stop{shared, workers};
    for (int row = 0; row < rows; ++row) {
      if (!shared.WaitFor(row)) {
        result = 0;
        break;
      }
      if (deliver(row) == 0) {
        result = 0;
        break;
      }
    }
  }
  if (std::exception_ptr error = shared.Error()) std::rethrow_exception(error);
  return result;
}

}  // namespace zavo
