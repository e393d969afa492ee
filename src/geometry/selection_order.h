#pragma once

// Sorting ids by a real key in the order a selection sort leaves them: for
// each position i in turn, the first position from i on holding the smallest
// key is swapped with i (a later position wins only with a strictly smaller
// key). Equal keys therefore do not keep their input order, and the median
// build of the face hierarchy depends on that exact order.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/parallel_for.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zavo {

// The work lists of SelectionSortByKey, one set a thread.
struct SelectionScratch {
  std::vector<std::uint32_t> byKey, at, where, run;
  std::vector<double> keys;
};

// The plain swap loop, quadratic in n.
template <class E, class K>
void SelectionSortPlain(E* ids, K* keys, std::uint32_t n) {
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t best = i;
    for (std::uint32_t p = i + 1; p < n; ++p) {
      if (keys[p] < keys[best]) best = p;
    }
    if (best != i) {
      std::swap(ids[i], ids[best]);
      std::swap(keys[i], keys[best]);
    }
  }
}

// Runs SelectionSortSmall orders: at most this many keys, each below 2^25.
constexpr std::uint32_t kSmallSelection = 32;
constexpr std::uint32_t kSmallSelectionKeys = 1u << 25;

// The plain loop's order of ids by keys that are few and small (see
// kSmallSelection), the keys left as they were. Each key is taken with its
// place in its low five bits: the least of them is the loop's pick (the
// first place of the smallest key), four at a time. The packed numbers,
// raised by the least normal float's bits, are the bits of positive normal
// floats, which order as the numbers do.
template <class E>
void SelectionSortSmall(E* ids, const std::uint32_t* keys, std::uint32_t n) {
#if defined(__SSE2__)
  constexpr std::uint32_t kLeastNormal = 0x00800000u;
  std::uint32_t packed[kSmallSelection + 3];
  for (std::uint32_t i = 0; i < n; ++i) packed[i] = (keys[i] << 5 | i) + kLeastNormal;
  for (std::uint32_t i = n; i < n + 3; ++i) packed[i] = 0x7f7fffffu;  // the greatest float, above every key
  const auto at = [&packed](std::uint32_t p) { return _mm_loadu_ps(reinterpret_cast<const float*>(packed + p)); };
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    __m128 best = at(i);
    for (std::uint32_t p = i + 4; p < n; p += 4) best = _mm_min_ps(best, at(p));
    best = _mm_min_ps(best, _mm_shuffle_ps(best, best, _MM_SHUFFLE(1, 0, 3, 2)));
    best = _mm_min_ps(best, _mm_shuffle_ps(best, best, _MM_SHUFFLE(2, 3, 0, 1)));
    const auto pick = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_castps_si128(best))) & 31u;
    if (pick != i) {
      std::swap(ids[i], ids[pick]);
      packed[pick] = (packed[i] & ~31u) | pick;  // what stood at i
    }
  }
#else
  std::uint32_t copy[kSmallSelection];
  std::copy(keys, keys + n, copy);
  SelectionSortPlain(ids, copy, n);
#endif
}

// The same permutation in O(n log n). The keys are taken in rising order, one
// run of equal keys at a time. While the swap loop fills the positions of a
// run, each step takes the lowest position still holding a key of the run
// (positions below the step are settled, and the run's other members never
// move), so the run's positions are used up in rising order: the k-th position
// filled receives the member at the run's k-th lowest position, and whatever
// stood at the filled position moves to where that member was. Keys that are
// not numbers order no strict weak way, so such input takes the plain loop.
// The work lists of one sort of n ids: byKey, at and where hold n positions
// each, outIds and outKeys n ids and keys; run grows as it needs.
template <class E>
struct SelectionWork {
  std::uint32_t* byKey;
  std::uint32_t* at;
  std::uint32_t* where;
  E* outIds;
  double* outKeys;
  std::vector<std::uint32_t>* run;
};

// Positions 0 .. n - 1 into byKey ordered by their keys (equal keys in any
// order), on up to `threads` threads: stretches sorted at once, then merged
// pairwise, the pairs of a round at once. scratch holds n positions.
inline void OrderByKey(std::uint32_t* byKey, const double* keys, std::uint32_t n, int threads,
                       std::uint32_t* scratch) {
  for (std::uint32_t i = 0; i < n; ++i) byKey[i] = i;
  const auto less = [keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; };
  // Fewer positions a stretch cost more to hand out than they save.
  constexpr std::uint32_t kLeastStretch = 65536;
  std::uint32_t stretches = 1;
  while (stretches < static_cast<std::uint32_t>(threads) && n / (2 * stretches) >= kLeastStretch) stretches *= 2;
  if (stretches == 1) {
    std::sort(byKey, byKey + n, less);
    return;
  }
  const auto bound = [n, stretches](std::uint32_t k) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(n) * k / stretches);
  };
  ParallelFor(stretches, threads, [&](std::size_t k) {
    std::sort(byKey + bound(static_cast<std::uint32_t>(k)), byKey + bound(static_cast<std::uint32_t>(k) + 1), less);
  });
  std::uint32_t* from = byKey;
  std::uint32_t* to = scratch;
  for (std::uint32_t width = 1; width < stretches; width *= 2) {
    ParallelFor(stretches / (2 * width), threads, [&](std::size_t pair) {
      const auto k = static_cast<std::uint32_t>(pair) * 2 * width;
      const std::uint32_t lo = bound(k), mid = bound(k + width), hi = bound(k + 2 * width);
      std::merge(from + lo, from + mid, from + mid, from + hi, to + lo, less);
    });
    std::swap(from, to);
  }
  if (from != byKey) std::copy(from, from + n, byKey);
}

