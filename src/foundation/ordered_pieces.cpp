#include "foundation/ordered_pieces.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/task_group.h"

namespace zavo {

namespace {

// A run of pieces to put holds at most this many (a writev takes 1024).
constexpr std::size_t kMostInRun = 64;

}  // namespace

void FormatRunsInOrder(std::size_t count, int threads, std::size_t gather,
                       const std::function<void(std::size_t, std::string&)>& format,
                       const std::function<bool(std::span<const std::string_view>)>& put) {
  if (threads <= 1 || count <= 1) {
    // The pieces of a run follow one another in one text, kept from run to
    // run.
    std::string text;
    if (gather > 0 && count > 1) text.reserve(gather + gather / 4);
    for (std::size_t i = 0; i < count; ++i) {
      format(i, text);
      if (i + 1 < count && text.size() < gather) continue;
      const std::string_view run[] = {text};
      if (!put(run)) return;
      text.clear();
    }
    return;
  }
  // The pieces of the run to put next (texts), in the order of i, and
  // their buffers (which never move: a short text lies in one), kept for
  // the pieces that follow.
  std::vector<std::string> buffers;
  buffers.reserve(kMostInRun);
  std::vector<std::string_view> texts;
  std::size_t runSize = 0;
  const auto due = [&](bool last) { return last || runSize >= gather || texts.size() >= kMostInRun; };
  const auto putRun = [&] {
    runSize = 0;
    const bool ok = put(texts);
    texts.clear();
    return ok;
  };
  // Pieces formatted ahead of the one to put wait in a ring of slots. No
  // thread waits for its turn to put: whoever stores the piece to put next
  // puts it, and every stored piece after it. The ring holds some pieces a
  // thread, enough that the others go on for a while when the thread of the
  // piece to put next is held up (by the system, on a busy machine): with
  // four a thread, the others soon had to wait for it.
  const std::size_t slots = 16 * static_cast<std::size_t>(threads);
  std::vector<std::string> ring(slots);
  std::vector<std::uint8_t> stored(slots, 0);
  std::mutex mutex;
  std::condition_variable room;
  std::size_t next = 0;  // the piece to put next
  bool putting = false;  // whether a thread is putting pieces
  bool ended = false;    // a put failed or something threw
  const auto piece = [&](std::size_t i) {
    thread_local std::string text;
    std::unique_lock<std::mutex> lock(mutex);
    // Pieces are handed out in increasing order: the slot of this one is
    // free once the piece a ring before it was put.
    room.wait(lock, [&] { return ended || i < next + slots; });
    if (ended) return;
    lock.unlock();
    text.clear();
    try {
      format(i, text);
    } catch (...) {
      lock.lock();
      ended = true;
      room.notify_all();
      throw;
    }
    lock.lock();
    if (ended) return;
    std::swap(ring[i % slots], text);
    stored[i % slots] = 1;
    if (putting) return;
    putting = true;
    while (!ended && stored[next % slots] != 0) {
      // The piece joins the run; its slot takes the buffer of a piece put
      // before (the run's buffers are the putting thread's, one at a time).
      if (buffers.size() == texts.size()) buffers.emplace_back();
      std::swap(buffers[texts.size()], ring[next % slots]);
      stored[next % slots] = 0;
      texts.push_back(buffers[texts.size()]);
      runSize += texts.back().size();
      ++next;
      room.notify_all();
      if (!due(next == count)) continue;
      lock.unlock();
      bool ok = false;
      try {
        ok = putRun();
      } catch (...) {
        lock.lock();
        ended = true;
        putting = false;
        room.notify_all();
        throw;
      }
      lock.lock();
      if (!ok) {
        // The threads waiting for room hear of it: their pieces are not wanted.
        ended = true;
        room.notify_all();
      }
    }
    putting = false;
  };
  // The pieces are handed out in increasing order to the calling thread and
  // to the workers free at the start; workers that come free later join
  // while pieces are left (the calling thread looks for them after each of
  // its pieces), so that the work does not stay on the few threads that
  // were free when it began.
  std::atomic<std::size_t> handed{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  std::exception_ptr error;
  const auto run = [&] {
    try {
      for (std::size_t i = handed.fetch_add(1); i < count && !failed.load(std::memory_order_relaxed);
           i = handed.fetch_add(1)) {
        piece(i);
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(errorMutex);
      if (!error) error = std::current_exception();
      failed.store(true, std::memory_order_relaxed);
    }
  };
  const std::size_t wanted = std::min(count, static_cast<std::size_t>(threads)) - 1;
  std::size_t joined = 0;
  std::vector<std::unique_ptr<TaskGroup>> helpers;
  const auto recruit = [&] {
    if (joined >= wanted || handed.load(std::memory_order_relaxed) >= count) return;
    const std::size_t more = ThreadsFreeFor(wanted - joined);
    if (more == 0) return;
    helpers.push_back(std::make_unique<TaskGroup>(more, [&](std::size_t) { run(); }));
    joined += more;
  };
  try {
    recruit();
    for (std::size_t i = handed.fetch_add(1); i < count && !failed.load(std::memory_order_relaxed);
         i = handed.fetch_add(1)) {
      piece(i);
      recruit();
    }
  } catch (...) {
    const std::lock_guard<std::mutex> lock(errorMutex);
    if (!error) error = std::current_exception();
    failed.store(true, std::memory_order_relaxed);
    const std::lock_guard<std::mutex> ringLock(mutex);
    ended = true;
    room.notify_all();
  }
  // Every piece is taken once the calling thread's loop ends: a helper that
  // has not begun would find nothing left.
  for (const std::unique_ptr<TaskGroup>& group : helpers) group->Cancel();
  if (error) std::rethrow_exception(error);
}

}  // namespace zavo
