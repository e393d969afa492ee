#include "render/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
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

// The rows done so far, shared by the workers and the calling thread. The
// calling thread sleeps until a run of rows is done, not a single one: a
// worker wakes it only when the rows done from the first one on reach what
// it waits for, so that the workers seldom pay for waking it and it seldom
// takes a worker's processor.
class SharedRows : public RowSink {
public:
  explicit SharedRows(int rows) : done_(static_cast<std::size_t>(rows), 0) {}

  bool Done(int row) override {
    bool wake = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_[static_cast<std::size_t>(row)] = 1;
      while (ready_ < done_.size() && done_[ready_] != 0) ++ready_;
      wake = ready_ >= wanted_;
    }
    if (wake) changed_.notify_one();
    return !stop_.load(std::memory_order_relaxed);
  }
  // Waits until rows 0 .. until-1 are done, or no worker runs any more;
  // returns how many rows from the first one on are done.
  std::size_t WaitFor(std::size_t until) {
    std::unique_lock<std::mutex> lock(mutex_);
    wanted_ = until;
    changed_.wait(lock, [&] { return ready_ >= until || running_ == 0; });
    wanted_ = kNoWait;
    return ready_;
  }
  // How many rows from the first one on are done now.
  std::size_t Ready() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ready_;
  }
  void WorkerEnded(const Counts& counted, std::exception_ptr error) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      boxTests_ += counted.boxTests;
      boxHitTests_ += counted.boxHitTests;
      faceTests_ += counted.faceTests;
      --running_;
      if (error && !error_) error_ = error;
    }
    if (error) Stop();
    // The calling thread waits for a run of rows that a stopped worker
    // may never finish.
    changed_.notify_one();
  }
  // The workers' ray statistics join the calling thread's: on that thread,
  // after every worker has ended.
  void JoinCounts() {
    std::lock_guard<std::mutex> lock(mutex_);
    BoxNIntr += std::exchange(boxTests_, 0);
    TestBoxNIntr += std::exchange(boxHitTests_, 0);
    FaceNIntr += std::exchange(faceTests_, 0);
  }
  void SetRunning(int workers) { running_ = workers; }
  void AddRunning(int workers) {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ += workers;
  }
  void Stop() { stop_.store(true, std::memory_order_relaxed); }
  bool Stopped() const { return stop_.load(std::memory_order_relaxed); }
  std::exception_ptr Error() {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
  }

private:
  static constexpr std::size_t kNoWait = static_cast<std::size_t>(-1);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::uint8_t> done_;
  std::size_t ready_ = 0;         // rows done from the first one on
  std::size_t wanted_ = kNoWait;  // what the calling thread waits for
  int running_ = 0;
  std::exception_ptr error_;
  std::atomic<bool> stop_{false};
  // The ray statistics of the workers that ended, which join those of the
  // calling thread once every worker has ended (JoinCounts): the calling
  // thread counts its own rays meanwhile.
  std::uint64_t boxTests_ = 0;
  std::uint64_t boxHitTests_ = 0;
  std::uint64_t faceTests_ = 0;
};

// The rows of the calling thread, itself a worker: each one it finished is
// marked done, then the rows done so far are delivered.
class CallerRows : public RowSink {
public:
  CallerRows(SharedRows& shared, std::function<bool()> deliverReady)
      : shared_(shared), deliverReady_(std::move(deliverReady)) {}
  bool Done(int row) override { return shared_.Done(row) && deliverReady_(); }

private:
  SharedRows& shared_;
  std::function<bool()> deliverReady_;
};

// The calling thread traces as a worker while the scope lasts, and as
// worker 0 again after.
struct TraceWorkerScope {
  explicit TraceWorkerScope(int worker) { SetTraceWorker(worker); }
  ~TraceWorkerScope() { SetTraceWorker(0); }
  TraceWorkerScope(const TraceWorkerScope&) = delete;
  TraceWorkerScope& operator=(const TraceWorkerScope&) = delete;
};

// Delivering, the calling thread is worker 0, as outside the render; the
// worker it was comes back with its bound state after.
class TraceWorkerPause {
public:
  TraceWorkerPause() : worker_(traceWorker), records_(traceWorkerRecords) { SetTraceWorker(0); }
  ~TraceWorkerPause() {
    traceWorker = worker_;
    traceWorkerRecords = records_;
  }
  TraceWorkerPause(const TraceWorkerPause&) = delete;
  TraceWorkerPause& operator=(const TraceWorkerPause&) = delete;

private:
  int worker_;
  std::unique_ptr<CG_GraphicObjectIntrInfo>* records_;
};

}  // namespace