// The swap loop's places from the input positions ordered by key: position(k)
// is the k-th of them (runs of equal keys side by side, each run in any
// order); at[p] receives the input position of what the loop leaves at p.
// same(first, r) tells whether the r-th holds the key of the first-th, the
// first of its run. where holds n positions.
template <class Same, class Position>
void SelectionPlacesOf(std::uint32_t n, Same same, Position position, std::uint32_t* at, std::uint32_t* where,
                       std::vector<std::uint32_t>& run) {
  // at[p]: the input position of what stands at p now; where[e]: the reverse,
  // for what is not settled yet.
  for (std::uint32_t i = 0; i < n; ++i) at[i] = where[i] = i;
  // The step takes what stands at from, which goes where the step's was
  // (the member taken is settled: its place is never asked again).
  const auto take = [at, where](std::uint32_t from, std::uint32_t step) {
    if (from == step) return;
    const std::uint32_t moved = at[step];
    at[step] = at[from];
    at[from] = moved;
    where[moved] = from;
  };
  for (std::uint32_t first = 0; first < n;) {
    if (first + 1 == n || !same(first, first + 1)) {
      take(where[position(first)], first);  // a key of its own (the commonest)
      ++first;
      continue;
    }
    std::uint32_t last = first + 2;
    while (last < n && same(first, last)) ++last;
    const std::uint32_t size = last - first;
    if (size == 2) {
      // A pair (the commonest run of a mesh: two faces whose lowest corner
      // is the same vertex): the lower place first.
      std::uint32_t low = where[position(first)];
      std::uint32_t high = where[position(first + 1)];
      if (high < low) std::swap(low, high);
      take(low, first);
      take(high, first + 1);
    } else if (size <= 16) {
      // A few: their places sorted by insertion on the stack.
      std::uint32_t from[16];
      for (std::uint32_t k = 0; k < size; ++k) {
        const std::uint32_t w = where[position(first + k)];
        std::uint32_t j = k;
        for (; j > 0 && from[j - 1] > w; --j) from[j] = from[j - 1];
        from[j] = w;
      }
      for (std::uint32_t k = 0; k < size; ++k) take(from[k], first + k);
    } else {
      run.clear();
      for (std::uint32_t r = first; r < last; ++r) run.push_back(where[position(r)]);
      std::sort(run.begin(), run.end());
      for (std::uint32_t k = 0; k < run.size(); ++k) take(run[k], first + k);
    }
    first = last;
  }
}

// The same with the positions ordered by key in byKey.
template <class Same>
void SelectionPlaces(const std::uint32_t* byKey, std::uint32_t n, Same same, std::uint32_t* at,
                     std::uint32_t* where, std::vector<std::uint32_t>& run) {
  SelectionPlacesOf(
      n, same, [byKey](std::uint32_t k) { return byKey[k]; }, at, where, run);
}

// SelectionSortByKey on the work lists given (n of at least 32, no key NaN),
// the keys ordered on up to `threads` threads (work.at then also serves as
// scratch).
template <class E>
void SelectionSortByKeyWith(E* ids, double* keys, std::uint32_t n, const SelectionWork<E>& work, int threads = 1) {
  // Input positions ordered by key; runs of equal keys end up side by side,
  // each run in whatever order: a run's members are taken by their places
  // below.
  std::uint32_t* const byKey = work.byKey;
  OrderByKey(byKey, keys, n, threads, work.at);
  SelectionPlaces(
      byKey, n, [&](std::uint32_t first, std::uint32_t r) { return !(keys[byKey[first]] < keys[byKey[r]]); },
      work.at, work.where, *work.run);
  const std::uint32_t* const at = work.at;
  E* const outIds = work.outIds;
  double* const outKeys = work.outKeys;
  for (std::uint32_t p = 0; p < n; ++p) {
    outIds[p] = ids[at[p]];
    outKeys[p] = keys[at[p]];
  }
  std::copy(outIds, outIds + n, ids);
  std::copy(outKeys, outKeys + n, keys);
}

// Whether SelectionSortByKey takes the plain loop for these keys: few, or
// some not a number (such keys order no strict weak way).
inline bool SelectionSortIsPlain(const double* keys, std::uint32_t n) {
  if (n < 32) return true;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (std::isnan(keys[i])) return true;
  }
  return false;
}

template <class E>
void SelectionSortByKey(E* ids, double* keys, std::uint32_t n) {
  if (SelectionSortIsPlain(keys, n)) {
    SelectionSortPlain(ids, keys, n);
    return;
  }
  // The work lists of this thread, kept from call to call (a median build
  // sorts every node's run).
  thread_local SelectionScratch scratch;
  thread_local std::vector<E> outIds;
  scratch.byKey.resize(n);
  scratch.at.resize(n);
  scratch.where.resize(n);
  scratch.keys.resize(n);
  outIds.resize(n);
  SelectionSortByKeyWith(ids, keys, n,
                         SelectionWork<E>{scratch.byKey.data(), scratch.at.data(), scratch.where.data(),
                                          outIds.data(), scratch.keys.data(), &scratch.run});
}

}  // namespace zavo
