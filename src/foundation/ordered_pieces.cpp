#include "foundation/ordered_pieces.h"

#include <condition_variable>
#include <mutex>

#include "foundation/parallel_for.h"

namespace zavo {

void FormatInOrder(std::size_t count, int threads, const std::function<void(std::size_t, std::string&)>& format,
                   const std::function<bool(std::string_view)>& put) {
  if (threads <= 1 || count <= 1) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      text.clear();
      format(i, text);
      if (!put(text)) return;
    }
    return;
  }
  // Pieces are handed out in increasing order, so the piece whose turn it is
  // has always been taken by a thread that does not wait.
  std::mutex mutex;
  std::condition_variable turn;
  std::size_t next = 0;  // the piece to put next
  bool ended = false;
  const auto end = [&] {
    const std::lock_guard<std::mutex> lock(mutex);
    ended = true;
    turn.notify_all();
  };
  ParallelFor(count, threads, [&](std::size_t i) {
    thread_local std::string text;
    text.clear();
    bool ok = false;
    try {
      {
        const std::lock_guard<std::mutex> lock(mutex);
        if (ended) return;
      }
      format(i, text);
      {
        std::unique_lock<std::mutex> lock(mutex);
        turn.wait(lock, [&] { return next == i || ended; });
        if (ended) return;
      }
      // Only this thread may put now: next moves on after it.
      ok = put(text);
    } catch (...) {
      end();
      throw;
    }
    if (!ok) {
      end();
      return;
    }
    const std::lock_guard<std::mutex> lock(mutex);
    next = i + 1;
    turn.notify_all();
  });
}

}  // namespace zavo
