#include "foundation/ordered_pieces.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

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
  ParallelFor(count, threads, [&](std::size_t i) {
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
      std::swap(text, ring[next % slots]);
      stored[next % slots] = 0;
      lock.unlock();
      bool ok = false;
      try {
        ok = put(text);
      } catch (...) {
        lock.lock();
        ended = true;
        putting = false;
        room.notify_all();
        throw;
      }
      lock.lock();
      if (!ok) ended = true;
      ++next;
      room.notify_all();
    }
    putting = false;
  });
}

}  // namespace zavo
