#pragma once

// The counts and indices of the hierarchy files (the cache, the grid log)
// written straight into a buffer, as std::to_chars writes them.

#include <charconv>
#include <cstddef>
#include <cstdint>

#include "geometry/digit_words.h"

namespace zavo {

// Room for a count and the character after it.
inline constexpr std::size_t kCountTextMax = 24;

// The decimal text of value and one character after it at out; up to
// kCountTextMax characters of room past out are written to.
// The end of the text.
inline char* PutCount(char* out, std::size_t value, char after) {
  if (value < 10) {
    // Most counts and links.
    out[0] = static_cast<char>('0' + value);
    out[1] = after;
    return out + 2;
  }
  if constexpr (kDigitWords) {
    if (value < 1000000000) {
      out = PutDigitWords(out, static_cast<std::uint32_t>(value));
      *out++ = after;
      return out;
    }
  }
  out = std::to_chars(out, out + kCountTextMax - 1, value).ptr;
  *out++ = after;
  return out;
}

}  // namespace zavo
