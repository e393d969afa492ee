// Limits read as the hierarchy cache writes them: the values of the readers'
// conversion, bit for bit, or a failure where it fails.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "foundation/number_text.h"
#include "geometry/real_text.h"
#include "render/written_real.h"

namespace {

// As written and in every other notation of a decimal.
TEST(WrittenReal, IsTheValueOfTheReadersConversion) {
  std::mt19937_64 gen(99);
  std::vector<std::string> texts = {"0",        "-0",     "0.000",  "-0.0e5", "1e-07",   "1.23457e+06", "4.9e-324",
                                    "2.5e-324", "1e-400", "1e308",  "2e308",  "1.7976931348623157e308",
                                    "123456789012345678901234567890", "0.30000000000000004", "9007199254740993",
                                    "9007199254740992.5", "1E22", "1e23", "3e-22", "3e-23", "00012.50", "7e+0"};
  std::uniform_int_distribution<int> digitCount(1, 24), digit(0, 9), exponent(-330, 330), choice(0, 5);
  for (int i = 0; i < 20000; ++i) {
    // Doubles of every magnitude as written (six digits) and in full.
    const double v = std::bit_cast<double>((gen() & ~(std::uint64_t{0x7ff} << 52)) |
                                           (std::uint64_t{gen() % 2047} << 52));
    texts.push_back(zavo::RealText(v));
    char full[40];
    texts.emplace_back(full, std::to_chars(full, full + sizeof full, v).ptr);
    // Digit strings with a point and an exponent here and there.
    std::string t = choice(gen) == 0 ? "-" : "";
    const int n = digitCount(gen);
    const int point = std::uniform_int_distribution<int>(0, n)(gen);
    for (int k = 0; k < n; ++k) {
      if (k == point && k > 0) t += '.';
      t += static_cast<char>('0' + digit(gen));
    }
    if (choice(gen) < 2) t += (choice(gen) < 3 ? "e" : "E") + std::string(choice(gen) < 2 ? "-" : "") +
                              std::to_string(std::abs(exponent(gen)) / (choice(gen) + 1));
    texts.push_back(t);
  }
  for (const std::string& text : texts) {
    double written = 0;
    double converted = 0;
    const bool ok = zavo::WrittenRealToDouble(text, written);
    const bool expected = zavo::NumberTextToDouble(text, converted) && text.size() <= 49;
    ASSERT_EQ(ok, expected) << text;
    if (ok) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(written), std::bit_cast<std::uint64_t>(converted)) << text;
    }
  }
  for (const char* other : {"", "-", "+1", ".5", "5.", "-.5", "1e", "1e+", "1.2.3", "--1", "1e5.0", "0x10", "inf", " 1",
                            "1 ", "1;"}) {
    double value = 0;
    EXPECT_FALSE(zavo::WrittenRealToDouble(other, value)) << other;
  }
}

// Runs of every length, ending at every kind of character or at the end,
// read eight at a time where the text has eight: as one digit at a time.
TEST(WrittenDigits, AreReadAsOneAtATime) {
  std::mt19937 gen(5);
  std::uniform_int_distribution<int> digit(0, 9);
  for (int run = 0; run <= 21; ++run) {
    for (const char after : {'\0', ' ', '.', ';', '/', ':', 'e', '\x7f', '\x80', '\xb0', '\xff'}) {
      for (int rest = 0; rest <= 9; ++rest) {
        std::string text;
        for (int k = 0; k < run; ++k) text += static_cast<char>('0' + digit(gen));
        if (rest > 0) text += after + std::string(static_cast<std::size_t>(rest - 1), '7');
        std::uint64_t expected = 42;
        std::size_t length = 0;
        while (length < text.size() && text[length] >= '0' && text[length] <= '9') {
          expected = expected * 10 + static_cast<std::uint64_t>(text[length++] - '0');
        }
        std::uint64_t value = 42;
        const char* end = zavo::ReadWrittenDigits(text.data(), text.data() + text.size(), value);
        ASSERT_EQ(end - text.data(), static_cast<std::ptrdiff_t>(length)) << text;
        ASSERT_EQ(value, expected) << text;
      }
    }
  }
}

}  // namespace
