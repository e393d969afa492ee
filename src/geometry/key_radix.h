#pragma once

// Sorting 64-bit keys by their bits, least significant digit first (11 bits
// a pass, equal digits keeping their order), for the orders of the median
// build: the keys of a whole run at once with their positions, or the high
// words of packed (key << 32 | position) values.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/parallel_for.h"

namespace zavo {

// A real's bits as an unsigned number that orders as the real does, -0 and
// 0 the same (no NaN).
inline std::uint64_t OrderedBits(double key) {
  const auto u = std::bit_cast<std::uint64_t>(key + 0.0);
  return (u >> 63) != 0 ? ~u : u | (std::uint64_t{1} << 63);
}

namespace radix_detail {

constexpr int kDigitBits = 11;
constexpr std::uint32_t kDigits = 1u << kDigitBits;
// Fewer keys a thread cost more to hand out than they save.
constexpr std::uint32_t kLeastPerThread = 1u << 16;
// Whole 64-bit keys take 16 bits a pass on one thread from this many keys on
// (four passes in place of six; below it the counts cost more than a pass).
constexpr std::uint32_t kLeastForWideDigits = 1u << 16;

// The counts of the sorts on one thread, kept from sort to sort (one list
// for them all: they are not nested).
inline std::vector<std::uint32_t>& OneStretchCounts() {
  thread_local std::vector<std::uint32_t> counts;
  return counts;
}

// One pass's moves of the keys [begin, end) (and their payloads, with
// kPayload) to the places their digits of kBits bits at `shift` have next.
template <int kBits, bool kPayload, class P>
inline void MoveByDigit(const std::uint64_t* src, std::uint64_t* dst, const P* psrc, P* pdst, std::uint32_t begin,
                        std::uint32_t end, int shift, std::uint32_t* place) {
  constexpr std::uint64_t kMask = (std::uint64_t{1} << kBits) - 1;
  for (std::uint32_t i = begin; i < end; ++i) {
    const std::uint64_t key = src[i];
    const std::uint32_t at = place[(key >> shift) & kMask]++;
    dst[at] = key;
    if constexpr (kPayload) pdst[at] = psrc[i];
  }
}

// The sorted keys back where the caller gave them, if the last pass left
// them in the work arrays.
template <class P>
inline void KeepInPlace(const std::uint64_t* src, std::uint64_t* keys, const P* psrc, P* payload, std::uint32_t n) {
  if (src == keys) return;
  std::copy(src, src + n, keys);
  if (payload != nullptr) std::copy(psrc, psrc + n, payload);
}

// Sort on one thread, kPasses digits of kBits bits from bit `low` on: the
// digits of every pass are counted in one sweep (how many keys have a digit
// does not hang on their order).
template <int kBits, int kPasses, bool kPayload, class P>
void SortOneStretch(std::uint64_t* keys, P* payload, std::uint64_t* work, P* payloadWork, std::uint32_t n,
                    int low) {
  constexpr std::uint32_t kCount = 1u << kBits;
  constexpr std::uint64_t kMask = kCount - 1;
  // Wide digits' counts (a megabyte) are given back at once: few sorts
  // take them.
  std::vector<std::uint32_t> wide;
  std::vector<std::uint32_t>& counts = kBits > kDigitBits ? wide : OneStretchCounts();
  counts.assign(static_cast<std::size_t>(kPasses) * kCount, 0u);
  std::uint32_t* const table = counts.data();
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint64_t key = keys[i] >> low;
#pragma GCC unroll 8
    for (int p = 0; p < kPasses; ++p) ++table[p * kCount + ((key >> (p * kBits)) & kMask)];
  }
  std::uint64_t* src = keys;
  std::uint64_t* dst = work;
  P* psrc = payload;
  P* pdst = payloadWork;
  for (int p = 0; p < kPasses; ++p) {
    const int shift = low + p * kBits;
    std::uint32_t* const place = table + p * kCount;
    // A digit the same in every key moves nothing.
    if (place[(src[0] >> shift) & kMask] == n) continue;
    std::uint32_t sum = 0;
    for (std::uint32_t d = 0; d < kCount; ++d) {
      const std::uint32_t here = place[d];
      place[d] = sum;
      sum += here;
    }
    MoveByDigit<kBits, kPayload>(src, dst, psrc, pdst, 0, n, shift, place);
    std::swap(src, dst);
    std::swap(psrc, pdst);
  }
  KeepInPlace(src, keys, psrc, payload, n);
}

// The stretches of n keys that threads count and move one each, and each
// stretch's counts of the digits of a pass (the calling thread's table, kept
// from sort to sort, also for the other threads).
class StretchCounts {
public:
  StretchCounts(std::uint32_t n, std::uint32_t stretches) : n_(n), stretches_(stretches) {
    thread_local std::vector<std::uint32_t> counts;
    counts.resize(static_cast<std::size_t>(stretches) * kDigits);
    table_ = counts.data();
  }
  // Where stretch k begins (Bound(stretches) is n).
  std::uint32_t Bound(std::size_t k) const {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(n_) * k / stretches_);
  }
  std::uint32_t* CountsOf(std::size_t k) const { return table_ + k * kDigits; }
  // The counts made each stretch's first place for each digit.
  void FirstPlaces() const {
    std::uint32_t sum = 0;
    for (std::uint32_t d = 0; d < kDigits; ++d) {
      for (std::size_t k = 0; k < stretches_; ++k) {
        std::uint32_t& c = CountsOf(k)[d];
        const std::uint32_t here = c;
        c = sum;
        sum += here;
      }
    }
  }

private:
  std::uint32_t n_, stretches_;
  std::uint32_t* table_ = nullptr;
};

