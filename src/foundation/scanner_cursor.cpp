#include "foundation/scanner_cursor.h"

namespace zavo {

bool ScannerCursor::GeneralNumber(double& value) {
  const char* const start = p_;
  const char* q = p_;
  const bool negative = *q == '-';
  if (negative || *q == '+') ++q;
  // The digits go into the significand as they are passed, as
  // NumberTextToDouble's fast path takes them.
  std::uint64_t significand = 0;
  const char* const digits = q;
  for (; q != end_ && static_cast<unsigned>(*q - '0') <= 9u; ++q) significand = significand * 10 + static_cast<unsigned>(*q - '0');
  if (q == digits || q == end_) return false;
  int scale = 0;
  const bool dot = *q == '.';
  if (dot) {
    const char* const fraction = ++q;
    for (; q != end_ && static_cast<unsigned>(*q - '0') <= 9u; ++q) significand = significand * 10 + static_cast<unsigned>(*q - '0');
    if (q == end_) return false;
    scale = -static_cast<int>(q - fraction);
  }
  if (*q == 'E' || *q == 'e' || q - start > kMaxToken) return false;
  // Up to 19 digits the significand holds them all (more may wrap).
  constexpr std::ptrdiff_t kMaxDigits = 19;
  const std::ptrdiff_t count = (q - digits) - (dot ? 1 : 0);
  if (!(count <= kMaxDigits && ExactDecimalValue(significand, scale, negative, value)) &&
      !NumberTextToDouble(std::string_view(start, static_cast<std::size_t>(q - start)), value)) {
    return false;
  }
  p_ = q;
  return true;
}

}  // namespace zavo
