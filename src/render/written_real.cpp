#include "render/written_real.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "foundation/number_text.h"

namespace zavo {
namespace {


bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::uint64_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

}  // namespace

const char* ReadWrittenDigits(const char* p, const char* end, std::uint64_t& value) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      // The first character that is not a digit has the top bit of its byte
      // set; the carries and borrows of the bytes after it do not matter.
      const std::uint64_t other =
          ((word + 0x4646464646464646) | (word - 0x3030303030303030)) & 0x8080808080808080;
      const int count = other == 0 ? 8 : std::countr_zero(other) / 8;
      if (count == 0) return p;
      // The digits' values, the last one in the top byte, zeros before them.
      word = (word - 0x3030303030303030) << (8 * (8 - count));
      word = word * 10 + (word >> 8);
      word = (((word & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
              (((word >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
             32;
      value = value * kTens[count] + static_cast<std::uint32_t>(word);
      p += count;
      if (count < 8) return p;
    }
  }
  for (; p < end && IsDigit(*p); ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
  return p;
}

const char* ScanWrittenReal(const char* p, const char* end, double& value) {
  const char* const start = p;
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  // The value is significand * 10^scale; with 19 digits at most the
  // significand does not overflow.
  std::uint64_t significand = 0;
  const char* const digits = p;
  p = ReadWrittenDigits(p, end, significand);
  if (p == digits) return nullptr;
  int scale = 0;
  if (p < end && *p == '.') {
    const char* const fraction = ++p;
    p = ReadWrittenDigits(p, end, significand);
    scale = static_cast<int>(fraction - p);
    if (scale == 0) return nullptr;
  }
  const std::ptrdiff_t digitCount = p - digits + (scale < 0 ? -1 : 0);
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool down = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    const char* const exponentDigits = p;
    int exponent = 0;
    for (; p < end && IsDigit(*p); ++p) {
      if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
    }
    if (p == exponentDigits) return nullptr;
    scale += down ? -exponent : exponent;
  }
  if (p - start > kCacheTokenLimit) return nullptr;
  if (digitCount <= 19 && ExactDecimalValue(significand, scale, negative, value)) return p;
  // Rare in a written cache: the conversion of every reader.
  if (!NumberTextToDouble(std::string_view(start, static_cast<std::size_t>(p - start)), value)) return nullptr;
  return p;
}

bool WrittenRealToDouble(std::string_view text, double& value) {
  double v = 0;
  if (ScanWrittenReal(text.data(), text.data() + text.size(), v) != text.data() + text.size()) return false;
  value = v;
  return true;
}

}  // namespace zavo
