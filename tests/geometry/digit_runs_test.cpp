#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "geometry/digit_runs.h"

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

}  // namespace
