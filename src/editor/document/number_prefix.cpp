/*
 * Reads the number at the start of a text by scanning it by hand, so no locale can change the
 * result. Both readers share the blank and sign skip. IntPrefix builds the value digit by digit
 * and saturates it. RealPrefix first marks the longest numeric part, then converts that part
 * without its sign using std::from_chars.
 */
#include "editor/document/number_prefix.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <limits>
#include <system_error>

namespace zavo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips blanks and reads the sign; pos is left on the first character after.
bool SkipBlanksAndSign(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])) != 0) ++pos;
  bool negative = false;
  // Only one sign is taken, so "+-3" finds no digit and gives 0.
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  return negative;
}

}  // namespace

int IntPrefix(std::string_view text) {
  std::size_t pos = 0;
  const bool negative = SkipBlanksAndSign(text, pos);
  long long value = 0;
  bool saturated = false;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    if (!saturated) {
      value = value * 10 + (text[pos] - '0');
      // The value stops growing once it passes INT_MAX + 1, so the long long never overflows.
      // INT_MAX + 1 itself is still allowed, so "-2147483648" becomes exactly INT_MIN, while
      // "2147483648" is above INT_MAX and gives INT_MAX.
      if (value > static_cast<long long>(INT_MAX) + 1) saturated = true;
    }
  }
  if (negative) value = -value;
  if (saturated || value > INT_MAX) return negative ? INT_MIN : INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double RealPrefix(std::string_view text) {
  std::size_t pos = 0;
  const bool negative = SkipBlanksAndSign(text, pos);
  // The longest part of the form digits [. digits] [e [sign] digits].
  const std::size_t start = pos;
  std::size_t end = pos;
  bool mantissa = false;
  while (end < text.size() && IsDigit(text[end])) ++end, mantissa = true;
  if (end < text.size() && text[end] == '.') {
    ++end;
    while (end < text.size() && IsDigit(text[end])) ++end, mantissa = true;
  }
  if (!mantissa) return 0.0;
  bool negativeExponent = false;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t e = end + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) negativeExponent = text[e++] == '-';
    if (e < text.size() && IsDigit(text[e])) {
      while (e < text.size() && IsDigit(text[e])) ++e;
      end = e;
    } else {
      // An 'e' with no digits after it ("2e", "2e+") is not taken, because end stays before it;
      // "2e+" therefore gives 2.
      negativeExponent = false;
    }
  }
  double value = 0.0;
  // The sign was already read, so from_chars sees only the unsigned part; general accepts both the
  // fixed and the scientific form.
  const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value,
                                         std::chars_format::general);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    // An exponent sign of '-' gives 0 ("1e-999"), and any other gives the largest double
    // ("1e999").
    value = negativeExponent ? 0.0 : std::numeric_limits<double>::max();
  } else if (ec != std::errc()) {
    value = 0.0;
  }
  // The sign is applied last, so "-1e999" gives minus the largest double.
  return negative ? -value : value;
}

}  // namespace zavo
