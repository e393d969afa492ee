#include "geometry/real_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string_view>

#include "foundation/number_text.h"
#include "geometry/digit_words.h"

namespace zavo {
namespace {

// v * 10^k for |k| <= 22: one rounded operation with an exact power.
double Scaled(double v, int k) { return k >= 0 ? v * kPowersOfTen[k] : v / kPowersOfTen[-k]; }

// The six significant digits of v > 0 rounded to nearest as m in
// [100000, 999999] and the decimal exponent x of the first one, when the
// value lies between about 1e-15 and 1e24 and the rounding is
// clear. s = v * 10^(5 - x) is computed with one rounding: off by less than
// 1e-9 for s < 1e7, so whenever s lies farther than kMargin from a half (or
// from the bounds of the range of x) it rounds as the exact value does.
// False otherwise (ties among them): the general conversion decides then.
[[gnu::always_inline]] inline bool SixDigits(double v, std::uint32_t& m, int& x) {
  constexpr double kMargin = 1e-8;
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const int binary = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  if (binary < -50 || binary > 80) return false;  // 5 - x stays within the table
  // floor(binary * log10(2)): the exponent x, or one less.
  x = (binary * 78913) >> 18;
  double s = Scaled(v, 5 - x);
  if (s >= 999999.5 - kMargin) {
    if (s < 999999.5 + kMargin) return false;
    ++x;
    s = Scaled(v, 5 - x);
    if (s >= 999999.5 - kMargin) {
      if (s < 999999.5 + kMargin) return false;
      ++x;
      s = Scaled(v, 5 - x);
    }
  }
  const auto whole = static_cast<std::uint32_t>(s);
  const double fraction = s - whole;  // exact
  if (fraction > 0.5 - kMargin && fraction < 0.5 + kMargin) return false;
  m = whole + (fraction > 0.5 ? 1 : 0);
  if (m < 100000 || m > 999999) return false;
  return true;
}

// The text of m (six digits, the first one at exponent x) as %g writes it.
// out has room for kRealTextMax characters: some are written beyond the end
// of the text.
[[gnu::always_inline]] inline char* PutSixDigits(char* out, std::uint32_t m, int x) {
  char d[8] = {};  // the digits (big endian machines)
  int count = 6;   // the digits left after the trailing zeros
  // Little endian: the six digits as the low bytes of a word, zeros above.
  std::uint64_t digits = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // The last that is no '0' ends them (the first never is).
    digits = kThreeDigitWords[m / 1000] | std::uint64_t{kThreeDigitWords[m % 1000]} << 24;
    count = (63 - std::countl_zero(digits ^ 0x303030303030u)) / 8 + 1;
  } else {
    std::memcpy(d, &kThreeDigits[3 * (m / 1000)], 3);
    std::memcpy(d + 3, &kThreeDigits[3 * (m % 1000)], 3);
    while (count > 1 && d[count - 1] == '0') --count;
  }
  if (x < -4 || x >= 6) {
    // d.ddddd, then e, the sign and two digits.
    if constexpr (std::endian::native == std::endian::little) {
      const std::uint64_t text = (digits & 0xffu) | (std::uint64_t{'.'} << 8) | ((digits & ~std::uint64_t{0xff}) << 8);
      std::memcpy(out, &text, 8);
    } else {
      out[0] = d[0];
      out[1] = '.';
      std::memcpy(out + 2, d + 1, 5);
    }
    out += count > 1 ? count + 1 : 1;
    const int e = x < 0 ? -x : x;
    out[0] = 'e';
    out[1] = x < 0 ? '-' : '+';
    out[2] = static_cast<char>('0' + e / 10);
    out[3] = static_cast<char>('0' + e % 10);
    return out + 4;
  }
  if (x >= 0) {
    // The digits with the point after the one of exponent 0.
    if constexpr (std::endian::native == std::endian::little) {
      const std::uint64_t before = (std::uint64_t{1} << (8 * (x + 1))) - 1;
      const std::uint64_t text = (digits & before) | (std::uint64_t{'.'} << (8 * (x + 1))) | ((digits & ~before) << 8);
      std::memcpy(out, &text, 8);
    } else {
      for (int i = 0; i < 7; ++i) out[i] = i <= x ? d[i] : (i == x + 1 ? '.' : d[i - 1]);
    }
    return out + (count > x + 1 ? count + 1 : x + 1);
  }
  // 0.000 and the digits after -x - 1 zeros.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, "0.00000", 8);
    std::memcpy(out + 1 - x, &digits, 8);
  } else {
    std::memcpy(out, "0.0000", 6);
    std::memcpy(out + 1 - x, d, 6);
  }
  return out + 1 - x + count;
}

// PutReal's text, made in line where it is asked for.
[[gnu::always_inline]] inline char* PutRealInLine(char* out, double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const std::uint64_t magnitude = bits & ~(std::uint64_t{1} << 63);
  // A '-' is written, and passed only for a negative value.
  const std::uint64_t negative = bits >> 63;
  if (magnitude == 0) {
    *out = '-';
    out[negative] = '0';
    return out + negative + 1;
  }
  std::uint32_t m = 0;
  int x = 0;
  if (SixDigits(std::bit_cast<double>(magnitude), m, x)) {
    *out = '-';
    return PutSixDigits(out + negative, m, x);
  }
  // to_chars with a precision formats as the C locale's %g.
  return std::to_chars(out, out + kRealTextMax, v, std::chars_format::general, 6).ptr;
}

}  // namespace

char* PutReal(char* out, double v) { return PutRealInLine(out, v); }

RealTextMemo::RealTextMemo() {
  // The text of 0 (PutReal's).
  for (Entry& entry : entries_) {
    entry.bits = 0;
    entry.length = 1;
    entry.text[0] = '0';
  }
}

void RealTextMemo::Keep(Entry& entry, double v) {
  char text[kRealTextMax];
  entry.bits = std::bit_cast<std::uint64_t>(v);
  entry.length = static_cast<std::uint64_t>(PutRealInLine(text, v) - text);
  std::memcpy(entry.text, text, sizeof entry.text);
}

std::string RealText(double v) {
  char buf[kRealTextMax];
  return std::string(buf, PutReal(buf, v));
}

void WriteReal(std::ostream& os, double v) {
  char buf[kRealTextMax];
  os.write(buf, PutReal(buf, v) - buf);
}

bool WrittenAlike(double a, double b) {
  char x[kRealTextMax];
  char y[kRealTextMax];
  const std::string_view ta(x, static_cast<std::size_t>(PutReal(x, a) - x));
  const std::string_view tb(y, static_cast<std::size_t>(PutReal(y, b) - y));
  return ta == tb;
}

}  // namespace zavo
