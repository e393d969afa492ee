#pragma once

// Decimal digits three at a time from a table, for the writers of many
// numbers (reals, counts and indices of the hierarchy files).

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace zavo {

// Whether this machine writes digits through the words of kThreeDigitWords.
inline constexpr bool kDigitWords = std::endian::native == std::endian::little;

// "000" to "999", three characters each.
inline constexpr auto kThreeDigits = [] {
  std::array<char, 3000> t{};
  for (int i = 0; i < 1000; ++i) {
    t[3 * i] = static_cast<char>('0' + i / 100);
    t[3 * i + 1] = static_cast<char>('0' + i / 10 % 10);
    t[3 * i + 2] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// The same three digits as the low bytes of a little endian word.
inline constexpr auto kThreeDigitWords = [] {
  std::array<std::uint32_t, 1000> t{};
  for (int i = 0; i < 1000; ++i) {
    t[i] = static_cast<std::uint32_t>(static_cast<unsigned char>(kThreeDigits[3 * i])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(kThreeDigits[3 * i + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(kThreeDigits[3 * i + 2])) << 16;
  }
  return t;
}();

// The decimal text of v, which is below 10^9, at out, as std::to_chars
// writes it; up to eleven characters are written (some past the text).
// The end of the text. Little endian machines only (kDigitWords).
inline char* PutDigitWords(char* out, std::uint32_t v) {
  // The first group of up to three digits without its leading zeros, its
  // digits in the low bytes; then the groups of three that follow it.
  const auto lead = [](std::uint32_t group, int& count) {
    count = 1 + (group >= 10) + (group >= 100);
    return std::uint64_t{kThreeDigitWords[group]} >> (8 * (3 - count));
  };
  int count = 0;
  if (v < 1000) {
    const std::uint64_t text = lead(v, count);
    std::memcpy(out, &text, sizeof text);
    return out + count;
  }
  if (v >= 1000000) {
    const std::uint32_t millions = v / 1000000;
    const std::uint64_t text = lead(millions, count);
    std::memcpy(out, &text, sizeof text);
    out += count;
    v -= millions * 1000000;
    const std::uint32_t thousands = v / 1000;
    const std::uint64_t rest =
        kThreeDigitWords[thousands] | std::uint64_t{kThreeDigitWords[v - thousands * 1000]} << 24;
    std::memcpy(out, &rest, sizeof rest);
    return out + 6;
  }
  const std::uint32_t thousands = v / 1000;
  const std::uint64_t text = lead(thousands, count) | std::uint64_t{kThreeDigitWords[v - thousands * 1000]}
                                                          << (8 * count);
  std::memcpy(out, &text, sizeof text);
  return out + count + 3;
}

}  // namespace zavo