// The keys (and payloads, when given) ordered by bits [low, high), in place,
// on up to `threads` threads; work and payloadWork hold n each. In each pass
// every thread counts and then moves one stretch of the keys; the stretches'
// places for a digit follow one another in order, so equal digits keep their
// order.
template <class P>
void Sort(std::uint64_t* keys, P* payload, std::uint64_t* work, P* payloadWork, std::uint32_t n, int low, int high,
          int threads) {
  const int passes = (high - low + kDigitBits - 1) / kDigitBits;
  const std::uint32_t stretches =
      std::max<std::uint32_t>(1, std::min<std::uint32_t>(static_cast<std::uint32_t>(std::max(threads, 1)),
                                                         n / kLeastPerThread));
  if (stretches == 1) {
    if (payload != nullptr) {
      if (high - low == 64 && n >= kLeastForWideDigits) {
        SortOneStretch<16, 4, true>(keys, payload, work, payloadWork, n, low);
      } else {
        SortOneStretch<kDigitBits, (64 + kDigitBits - 1) / kDigitBits, true>(keys, payload, work, payloadWork, n, low);
      }
    } else {
      SortOneStretch<kDigitBits, (32 + kDigitBits - 1) / kDigitBits, false>(keys, payload, work, payloadWork, n, low);
    }
    return;
  }
  const StretchCounts stretch(n, stretches);
  const auto bound = [&stretch](std::size_t k) { return stretch.Bound(k); };
  const auto countsOf = [&stretch](std::size_t k) { return stretch.CountsOf(k); };
  std::uint64_t* src = keys;
  std::uint64_t* dst = work;
  P* psrc = payload;
  P* pdst = payloadWork;
  for (int p = 0; p < passes; ++p) {
    const int shift = low + p * kDigitBits;
    ParallelFor(stretches, threads, [&](std::size_t k) {
      std::uint32_t* const count = countsOf(k);
      std::fill(count, count + kDigits, 0u);
      for (std::uint32_t i = bound(k); i < bound(k + 1); ++i) ++count[(src[i] >> shift) & (kDigits - 1)];
    });
    // A digit the same in every key moves nothing.
    const std::uint32_t digit0 = (src[0] >> shift) & (kDigits - 1);
    std::uint32_t same = 0;
    for (std::size_t k = 0; k < stretches; ++k) same += countsOf(k)[digit0];
    if (same == n) continue;
    stretch.FirstPlaces();
    ParallelFor(stretches, threads, [&](std::size_t k) {
      if (psrc != nullptr) {
        MoveByDigit<kDigitBits, true>(src, dst, psrc, pdst, bound(k), bound(k + 1), shift, countsOf(k));
      } else {
        MoveByDigit<kDigitBits, false>(src, dst, psrc, pdst, bound(k), bound(k + 1), shift, countsOf(k));
      }
    });
    std::swap(src, dst);
    std::swap(psrc, pdst);
  }
  KeepInPlace(src, keys, psrc, payload, n);
}

