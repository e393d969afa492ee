#pragma once

// Runs of decimal digits read eight characters at a time, for the quick
// readers of machine-written mesh text: the characters are taken as one
// 64-bit word and the digits combined with a few multiplications (little
// endian machines; elsewhere there is no quick reading and the callers take
// their general way).

#include <bit>
#include <cstdint>
#include <cstring>

namespace zavo {

// Whether this machine reads digit runs eight at a time.
inline constexpr bool kDigitRuns = std::endian::native == std::endian::little;

// The run of decimal digits at p, of which eight characters must be
// readable: its length, 0 to 8 (8 when all eight characters are digits),
// and, when it is 1 to 7, its value (leading zeros allowed).
inline int DigitRun(const char* p, std::uint32_t& value) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  // Each character less '0': a digit gives 0 to 9. A character below '0'
  // borrows from the one after it, which does not matter: only the
  // characters up to the first that is no digit are looked at.
  const std::uint64_t t = word - 0x3030303030303030u;
  // The top bit of each byte that is no digit (t of 10 or more): a byte with
  // its top bit set is one; the others pass 0x7f after adding 0x76 exactly
  // when they are 10 or more, with no carry into the next byte.
  const std::uint64_t other = (((t & 0x7f7f7f7f7f7f7f7fu) + 0x7676767676767676u) | t) & 0x8080808080808080u;
  if (other == 0) return 8;
  const int length = std::countr_zero(other) >> 3;
  if (length == 0) return 0;
  // The digits moved to the top bytes, zeros below them, then combined:
  // pairs, then fours, then the eight.
  std::uint64_t v = t << (8 * (8 - length));
  v = v * 10 + (v >> 8);
  v = (((v & 0x000000ff000000ffu) * (100 + (std::uint64_t{1000000} << 32))) +
       (((v >> 16) & 0x000000ff000000ffu) * (1 + (std::uint64_t{10000} << 32)))) >>
      32;
  value = static_cast<std::uint32_t>(v);
  return length;
}

}  // namespace zavo
