/*
 * Splits a byte range into pieces that start just after line breaks, with about four pieces per
 * thread.
 */
#include "foundation/plain_pieces.h"

#include <algorithm>
#include <cstring>

namespace zavo {

std::vector<std::size_t> CutAtLines(std::string_view text, std::size_t begin, std::size_t end, PieceSizes sizes) {
  end = std::min(end, text.size());
  begin = std::min(begin, end);
  const std::size_t bytes = end - begin;
  std::size_t count = 1;
  if (sizes.threads > 1) {
    const std::size_t most = static_cast<std::size_t>(sizes.threads) * 4;
    // Example: 1 MiB with minBytes 256 KiB and 8 threads gives 4 pieces; the clamp keeps the count
    // between 1 and four per thread.
    count = std::clamp<std::size_t>(bytes / std::max<std::size_t>(sizes.minBytes, 1), 1, most);
  }
  std::vector<std::size_t> cuts{begin};
  for (std::size_t i = 1; i < count; ++i) {
    // If a long line already ran past this target, the search starts at the last cut instead, so
    // cuts never go backwards.
    const std::size_t target = std::max(begin + bytes / count * i, cuts.back());
    const void* found = std::memchr(text.data() + target, '\n', end - target);
    if (found == nullptr) break;
    const std::size_t cut = static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) + 1;
    // A line break in the last byte would leave an empty final piece, so cutting stops there.
    if (cut >= end) break;
    if (cut > cuts.back()) cuts.push_back(cut);
  }
  cuts.push_back(end);
  return cuts;
}

}  // namespace zavo