int RunRows(int rows, int band, int threads, const RowWork& work, const RowDelivery& deliver) {
  return RunRows(rows, band, threads, work, deliver, RowHold{});
}

int RunRows(int rows, int band, int threads, const RowWork& work, const RowDelivery& deliver, const RowHold& hold) {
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

  // The calling thread is the last worker: it takes bands as the others do
  // and hands the finished rows over between its own, so that the render
  // keeps one thread a processor busy and seldom waits for a worker to wake
  // it. Worker 0's state is the scene's own: it stays unused, and the
  // workers, numbered from 1, write nothing that it or they share.
  const int caller = threads;
  SharedRows shared(rows);
  // The held workers are the last ones: they start later, if at all.
  const int held = hold.released ? std::clamp(hold.count, 0, threads - 2) : 0;
  shared.SetRunning(threads - 1 - held);
  std::atomic<int> nextBand{0};
  auto takeBands = [&](int w, RowSink& sink, const auto& beforeBand) {
    while (!shared.Stopped()) {
      beforeBand();
      const int b = nextBand.fetch_add(1);
      if (b >= bands) break;
      work(w, b * band, std::min(rows, (b + 1) * band), sink);
    }
  };
  const auto workerTask = [&](std::size_t index) {
    const int w = static_cast<int>(index) + 1;
    const Counts before;
    std::exception_ptr error;
    try {
      SetTraceWorker(w);
      takeBands(w, shared, [] {});
    } catch (...) {
      error = std::current_exception();
    }
    SetTraceWorker(0);
    shared.WorkerEnded(Counts() - before, error);
  };
  TaskGroup workers(static_cast<std::size_t>(threads - 1 - held), workerTask);
  std::optional<TaskGroup> heldWorkers;
  // On the calling thread, before each of its bands.
  const auto startHeld = [&] {
    if (held == 0 || heldWorkers || nextBand.load(std::memory_order_relaxed) >= bands || !hold.released()) return;
    shared.AddRunning(held);
    heldWorkers.emplace(static_cast<std::size_t>(held),
                        [&, first = static_cast<std::size_t>(threads - 1 - held)](std::size_t index) {
                          workerTask(first + index);
                        });
  };
  // However the render ends, the workers stop before the call returns, and
  // their ray statistics join the calling thread's.
  struct StopWorkers {
    SharedRows& shared;
    TaskGroup& workers;
    std::optional<TaskGroup>& heldWorkers;
    ~StopWorkers() {
      shared.Stop();
      workers.Wait();
      if (heldWorkers) heldWorkers->Wait();
      shared.JoinCounts();
    }
  };
  const std::size_t all = static_cast<std::size_t>(rows);
  std::size_t delivered = 0;
  int result = 1;
  // Delivers the rows done from the next one on, up to ready; false once a
  // delivery stopped the render. Each row is delivered as it always was,
  // the calling thread outside the workers.
  auto deliverUpTo = [&](std::size_t ready) {
    if (delivered >= ready) return result != 0;
    const TraceWorkerPause pause;
    for (; result != 0 && delivered < ready; ++delivered) {
      if (deliver(static_cast<int>(delivered)) == 0) result = 0;
    }
    return result != 0;
  };
  {
    const StopWorkers stop{shared, workers, heldWorkers};
    {
      CallerRows sink(shared, [&] {
        if (deliverUpTo(shared.Ready())) return true;
        shared.Stop();
        return false;
      });
      const TraceWorkerScope scope(caller);
      takeBands(caller, sink, startHeld);
    }
    // Then the rows of the other workers, in runs of about one a worker, so
    // that the last ones wake the calling thread a few times, not at each row.
    const std::size_t run = static_cast<std::size_t>(threads);
    while (result != 0 && delivered < all) {
      const std::size_t ready = shared.WaitFor(std::min(all, delivered + run));
      if (ready <= delivered) {
        result = 0;
        break;
      }
      deliverUpTo(ready);
    }
  }
  if (std::exception_ptr error = shared.Error()) std::rethrow_exception(error);
  return result;
}

}  // namespace zavo
