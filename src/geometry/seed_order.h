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

#include "foundation/raw_vector.h"
#include "geometry/key_radix.h"

namespace zavo {

class SeedPicker {
public:
  // The first free member each time when keys is empty.
  SeedPicker(std::vector<double> keys, std::size_t count) : keys_(std::move(keys)), count_(count) {
    keyed_ = !keys_.empty();
    if (!keyed_) return;
    scan_ = std::any_of(keys_.begin(), keys_.end(), [](double k) { return std::isnan(k); });
    if (scan_) return;
    // The keys' bits ordered as the keys (equal keys, -0 and 0 among them,
    // the same bits), sorted with the members' numbers: equals keep their order.
    const auto n = static_cast<std::uint32_t>(count_);
    RawVector<std::uint64_t> bits(n), bitsWork(n);
    RawVector<std::uint32_t> numbers(n), numbersWork(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      bits[i] = OrderedBits(keys_[i]);
      numbers[i] = i;
    }
    SortKeysWithPositions(bits.data(), numbers.data(), bitsWork.data(), numbersWork.data(), n, 1);
    order_ = std::move(numbers);
    // Only a scan reads the keys again.
    keys_ = {};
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
    while (cursor_ < count_ && taken(At(cursor_))) ++cursor_;
    if (cursor_ == count_) return -1;
    return static_cast<long>(At(cursor_));
  }

  // Whether the seeds come in an order fixed from the start (not found by a
  // scan each time, as for keys that are not numbers): the members in that
  // order, the free ones among them the seeds.
  bool Ordered() const { return !scan_; }
  std::size_t Count() const { return count_; }
  // The member at a place of that order.
  std::size_t At(std::size_t place) const {
    return keyed_ ? order_[place] : place;
  }
  // The place of the last seed given (of the next, before the first).
  std::size_t Place() const { return cursor_; }

private:
  std::vector<double> keys_;
  std::size_t count_;
  bool keyed_ = false;
  bool scan_ = false;
  // The members in seed order (the counts are those of 32-bit numbers).
  RawVector<std::uint32_t> order_;
  std::size_t cursor_ = 0;
};

}  // namespace zavo
