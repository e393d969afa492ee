// The cursor over held characters against the scanner: whatever it reads must
// be the token the scanner reads there, with the same value; what it leaves
// must be something it cannot read that way.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <utility>

#include "foundation/char_class_table.h"
#include "foundation/number_text.h"
#include "foundation/scanner.h"
#include "foundation/scanner_cursor.h"

namespace {

zavo::ScannerCursor Cursor(const std::string& text) {
  return zavo::ScannerCursor(text.data(), text.data() + text.size(), kIdentifierClassTable);
}

TEST(ScannerCursor, NumbersHaveTheScannersBits) {
  // Each text is a number then ";", alone or with many characters after it
  // (numbers of a few digits are then read eight characters at a time):
  // read by the cursor when `held`.
  const struct {
    const char* text;
    bool held;
  } cases[] = {
      {"0.008000", true},   {"-0.990000", true}, {"+3.5", true},  {"5.", true},        {"007", true},
      {"-0.0", true},       {"0", true},         {"0.1", true},   {"9007199254740993", true},
      {"123456789012345678901234567890.5", true}, {"0.30000000000000004441", true},
      {"2.2250738585072011e-308", false},       {"1e5", false},  {"8E-3", false},     {".5", false},
      {"-.5", false},       {"- 1", false},      {"1.5.3", true}, {"0x10", true},     {"1/2", true},
      {"1234567.1234567", true}, {"-9999999.9999999", true}, {"12345678.5", true}, {"1.12345678", true},
      {"0.1234567e2", false}, {"1234567E1", false}, {"7.e1", false}, {"+0.", true}, {"-0", true},
      {"4.4.4", true},      {"+-1", false},      {"--1", false},  {"1-2", true},      {"0.0000001", true},
  };
  for (const auto& c : cases) {
    for (const char* const after : {";", ";                "}) {
      SCOPED_TRACE(c.text);
      const std::string text = std::string(c.text) + after;
      zavo::ScannerCursor t = Cursor(text);
      double fromCursor = 0;
      const bool read = t.Number(fromCursor);
      EXPECT_EQ(read, c.held);
      std::istringstream in(text);
      CScanner<ScannerMemo> s(in, zavo::kStandardScannerConfig);
      s.Next();
      double fromScanner = 0;
      ASSERT_EQ(zavo::TokenToDouble(s, fromScanner), s.Kind() >= zavo::kTokenInteger);
      if (!read) continue;
      // The same token: the cursor stands where the scanner's next token begins.
      EXPECT_EQ(std::string(text.data(), t.Position()), s.Text());
      EXPECT_EQ(std::memcmp(&fromCursor, &fromScanner, sizeof fromCursor), 0);
    }
  }
}

// Number texts of every length up to a few dozen digits, before all sorts of
// followers and near the end of the held characters.
TEST(ScannerCursor, ManyNumbersHaveTheScannersBits) {
  std::mt19937 random(12345);
  const char* const followers[] = {";",  " ,", ")", "x", ".", "e", "/", "\n", ";;;;;;;;;;;;;;;;;",
                                   "e5;;;;;;;;;;;;;;;;", "E;;;;;;;;;;;;;;;;", ".5;;;;;;;;;;;;;;;;"};
  int read = 0;
  for (int k = 0; k < 20000; ++k) {
    std::string text;
    if (random() % 3 == 0) text += random() % 2 ? '-' : '+';
    const int whole = static_cast<int>(random() % 24);
    const int fraction = static_cast<int>(random() % 24);
    for (int i = 0; i < whole; ++i) text += static_cast<char>('0' + random() % (random() % 4 == 0 ? 2 : 10));
    if (whole == 0 || random() % 4 != 0) {
      text += '.';
      for (int i = 0; i < fraction; ++i) text += static_cast<char>('0' + random() % 10);
    }
    text += followers[random() % std::size(followers)];
    SCOPED_TRACE(text);
    zavo::ScannerCursor t = Cursor(text);
    double fromCursor = 0;
    if (!t.Number(fromCursor)) continue;
    ++read;
    std::istringstream in(text);
    CScanner<ScannerMemo> s(in, zavo::kStandardScannerConfig);
    s.Next();
    double fromScanner = 0;
    ASSERT_TRUE(zavo::TokenToDouble(s, fromScanner));
    EXPECT_EQ(std::string(std::as_const(text).data(), t.Position()), s.Text());
    EXPECT_EQ(std::memcmp(&fromCursor, &fromScanner, sizeof fromCursor), 0);
  }
  EXPECT_GT(read, 10000);
}

TEST(ScannerCursor, LongTokensAndTheEndOfTheHeldCharactersAreLeft) {
  double v = 0;
  std::string_view word;
  std::string longNumber(302, '0');
  longNumber.front() = '1';
  longNumber.back() = ';';
  EXPECT_FALSE(Cursor(longNumber).Number(v));
  std::string longWord(301, 'a');
  longWord.back() = ';';
  EXPECT_FALSE(Cursor(longWord).Identifier(word));
  EXPECT_FALSE(Cursor("12").Number(v));        // what follows is not held
  EXPECT_FALSE(Cursor("name").Identifier(word));
  EXPECT_FALSE(Cursor("   ").Special(';'));
  EXPECT_FALSE(Cursor("/* ; */ ;").Special(';'));
  EXPECT_FALSE(Cursor("// x\n;").Special(';'));
}

TEST(ScannerCursor, TokensAndLineFeedsAsScanned) {
  const std::string text = "\n object\tname s_1 ;\r\n\n model{sphere center(-1,2.5,+3);}} x";
  zavo::ScannerCursor t = Cursor(text);
  std::istringstream in(text);
  CScanner<ScannerMemo> s(in, zavo::kStandardScannerConfig);
  s.Next();
  int tokens = 0;
  while (t.Position() != text.data() + text.size() - 2) {
    SCOPED_TRACE(s.Text());
    std::string_view word;
    double v = 0;
    if (s.Kind() == zavo::kTokenIdentifier) {
      ASSERT_TRUE(t.Identifier(word));
      EXPECT_EQ(word, s.Text());
    } else if (s.Kind() == zavo::kTokenSpecial) {
      ASSERT_TRUE(t.Special(s.Text()[0]));
    } else {
      ASSERT_TRUE(t.Number(v));
    }
    EXPECT_EQ(t.LineFeeds() + 1, s.TokenLine());
    s.Next();
    ++tokens;
  }
  EXPECT_EQ(tokens, 18);
  EXPECT_STREQ(s.Text(), "x");
}

TEST(ScannerCursor, KeywordsReadAsWords) {
  // Keyword against Word: the same answer, position and line feeds, with the
  // identifier table and with another.
  const char* const texts[] = {"name;",   " \n\tname ;", "names ;", "name_ ;", "name9 ;", "nam ;",  "name",
                               "name\xe9;", "Name ;",     "model{",  "\n\n",    "",        "1name ;", "name(",
                               "material x", "materials", "na\nme ;"};
  for (const unsigned char* table : {kIdentifierClassTable, kOperatorClassTable}) {
    for (const char* text : texts) {
      SCOPED_TRACE(text);
      const std::string held(text);
      const auto both = [&](auto keyword, std::string_view word) {
        zavo::ScannerCursor a(held.data(), held.data() + held.size(), table);
        zavo::ScannerCursor b(held.data(), held.data() + held.size(), table);
        EXPECT_EQ(keyword(a), b.Word(word));
        EXPECT_EQ(a.Position(), b.Position());
        EXPECT_EQ(a.LineFeeds(), b.LineFeeds());
      };
      both([](zavo::ScannerCursor& t) { return t.Keyword("name"); }, "name");
      both([](zavo::ScannerCursor& t) { return t.Keyword("model"); }, "model");
      both([](zavo::ScannerCursor& t) { return t.Keyword("material"); }, "material");
    }
  }
}

}  // namespace
