#pragma once

// Runs of decimal digits read eight characters at a time, for the quick
// readers of machine-written text (meshes, caches, scene numbers): the
// characters are taken as one 64-bit word and the digits combined with a
// few multiplications (little endian machines; elsewhere there is no quick
// reading and the callers take their general way). Numbers below 10^8 are
// written the same way.

#include <bit>
#include <cstdint>
#include <cstring>

namespace zavo {

// Whether this machine reads digit runs eight at a time.
inline constexpr bool kDigitRuns = std::endian::native == std::endian::little;

namespace digit_runs_detail {

// The top bit of each byte of t (characters less '0') that is no digit
// (a byte of 10 or more): a byte with its top bit set is one; the others
// pass 0x7f after adding 0x76 exactly when they are 10 or more, with no
// carry into the next byte.
inline std::uint64_t OtherBytes(std::uint64_t t) {
  return (((t & 0x7f7f7f7f7f7f7f7fu) + 0x7676767676767676u) | t) & 0x8080808080808080u;
}

// The value of the digits in the low `length` bytes of t (each a digit's
// value, the first in the lowest byte; 1 to 8 of them, what lies above them
// of no account): the digits moved to the top bytes, zeros below them, then
// combined: pairs, then fours, then the eight.
inline std::uint32_t DigitsValue(std::uint64_t t, int length) {
  std::uint64_t v = t << (8 * (8 - length));
  v = v * 10 + (v >> 8);
  v = (((v & 0x000000ff000000ffu) * (100 + (std::uint64_t{1000000} << 32))) +
       (((v >> 16) & 0x000000ff000000ffu) * (1 + (std::uint64_t{10000} << 32)))) >>
      32;
  return static_cast<std::uint32_t>(v);
}

}  // namespace digit_runs_detail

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
  const std::uint64_t other = digit_runs_detail::OtherBytes(t);
  if (other == 0) return 8;
  const int length = std::countr_zero(other) >> 3;
  if (length == 0) return 0;
  value = digit_runs_detail::DigitsValue(t, length);
  return length;
}

// The number at p when it is one digit, ".", and up to six digits followed
// by a character that is no digit (the form "%f" gives values below 10 in
// size), of which nine characters must be readable: its length, 2 to 8,
// with its digits as one integer (the digit before the point first) in
// value and their count after the point in fraction. 0 for any other text,
// value and fraction untouched.
inline int PointRun(const char* p, std::uint64_t& value, int& fraction) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if ((word & 0xff00u) != std::uint64_t{'.'} << 8) return 0;
  // The point taken as a '0' (it would borrow from the digit after it).
  const std::uint64_t t = (word ^ (std::uint64_t{'.' ^ '0'} << 8)) - 0x3030303030303030u;
  const std::uint64_t other = digit_runs_detail::OtherBytes(t);
  // The first character that is no digit: past the point, or the ninth.
  int length = 8;
  if (other != 0) {
    length = std::countr_zero(other) >> 3;
    if (length == 0) return 0;
  } else if (static_cast<unsigned char>(p[8] - '0') < 10) {
    return 0;
  }
  // The digit before the point, then those after it.
  value = digit_runs_detail::DigitsValue((t & 0xffu) | ((t >> 8) & ~std::uint64_t{0xff}), length - 1);
  fraction = length - 2;
  return length;
}

// The decimal text of v, which is below 10^8, at out, as std::to_chars
// writes it; eight characters are written (zeros past the text). The end
// of the text. Little endian machines only (kDigitRuns).
inline char* PutDigitRun(char* out, std::uint32_t v) {
  // Four digits in each 32-bit half, the first four in the low one; then
  // two in each 16-bit quarter, then one in each byte: quotients by 100 and
  // by 10 taken with a multiplication and a shift, exact for these ranges.
  const std::uint64_t fours = (v / 10000) | (std::uint64_t{v % 10000} << 32);
  const std::uint64_t hundreds = ((fours * 5243) >> 19) & 0x0000007F0000007Fu;
  const std::uint64_t twos = hundreds | ((fours - 100 * hundreds) << 16);
  const std::uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000Fu;
  const std::uint64_t digits = tens | ((twos - 10 * tens) << 8);
  // The leading zeros are the low bytes that are zero (all eight for 0, of
  // which the last stays).
  const int zeros = digits == 0 ? 7 : std::countr_zero(digits) >> 3;
  const std::uint64_t text = (digits + 0x3030303030303030u) >> (8 * zeros);
  std::memcpy(out, &text, sizeof text);
  return out + (8 - zeros);
}

}  // namespace zavo
