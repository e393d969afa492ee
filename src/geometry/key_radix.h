#pragma once

// Sorting 64-bit keys by their bits, least significant digit first (11 bits
// a pass, equal digits keeping their order), for the orders of the median
// build: the keys of a whole run at once with their positions, or the high
// words of packed (key << 32 | position) values.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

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

// One stable pass over the digit at `shift`: from src to dst, and the
// payloads with them (payload may be null).
template <class P>
void Pass(const std::uint64_t* src, std::uint64_t* dst, const P* psrc, P* pdst, std::uint32_t n, int shift,
          std::uint32_t* count) {
  std::uint32_t sum = 0;
  for (std::uint32_t d = 0; d < kDigits; ++d) {
    const std::uint32_t c = count[d];
    count[d] = sum;
    sum += c;
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t at = count[(src[i] >> shift) & (kDigits - 1)]++;
    dst[at] = src[i];
    if (psrc != nullptr) pdst[at] = psrc[i];
  }
}

// The keys (and payloads) ordered by bits [low, high), in place; work and
// payloadWork hold n each.
template <class P>
void Sort(std::uint64_t* keys, P* payload, std::uint64_t* work, P* payloadWork, std::uint32_t n, int low, int high) {
  const int passes = (high - low + kDigitBits - 1) / kDigitBits;
  std::uint32_t counts[6][kDigits];
  std::memset(counts, 0, sizeof(std::uint32_t) * kDigits * static_cast<std::size_t>(passes));
  for (std::uint32_t i = 0; i < n; ++i) {
    for (int p = 0; p < passes; ++p) ++counts[p][(keys[i] >> (low + p * kDigitBits)) & (kDigits - 1)];
  }
  std::uint64_t* src = keys;
  std::uint64_t* dst = work;
  P* psrc = payload;
  P* pdst = payloadWork;
  for (int p = 0; p < passes; ++p) {
    const int shift = low + p * kDigitBits;
    // A digit the same in every key moves nothing.
    if (counts[p][(keys[0] >> shift) & (kDigits - 1)] == n) continue;
    Pass(src, dst, psrc, pdst, n, shift, counts[p]);
    std::swap(src, dst);
    std::swap(psrc, pdst);
  }
  if (src != keys) {
    std::copy(src, src + n, keys);
    if (payload != nullptr) std::copy(psrc, psrc + n, payload);
  }
}

}  // namespace radix_detail

// keys[0 .. n - 1] ordered, the positions moved with them; work lists of n each.
inline void SortKeysWithPositions(std::uint64_t* keys, std::uint32_t* positions, std::uint64_t* keyWork,
                                  std::uint32_t* positionWork, std::uint32_t n) {
  if (n == 0) return;
  radix_detail::Sort(keys, positions, keyWork, positionWork, n, 0, 64);
}

// Packed values (key << 32 | anything) ordered by their keys, which are
// below 2^keyBits; values of equal keys keep their order. work holds n.
inline void SortByHighWords(std::uint64_t* values, std::uint64_t* work, std::uint32_t n, int keyBits) {
  if (n == 0 || keyBits == 0) return;
  if (n < 256) {
    std::sort(values, values + n);  // the low words rise in the order given
    return;
  }
  radix_detail::Sort<std::uint32_t>(values, nullptr, work, nullptr, n, 32, 32 + keyBits);
}

}  // namespace zavo
