#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/box.h"
#include "geometry/digit_words.h"
#include "geometry/geo_text.h"
#include "geometry/real_text.h"

namespace {

std::string ClassicStream(double v) {
  std::ostringstream os;
  os.imbue(std::locale::classic());
  os << v;
  return os.str();
}

TEST(RealText, MatchesTheClassicDefaultStreamFormat) {
  const double values[] = {0.0,     -0.0,   3.0,      12.345678, 1e-7,  -2.5,     100000.0, 1000000.0,
                           1e20,    1.5e-5, 0.0001,   123456.5,  1.0/3, 2.0/3e9,  -1e-300,  1.7976931348623157e308,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (double v : values) EXPECT_EQ(zavo::RealText(v), ClassicStream(v)) << v;
  EXPECT_EQ(zavo::RealText(12.345678), "12.3457");
  EXPECT_EQ(zavo::RealText(1e-7), "1e-07");
  EXPECT_EQ(zavo::RealText(3), "3");
}

std::string GeneralSix(double v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6).ptr);
}

// The text is made without the general conversion where the rounding is
// clear: values at the edges of its range, exact halves and near-halves at
// every scale, and random numbers all read as the general conversion writes
// them.
TEST(RealText, WritesAsTheGeneralConversionEverywhere) {
  const double edges[] = {999999.5,  999999.4999999, 999999.5000001, 99999.95, 9999995.0, 0.1,     1e-5,
                          1e-4,      9.999995e-5,    1e5,            1e6,      999999.0,  1e15,    1e-15,
                          1.5e24,    9.9999949e23,   5e-324,         2.2250738585072014e-308, 123456.5,
                          1234565.0, 0.0001234565,   8.5,            0.5,      -0.5,      6.103515625e-5};
  for (const double v : edges) {
    EXPECT_EQ(zavo::RealText(v), GeneralSix(v)) << v;
    EXPECT_EQ(zavo::RealText(-v), GeneralSix(-v)) << v;
  }
  std::mt19937_64 gen(7);
  for (int i = 0; i < 100000; ++i) {
    const double any = std::bit_cast<double>(gen());
    ASSERT_EQ(zavo::RealText(any), GeneralSix(any)) << any;
    const double scale = std::pow(10.0, static_cast<int>(gen() % 44) - 18);
    // Seven digits ending in 5: halves of the sixth digit, exact or nearly.
    const double half = static_cast<double>(1000005 + 10 * (gen() % 900000)) * scale;
    ASSERT_EQ(zavo::RealText(half), GeneralSix(half)) << half;
    const double decimal = static_cast<double>(gen() % 10000000000) * scale;
    ASSERT_EQ(zavo::RealText(decimal), GeneralSix(decimal)) << decimal;
  }
}

// Six digits ending in every count of zeros, at every exponent of the fixed
// and the exponent forms; steps of 0.1 summed up, integers, and other
// awkward values: all as the general conversion writes them.
TEST(RealText, TrailingZerosStepsAndIntegersAsTheGeneralConversion) {
  std::vector<double> values{4.9e-324, 2.2250738585072009e-308, -0.0, 1e300, 1e-300, 0.1234565, 0.12345650000000001,
                             2.5e-5, 999999.49999999994, 4294967295.0, 9007199254740993.0};
  for (const char* six : {"123456", "123450", "123400", "123000", "120000", "100000", "100001", "909090", "999999",
                          "100010"}) {
    for (int exponent = -12; exponent <= 12; ++exponent) {
      values.push_back(std::stod(std::string(six) + "e" + std::to_string(exponent - 5)));
    }
  }
  double sum = 0.0;
  for (int k = 0; k <= 3000; ++k, sum += 0.1) {
    values.push_back(sum);
    values.push_back(k * 0.1);
    values.push_back(k * 337.0);
  }
  for (const double v : values) {
    EXPECT_EQ(zavo::RealText(v), GeneralSix(v)) << v;
    EXPECT_EQ(zavo::RealText(-v), GeneralSix(-v)) << v;
  }
}

// The memo writes what PutReal writes, whether a value is met for the first
// time, again, or after other values took its place: zeros of either sign,
// values that are not numbers, infinities, subnormals, and thousands of
// values from a small pool and from a large one.
TEST(RealText, TheMemoWritesAsPutReal) {
  std::vector<double> values{0.0, -0.0, 0.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             4.9e-324, -4.9e-324, 1e300, -0.0};
  std::mt19937_64 gen(11);
  for (int i = 0; i < 20000; ++i) {
    const double pool = static_cast<double>(gen() % 40) * 0.037 - 0.5;
    values.push_back(i % 3 == 0 ? pool : std::bit_cast<double>(gen()));
    values.push_back(i % 2 == 0 ? pool : static_cast<double>(gen() % 100000) * 1e-5);
  }
  zavo::RealTextMemo memo;
  for (const double v : values) {
    char out[zavo::kRealTextMax];
    const std::string text(out, memo.Put(out, v));
    ASSERT_EQ(text, zavo::RealText(v)) << v;
  }
}

// A locale that writes a decimal comma and groups thousands, as a user's
// locale may.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

class GlobalLocale {
public:
  explicit GlobalLocale(const std::locale& l) : old_(std::locale::global(l)) {}
  ~GlobalLocale() { std::locale::global(old_); }

private:
  std::locale old_;
};

TEST(RealText, WritersIgnoreAGlobalDecimalCommaLocale) {
  GlobalLocale guard(std::locale(std::locale::classic(), new CommaPunct));
  std::ostringstream plain;
  plain << 1234.5;
  ASSERT_EQ(plain.str(), "1.234,5");  // the locale is in effect for ordinary output

  std::ostringstream os;
  WritePoint3D({1234.5, 2.5, -0.125}, os);
  os << ' ';
  WriteNumberRecord6(os, 0.5, 1, 2, 3, 4, 5.25);
  os << ' ';
  BoundingBox(GEO_Box{0.5, 1, 2, 3, 4, 5.25}).Save(os);
  EXPECT_EQ(os.str(),
            "( 1234.5 , 2.5 , -0.125 ) [ 0.5 , 1 , 2 , 3 , 4 , 5.25 ] \t{ box\n\t\txmin 0.5;\n\t\txmax 1;\n"
            "\t\tymin 2;\n\t\tymax 3;\n\t\tzmin 4;\n\t\tzmax 5.25;\n\t}\n");
}

// Every count of digits up to nine, at and around its bounds, and random
// values of each size: PutDigitWords writes what std::to_chars writes and
// nothing beyond its eleven characters.
TEST(DigitWords, WritesCountsAsToChars) {
  if constexpr (!zavo::kDigitWords) GTEST_SKIP() << "no digit words on this machine";
  std::vector<std::uint32_t> values{0, 999999999};
  std::mt19937 gen(5);
  for (std::uint32_t power = 1; power <= 100000000; power *= 10) {
    for (std::uint32_t v : {power - 1, power, power + 1, 2 * power - 1, 5 * power, 10 * power - 1}) values.push_back(v);
    for (int i = 0; i < 2000; ++i) values.push_back(power + gen() % (9 * power));
  }
  for (const std::uint32_t v : values) {
    char expected[16];
    char* const end = std::to_chars(expected, expected + sizeof expected, v).ptr;
    char written[12];
    std::memset(written, 'x', sizeof written);
    char* const to = zavo::PutDigitWords(written, v);
    ASSERT_EQ(std::string(written, to), std::string(expected, end)) << v;
    EXPECT_EQ(written[11], 'x') << v;
  }
}

}  // namespace