// The values (highs[i] << 32 | i) of keys below 2^32 ordered by high word
// on one thread, `bits` a pass (at most 16), into values; the digits of
// every pass counted in one sweep of the high words, and the first pass that
// moves anything reading them, so that the values are written first where
// they are ordered by a digit. work holds n.
template <int kPasses>
void SortHighWordsOfOneStretch(const std::uint32_t* highs, std::uint64_t* values, std::uint64_t* work,
                               std::uint32_t n, int bits) {
  const std::uint32_t size = 1u << bits;
  const std::uint32_t mask = size - 1;
  std::vector<std::uint32_t> wide;
  std::vector<std::uint32_t>& counts = bits > 12 ? wide : OneStretchCounts();
  counts.assign(static_cast<std::size_t>(kPasses) * size, 0u);
  std::uint32_t* const table = counts.data();
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t key = highs[i];
#pragma GCC unroll 4
    for (int p = 0; p < kPasses; ++p) ++table[p * size + ((key >> (p * bits)) & mask)];
  }
  // The passes that move anything (a digit the same in every key moves
  // nothing), the last one writing into values.
  bool moves[kPasses];
  int moving = 0;
  for (int p = 0; p < kPasses; ++p) {
    moves[p] = table[p * size + ((highs[0] >> (p * bits)) & mask)] != n;
    moving += moves[p] ? 1 : 0;
  }
  if (moving == 0) {
    for (std::uint32_t i = 0; i < n; ++i) values[i] = static_cast<std::uint64_t>(highs[i]) << 32 | i;
    return;
  }
  std::uint64_t* dst = moving % 2 == 1 ? values : work;
  std::uint64_t* src = nullptr;
  for (int p = 0; p < kPasses; ++p) {
    if (!moves[p]) continue;
    const int shift = p * bits;
    std::uint32_t* const place = table + p * size;
    std::uint32_t sum = 0;
    for (std::uint32_t d = 0; d < size; ++d) {
      const std::uint32_t here = place[d];
      place[d] = sum;
      sum += here;
    }
    if (src == nullptr) {
      for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t key = highs[i];
        dst[place[(key >> shift) & mask]++] = static_cast<std::uint64_t>(key) << 32 | i;
      }
    } else {
      for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint64_t value = src[i];
        dst[place[(value >> (32 + shift)) & mask]++] = value;
      }
    }
    src = dst;
    dst = dst == values ? work : values;
  }
}

