#pragma once

// A long text made of pieces that are formatted independently, on several
// threads, and handed over one after the other in order: the large files
// that a build writes (hierarchy caches and logs) go out in blocks without
// being held whole in memory.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace zavo {

// The run a file takes a call: written in calls of a megabyte, a file takes
// less of the system's time than in calls of one piece (some fifty thousand
// characters).
inline constexpr std::size_t kFileRun = std::size_t{1} << 20;

// Calls format(i, text) for every i in [0, count) on up to `threads` threads
// (the calling thread among them), and put(texts) with the formatted pieces
// in the order of i, never two at once, on any of them. A put that answers
// false ends the work: no later piece is put. At most sixteen pieces a
// thread are held at once, in buffers kept from piece to piece. With one
// thread, every call runs on the calling thread in order. An exception of
// format or put ends the work and comes out of FormatRunsInOrder after
// every thread ended.
//
// The pieces are put a run at a time: put(texts) gets the text of
// pieces that follow one another, in order, as many as make at least
// `gather` characters (the last run fewer), so that a file takes them in a
// few large writes. format(i, text) adds piece i to text, which on one
// thread holds the run's earlier pieces (on more, it begins empty). On more
// threads, a run of separate texts holds up to 64 pieces more than the
// sixteen a thread.
void FormatRunsInOrder(std::size_t count, int threads, std::size_t gather,
                       const std::function<void(std::size_t, std::string&)>& format,
                       const std::function<bool(std::span<const std::string_view>)>& put);

}  // namespace zavo
