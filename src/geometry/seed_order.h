#pragma once

// The seeds of one level of a hierarchy build in the order a seed order gives
// them. Members only ever become taken, so the first member of the order that
// is not taken is the seed: the first free one (no keys), or the free one of
// least key, the first of equals. Keys that are not numbers have no order:
// then every seed is looked for among all members, the first one taken
// outright and a later one only with a strictly smaller key.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "foundation/parallel_for.h"
#include "foundation/raw_vector.h"
#include "geometry/key_radix.h"

namespace zavo {

class SeedPicker {
public:
  // The first free member each time when keys is empty. The order is made
  // on up to `threads` threads, the same for every count.
  SeedPicker(RawVector<double> keys, std::size_t count, int threads = 1) : keys_(std::move(keys)), count_(count) {
    if (keys_.empty()) return;
    scan_ = std::any_of(keys_.begin(), keys_.end(), [](double k) { return std::isnan(k); });
    if (scan_) return;
    order_.resize(count_);
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    ranks_.resize(count_);
    for (std::size_t i = 0; i < count_; ++i) ranks_[i] = OrderedBits(keys_[i]);
    SortByKey(threads);
    ranks_ = {};
  }

  // The next seed, or -1 when every member is taken.
  template <class Taken>
  long Next(const Taken& taken) {
    if (scan_) {
      long best = -1;
      for (std::size_t p = 0; p < count_; ++p) {
        if (taken(p)) continue;
        if (best < 0 || keys_[p] < keys_[static_cast<std::size_t>(best)]) best = static_cast<long>(p);
      }
      return best;
    }
    const bool keyed = !keys_.empty();
    while (cursor_ < count_ && taken(keyed ? order_[cursor_] : cursor_)) ++cursor_;
    if (cursor_ == count_) return -1;
    return static_cast<long>(keyed ? order_[cursor_] : cursor_);
  }

  // Whether the seeds come in an order fixed from the start (not found by a
  // scan each time, as for keys that are not numbers): the members in that
  // order, the free ones among them the seeds.
  bool Ordered() const { return !scan_; }
  std::size_t Count() const { return count_; }
  // The member at a place of that order.
  std::size_t At(std::size_t place) const { return keys_.empty() ? place : order_[place]; }
  // The place of the last seed given (of the next, before the first).
  std::size_t Place() const { return cursor_; }

private:
  // Each thread sorts at least this many members.
  static constexpr std::size_t kLeastPerThread = 1024;
  // Fewer members than this are sorted by comparisons, more by their ranks'
  // digits of eleven bits, the lowest first, and from the second count on
  // by digits of sixteen bits.
  static constexpr std::size_t kLeastByDigits = 2048;
  static constexpr std::size_t kLeastByWideDigits = std::size_t{1} << 16;

  // The members from `first` to `last` sorted stably by key. `spare` has
  // room for as many members.
  void SortStably(std::size_t* first, std::size_t* last, std::size_t* spare) const {
    const auto n = static_cast<std::size_t>(last - first);
    if (n < kLeastByDigits) {
      std::stable_sort(first, last, [this](std::size_t a, std::size_t b) { return ranks_[a] < ranks_[b]; });
    } else if (n < kLeastByWideDigits) {
      SortByDigits<11>(first, n, spare);
    } else {
      SortByDigits<16>(first, n, spare);
    }
  }