// The same on up to `threads` threads, 11 bits a pass: each thread counts
// and then moves one stretch, as Sort does; the first count reads the high
// words, and also finds which digits differ among the keys, so that the
// passes that move are known from the start.
inline void SortHighWordsOfInStretches(const std::uint32_t* highs, std::uint64_t* values, std::uint64_t* work,
                                       std::uint32_t n, int threads) {
  constexpr int kPasses = (32 + kDigitBits - 1) / kDigitBits;
  const std::uint32_t stretches =
      std::max<std::uint32_t>(1, std::min<std::uint32_t>(static_cast<std::uint32_t>(threads), n / kLeastPerThread));
  const StretchCounts stretch(n, stretches);
  const auto bound = [&stretch](std::size_t k) { return stretch.Bound(k); };
  const auto countsOf = [&stretch](std::size_t k) { return stretch.CountsOf(k); };
  // Each stretch's bits that differ from the first key's.
  std::vector<std::uint32_t> differing(stretches, 0u);
  const std::uint32_t first = highs[0];
  ParallelFor(stretches, threads, [&](std::size_t k) {
    const std::uint32_t begin = bound(k), end = bound(k + 1);
    std::uint32_t* const count = countsOf(k);
    std::fill(count, count + kDigits, 0u);
    std::uint32_t differ = 0;
    for (std::uint32_t i = begin; i < end; ++i) {
      const std::uint32_t key = highs[i];
      ++count[key & (kDigits - 1)];
      differ |= key ^ first;
    }
    differing[k] = differ;
  });
  std::uint32_t differ = 0;
  for (const std::uint32_t d : differing) differ |= d;
  bool moves[kPasses];
  int moving = 0;
  for (int p = 0; p < kPasses; ++p) {
    moves[p] = ((differ >> (p * kDigitBits)) & (kDigits - 1)) != 0;
    moving += moves[p] ? 1 : 0;
  }
  if (moving == 0) {
    ParallelFor(stretches, threads, [&](std::size_t k) {
      const std::uint32_t begin = bound(k), end = bound(k + 1);
      for (std::uint32_t i = begin; i < end; ++i) {
        values[i] = static_cast<std::uint64_t>(highs[i]) << 32 | i;
      }
    });
    return;
  }
  std::uint64_t* dst = moving % 2 == 1 ? values : work;
  std::uint64_t* src = nullptr;
  bool counted = true;
  for (int p = 0; p < kPasses; ++p) {
    if (!moves[p]) {
      counted = false;
      continue;
    }
    const int shift = p * kDigitBits;
    if (!counted) {
      ParallelFor(stretches, threads, [&, shift](std::size_t k) {
        const std::uint32_t begin = bound(k), end = bound(k + 1);
        std::uint32_t* const count = countsOf(k);
        std::fill(count, count + kDigits, 0u);
        if (src == nullptr) {
          for (std::uint32_t i = begin; i < end; ++i) ++count[(highs[i] >> shift) & (kDigits - 1)];
        } else {
          for (std::uint32_t i = begin; i < end; ++i) ++count[(src[i] >> (32 + shift)) & (kDigits - 1)];
        }
      });
    }
    counted = false;
    stretch.FirstPlaces();
    ParallelFor(stretches, threads, [&, shift](std::size_t k) {
      const std::uint32_t begin = bound(k), end = bound(k + 1);
      std::uint32_t* const place = countsOf(k);
      if (src == nullptr) {
        for (std::uint32_t i = begin; i < end; ++i) {
          const std::uint32_t key = highs[i];
          dst[place[(key >> shift) & (kDigits - 1)]++] = static_cast<std::uint64_t>(key) << 32 | i;
        }
      } else {
        MoveByDigit<kDigitBits, false, std::uint32_t>(src, dst, nullptr, nullptr, begin, end, 32 + shift, place);
      }
    });
    src = dst;
    dst = dst == values ? work : values;
  }
}

}  // namespace radix_detail

// keys[0 .. n - 1] ordered, the positions moved with them; work lists of n each.
// On up to `threads` threads.
inline void SortKeysWithPositions(std::uint64_t* keys, std::uint32_t* positions, std::uint64_t* keyWork,
                                  std::uint32_t* positionWork, std::uint32_t n, int threads) {
  if (n == 0) return;
  radix_detail::Sort(keys, positions, keyWork, positionWork, n, 0, 64, threads);
}

// values[0 .. n - 1]: the values (highs[i] << 32 | i), ordered by their
// high words, values of equal high words in the order of i: a stable sort
// of them by high word. work holds n. On up to `threads` threads.
inline void SortHighWordsOf(const std::uint32_t* highs, std::uint64_t* values, std::uint64_t* work, std::uint32_t n,
                            int threads) {
  if (n == 0) return;
  if (n < 64) {
    for (std::uint32_t i = 0; i < n; ++i) values[i] = static_cast<std::uint64_t>(highs[i]) << 32 | i;
    std::sort(values, values + n);
    return;
  }
  if (threads <= 1 || n < 2 * radix_detail::kLeastPerThread) {
    // Two passes of 16 bits where their counts are worth it, else three of 11.
    if (n >= radix_detail::kLeastForWideDigits) {
      radix_detail::SortHighWordsOfOneStretch<2>(highs, values, work, n, 16);
    } else {
      radix_detail::SortHighWordsOfOneStretch<3>(highs, values, work, n, 11);
    }
    return;
  }
  radix_detail::SortHighWordsOfInStretches(highs, values, work, n, threads);
}

}  // namespace zavo
