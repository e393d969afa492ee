#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "foundation/digit_runs.h"

namespace {

// The run at the start of each text (eight characters read, the text padded
// with what follows in a file): its length and, for 1 to 7 digits, its value.
TEST(DigitRuns, LengthAndValueOfTheLeadingDigits) {
  if constexpr (!zavo::kDigitRuns) GTEST_SKIP() << "no quick digit runs on this machine";
  const struct {
    char text[9];  // eight characters
    int length;
    std::uint32_t value;
  } cases[] = {
      {"0 ......", 1, 0},         {"7\n......", 1, 7},       {"42\t.....", 2, 42},
      {"709 1 }\n", 3, 709},      {"502680 }", 6, 502680},   {"1234567 ", 7, 1234567},
      {"9999999}", 7, 9999999},   {"0000012 ", 7, 12},       {"000000 1", 6, 0},
      {"12345678", 8, 0},         {"99999999", 8, 0},        {" 1234567", 0, 0},
      {"-1      ", 0, 0},         {"*12     ", 0, 0},        {"/1      ", 0, 0},
      {":1      ", 0, 0},         {"1/      ", 1, 1},        {"9:      ", 1, 9},
      {"3.141592", 1, 3},         {"141592 x", 6, 141592},   {"12\xff" "45678", 2, 12},
      {"5\x80" "000000", 1, 5},   {"65\x00" "99999", 2, 65}, {"8\x01\x02\x03\x04\x05\x06\x07", 1, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, 8));
    std::uint32_t value = 123;
    const int length = zavo::DigitRun(c.text, value);
    EXPECT_EQ(length, c.length);
    if (length >= 1 && length <= 7) {
      EXPECT_EQ(value, c.value);
    }
  }
}

// Every run of one to seven digits, each digit in each place, against the
// plain sum, with each character that may follow.
TEST(DigitRuns, EveryDigitInEveryPlace) {
  if constexpr (!zavo::kDigitRuns) GTEST_SKIP() << "no quick digit runs on this machine";
  for (int length = 1; length <= 7; ++length) {
    for (int place = 0; place < length; ++place) {
      for (char d = '0'; d <= '9'; ++d) {
        for (const char after : {' ', '\n', '.', '}', '\0'}) {
          std::string text(static_cast<std::size_t>(length), '3');
          text[static_cast<std::size_t>(place)] = d;
          text += after;
          text.resize(8, '9');
          std::uint32_t expected = 0;
          for (int i = 0; i < length; ++i) expected = expected * 10 + static_cast<std::uint32_t>(text[i] - '0');
          std::uint32_t value = 0;
          ASSERT_EQ(zavo::DigitRun(text.data(), value), length) << text;
          EXPECT_EQ(value, expected) << text;
        }
      }
    }
  }
}

// Numbers below 10^8 written as std::to_chars writes them: each count of
// digits and its edges, each digit in each place, and random ones; the
// eight characters written end in zeros after the text.
TEST(DigitRuns, NumbersWrittenAsToChars) {
  if constexpr (!zavo::kDigitRuns) GTEST_SKIP() << "no quick digit runs on this machine";
  std::vector<std::uint32_t> values{0, 99999999, 10000001, 90000009, 12345678, 87654321, 50000000, 1000100};
  for (std::uint32_t power = 1; power <= 10000000; power *= 10) {
    for (const std::uint32_t v : {power - 1, power, power + 1, 2 * power - 1, 5 * power, 9 * power + 1}) values.push_back(v);
    for (std::uint32_t d = 1; d <= 9; ++d) values.push_back(d * power + 11111111 % power);
  }
  std::mt19937 random(5);
  for (int i = 0; i < 20000; ++i) values.push_back(random() % 100000000);
  for (const std::uint32_t v : values) {
    char expected[16] = {};
    char* const end = std::to_chars(expected, expected + sizeof expected, v).ptr;
    char written[16];
    std::memset(written, 'x', sizeof written);
    char* const to = zavo::PutDigitRun(written, v);
    ASSERT_EQ(std::string(written, to), std::string(expected, end)) << v;
    EXPECT_EQ(std::string(to, written + 8), std::string(static_cast<std::size_t>(written + 8 - to), '\0')) << v;
    EXPECT_EQ(written[8], 'x');
  }
}

// One digit, the point and up to six digits, then a character that is no
// digit: the length, the digits as one integer and the count after the
// point; any other text (more digits on either side, no point, no digit
// before it) gives 0. Nine characters are read.
TEST(DigitRuns, PointRunsOfOneDigitBeforeThePoint) {
  if constexpr (!zavo::kDigitRuns) GTEST_SKIP() << "no quick digit runs on this machine";
  const struct {
    char text[10];  // nine characters
    int length;
    std::uint64_t value;
    int fraction;
  } cases[] = {
      {"0.000000 ", 8, 0, 6},       {"9.999999\n", 8, 9999999, 6}, {"1.5 .....", 3, 15, 1},
      {"7. ......", 2, 7, 0},       {"3.14159;.", 7, 314159, 5},  {"0.000001,", 8, 1, 6},
      {"2.5e3    ", 3, 25, 1},      {"8.00000\xff ", 7, 800000, 5}, {"4.3\x00     ", 3, 43, 1},
      {"1.0000000", 0, 0, 0},       {"12.5     ", 0, 0, 0},       {".5       ", 0, 0, 0},
      {"1,5      ", 0, 0, 0},       {" 1.5     ", 0, 0, 0},       {"-1.5     ", 0, 0, 0},
      {"/.5      ", 0, 0, 0},       {":.5      ", 0, 0, 0},       {"1/5      ", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, 9));
    std::uint64_t value = 77;
    int fraction = -1;
    EXPECT_EQ(zavo::PointRun(c.text, value, fraction), c.length);
    EXPECT_EQ(value, c.length ? c.value : 77);
    EXPECT_EQ(fraction, c.length ? c.fraction : -1);
  }
}

// Every digit in every place of each form, before each character that may
// follow, against the plain sum.
TEST(DigitRuns, PointRunsOfEveryDigitInEveryPlace) {
  if constexpr (!zavo::kDigitRuns) GTEST_SKIP() << "no quick digit runs on this machine";
  for (int fraction = 0; fraction <= 6; ++fraction) {
    for (int place = 0; place <= fraction; ++place) {
      for (char d = '0'; d <= '9'; ++d) {
        for (const char after : {' ', '\n', '.', ')', ';', '\0', 'e', '-'}) {
          std::string text = "6." + std::string(static_cast<std::size_t>(fraction), '4');
          text[place == 0 ? 0 : static_cast<std::size_t>(place) + 1] = d;
          text += after;
          text.resize(9, '5');
          std::uint64_t expected = 0;
          for (const char c : text.substr(0, static_cast<std::size_t>(fraction) + 2)) {
            if (c != '.') expected = expected * 10 + static_cast<std::uint64_t>(c - '0');
          }
          std::uint64_t value = 0;
          int got = -1;
          ASSERT_EQ(zavo::PointRun(text.data(), value, got), fraction + 2) << text;
          EXPECT_EQ(value, expected) << text;
          EXPECT_EQ(got, fraction) << text;
        }
      }
    }
  }
}

}  // namespace