  // The n members from `first` sorted stably by each digit of their ranks
  // in turn, the lowest first, each pass keeping the order of equal
  // digits; a digit the same for all needs no pass.
  template <unsigned kDigitBits>
  void SortByDigits(std::size_t* first, std::size_t n, std::size_t* spare) const {
    constexpr unsigned kDigits = (64 + kDigitBits - 1) / kDigitBits;
    constexpr std::size_t kBins = std::size_t{1} << kDigitBits;
    constexpr std::uint64_t kMask = kBins - 1;
    std::vector<std::uint32_t> counts(kDigits * kBins);
    for (const std::size_t* p = first; p != first + n; ++p) {
      const std::uint64_t r = ranks_[*p];
#pragma GCC unroll 8
      for (unsigned d = 0; d < kDigits; ++d) ++counts[d * kBins + ((r >> (d * kDigitBits)) & kMask)];
    }
    std::size_t* from = first;
    std::size_t* to = spare;
    for (unsigned d = 0; d < kDigits; ++d) {
      std::uint32_t* c = counts.data() + d * kBins;
      if (c[(ranks_[*from] >> (d * kDigitBits)) & kMask] == n) continue;
      std::uint32_t sum = 0;
      for (std::size_t b = 0; b < kBins; ++b) {
        const std::uint32_t here = c[b];
        c[b] = sum;
        sum += here;
      }
      const unsigned shift = d * kDigitBits;
      for (const std::size_t* p = from; p != from + n; ++p) to[c[(ranks_[*p] >> shift) & kMask]++] = *p;
      std::swap(from, to);
    }
    if (from != first) std::copy(from, from + n, first);
  }

  // order_ sorted stably by key: runs of it (a power of two of them, one
  // a thread), each sorted stably, then merged two by two, the members of
  // the first run before those of the second at equal keys. A merge is
  // made in parts, a few a thread once there are fewer merges than
  // threads: each part the stretch of the merged run between two places,
  // the members of each run that fall before a place found by a search.
  void SortByKey(int threads) {
    const auto less = [this](std::size_t a, std::size_t b) { return ranks_[a] < ranks_[b]; };
    std::size_t runs = 1;
    while (2 * runs <= static_cast<std::size_t>(std::max(threads, 1)) && 2 * runs * kLeastPerThread <= count_) {
      runs *= 2;
    }
    RawVector<std::size_t> work(count_);
    if (runs == 1) {
      SortStably(order_.data(), order_.data() + count_, work.data());
      return;
    }
    const auto bound = [&](std::size_t run) { return count_ * run / runs; };
    ParallelFor(runs, threads, [&](std::size_t p) {
      SortStably(order_.data() + bound(p), order_.data() + bound(p + 1), work.data() + bound(p));
    });
    std::size_t* from = order_.data();
    std::size_t* to = work.data();
    for (std::size_t width = 1; width < runs; width *= 2) {
      const std::size_t merges = runs / (2 * width);
      const std::size_t parts = runs / merges;  // a part a thread
      ParallelFor(merges * parts, threads, [&](std::size_t task) {
        const std::size_t j = task / parts, part = task % parts;
        const std::size_t lo = bound(2 * j * width), mid = bound((2 * j + 1) * width), hi = bound((2 * j + 2) * width);
        const std::size_t* a = from + lo;
        const std::size_t* b = from + mid;
        const std::size_t na = mid - lo, nb = hi - mid;
        const std::size_t first = (hi - lo) * part / parts, last = (hi - lo) * (part + 1) / parts;
        const std::size_t ia = Taken(a, na, b, nb, first, less), ja = Taken(a, na, b, nb, last, less);
        std::merge(a + ia, a + ja, b + (first - ia), b + (last - ja), to + lo + first, less);
      });
      std::swap(from, to);
    }
    if (from != order_.data()) order_.swap(work);
  }

  // How many of run a come among the first `place` members of its stable
  // merge with run b (a's members first at equal keys).
  template <class Less>
  static std::size_t Taken(const std::size_t* a, std::size_t na, const std::size_t* b, std::size_t nb,
                           std::size_t place, const Less& less) {
    std::size_t lo = place > nb ? place - nb : 0;
    std::size_t hi = std::min(place, na);
    while (lo < hi) {
      const std::size_t i = lo + (hi - lo) / 2;
      // a[i] comes before b[place - i - 1]: more of a are among them.
      if (!less(b[place - i - 1], a[i])) {
        lo = i + 1;
      } else {
        hi = i;
      }
    }
    return lo;
  }

  RawVector<double> keys_;
  std::size_t count_;
  bool scan_ = false;
  RawVector<std::size_t> order_;
  RawVector<std::uint64_t> ranks_;  // while the order is made
  std::size_t cursor_ = 0;
};

}  // namespace zavo
