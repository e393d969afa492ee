#include "geometry/real_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string_view>

namespace zavo {
namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// v * 10^k for |k| <= 22: one rounded operation with an exact power.
double Scaled(double v, int k) { return k >= 0 ? v * kPowersOfTen[k] : v / kPowersOfTen[-k]; }

// The six significant digits of v > 0 rounded to nearest as m in
// [100000, 999999] and the decimal exponent x of the first one, when the
// value lies between about 1e-15 and 1e24 and the rounding is
// clear. s = v * 10^(5 - x) is computed with one rounding: off by less than
// 1e-9 for s < 1e7, so whenever s lies farther than kMargin from a half (or
// from the bounds of the range of x) it rounds as the exact value does.
// False otherwise (ties among them): the general conversion decides then.
bool SixDigits(double v, std::uint32_t& m, int& x) {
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

// The text of m (six digits, first one at exponent x) as %g writes it.
char* PutSixDigits(char* out, std::uint32_t m, int x) {
  char d[6];
  for (int i = 5; i >= 0; --i) {
    d[i] = static_cast<char>('0' + m % 10);
    m /= 10;
  }
  int count = 6;  // the digits left after the trailing zeros
  while (count > 1 && d[count - 1] == '0') --count;
  if (x < -4 || x >= 6) {
    *out++ = d[0];
    if (count > 1) {
      *out++ = '.';
      std::memcpy(out, d + 1, static_cast<std::size_t>(count - 1));
      out += count - 1;
    }
    *out++ = 'e';
    *out++ = x < 0 ? '-' : '+';
    const int e = x < 0 ? -x : x;
    *out++ = static_cast<char>('0' + e / 10);
    *out++ = static_cast<char>('0' + e % 10);
    return out;
  }
  if (x >= 0) {
    std::memcpy(out, d, static_cast<std::size_t>(x + 1));
    out += x + 1;
    if (count > x + 1) {
      *out++ = '.';
      std::memcpy(out, d + x + 1, static_cast<std::size_t>(count - x - 1));
      out += count - x - 1;
    }
    return out;
  }
  *out++ = '0';
  *out++ = '.';
  for (int i = -1; i > x; --i) *out++ = '0';
  std::memcpy(out, d, static_cast<std::size_t>(count));
  return out + count;
}

}  // namespace

char* PutReal(char* out, double v) {
  if (v == 0.0) {
    if (std::signbit(v)) *out++ = '-';
    *out++ = '0';
    return out;
  }
  std::uint32_t m = 0;
  int x = 0;
  if (SixDigits(v < 0 ? -v : v, m, x)) {
    if (v < 0) *out++ = '-';
    return PutSixDigits(out, m, x);
  }
  // to_chars with a precision formats as the C locale's %g.
  return std::to_chars(out, out + kRealTextMax, v, std::chars_format::general, 6).ptr;
}

std::string RealText(double v) {
  char buf[kRealTextMax];
  return std::string(buf, PutReal(buf, v));
}

void WriteReal(std::ostream& os, double v) {
  char buf[kRealTextMax];
  os.write(buf, PutReal(buf, v) - buf);
}

void AppendReal(std::string& out, double v) {
  char buf[kRealTextMax];
  out.append(buf, PutReal(buf, v));
}

bool WrittenAlike(double a, double b) {
  char x[kRealTextMax];
  char y[kRealTextMax];
  const std::string_view ta(x, static_cast<std::size_t>(PutReal(x, a) - x));
  const std::string_view tb(y, static_cast<std::size_t>(PutReal(y, b) - y));
  return ta == tb;
}

}  // namespace zavo
