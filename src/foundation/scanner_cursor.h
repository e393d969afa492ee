#pragma once

// Reading the common tokens of a text straight from characters held in
// memory, as the scanner in the standard configuration (scanner.h) reads
// them, but with no ring and no call per token: blanks, one-character
// specials, identifiers and decimal numbers without an exponent.
//
// Each step either reads the token it asks for exactly as the scanner would
// (same text, same kind, same value) or answers false. It answers false at
// anything it does not read that way: another token than the one asked for,
// a comment, an exponent, a token the scanner would cut, a character after
// the token that is not held. The caller then leaves the text to the scanner,
// which reads it from where it stood and reports what is wrong.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "foundation/char_class_table.h"
#include "foundation/digit_runs.h"
#include "foundation/number_text.h"

namespace zavo {

class ScannerCursor {
public:
  // Reads [from, end); identifiers are those of class 1 of the table (start
  // bit 1, rest bit 2), as in the standard configuration.
  ScannerCursor(const char* from, const char* end, const unsigned char* classTable)
      : p_(from), end_(end), table_(classTable) {}

  // The next character to read (the one after the last token read).
  const char* Position() const { return p_; }
  // The line feeds read so far.
  int LineFeeds() const { return lineFeeds_; }

  // Skips blanks; false when no character is held after them.
  bool SkipBlanks() {
    // The position kept aside while the blanks are passed (the characters
    // read might otherwise be taken for the cursor's own).
    const char* p = p_;
    // The commonest: the token at once, or after one space (a character
    // above ' ' is no blank).
    if (end_ - p >= 2) {
      const auto first = static_cast<unsigned char>(p[0]);
      if (first > ' ') return true;
      if (first == ' ' && static_cast<unsigned char>(p[1]) > ' ') {
        p_ = p + 1;
        return true;
      }
    }
    for (;; ++p) {
      if (p == end_) {
        p_ = p;
        return false;
      }
      const unsigned char c = static_cast<unsigned char>(*p);
      if (c == ' ') continue;
      if (c - static_cast<unsigned>('\t') > static_cast<unsigned>('\r' - '\t')) break;
      if (c == '\n') ++lineFeeds_;
    }
    p_ = p;
    return true;
  }
  // Whether the next token is the special c (not "/", "+", "-" or "."),
  // which is then read.
  bool Special(char c) {
    if (!SkipBlanks() || *p_ != c) return false;
    ++p_;
    return true;
  }
  // Whether the next token is the special c, without reading it.
  bool AtSpecial(char c) { return SkipBlanks() && *p_ == c; }
  // Reads an identifier followed by a held character.
  bool Identifier(std::string_view& word) {
    if (!SkipBlanks() || !(table_[static_cast<unsigned char>(*p_)] & 1)) return false;
    const char* const start = p_;
    const char* q = p_ + 1;
    while (q != end_ && (table_[static_cast<unsigned char>(*q)] & 2)) ++q;
    if (q == end_ || q - start > kMaxToken) return false;
    p_ = q;
    word = std::string_view(start, static_cast<std::size_t>(q - start));
    return true;
  }
  // Whether the next token is the identifier w, which is then read.
  bool Word(std::string_view w) {
    const char* const at = p_;
    const int lineFeeds = lineFeeds_;
    std::string_view word;
    if (Identifier(word) && word == w) return true;
    p_ = at;
    lineFeeds_ = lineFeeds;
    return false;
  }
  // Word(w) for a word of letters only, w a string literal: told from the
  // characters at once with the identifier table (where letters start and
  // go on an identifier), without the identifier read first.
  template <std::size_t N>
  bool Keyword(const char (&w)[N]) {
    constexpr std::ptrdiff_t kLength = N - 1;
    static_assert(kLength > 0 && kLength <= kMaxToken);
    if (table_ != kIdentifierClassTable) return Word(std::string_view(w, kLength));
    const char* const at = p_;
    const int lineFeeds = lineFeeds_;
    if (SkipBlanks() && end_ - p_ > kLength && std::memcmp(p_, w, kLength) == 0 &&
        !(table_[static_cast<unsigned char>(p_[kLength])] & 2)) {
      p_ += kLength;
      return true;
    }
    p_ = at;
    lineFeeds_ = lineFeeds;
    return false;
  }
  // Reads a number token "-12", "+3.5", "7.", "0.008" (an optional sign,
  // digits, an optional "." and digits) as TokenToDouble converts it. False
  // for any other form, for an exponent, and for a value out of range.
  bool Number(double& value) {
    if (!SkipBlanks()) return false;
    const char* q = p_;
    const bool negative = *q == '-';
    if (negative || *q == '+') ++q;
    if constexpr (kDigitRuns) {
      if (end_ - q >= kShortNumberLook) {
        if (const char* after = ShortNumber(q, negative, value)) {
          p_ = after;
          return true;
        }
      }
    }
    return GeneralNumber(value);
  }
  // Reads a number token as TokenToInt converts it.
  bool Int(int& value) {
    double x = 0;
    return Number(x) && TruncateToInt(x, value);
  }

private:
  // The longest token read here; the scanner's slots hold longer ones.
  static constexpr std::ptrdiff_t kMaxToken = 200;

  // Number for any text, the blanks before it passed.
  bool GeneralNumber(double& value);
  // The characters ShortNumber looks at: seven digits, ".", eight more.
  static constexpr std::ptrdiff_t kShortNumberLook = 16;

  // The number at q (after its sign) when it is one to seven digits, then
  // "." and up to seven digits or not, and no exponent, read eight characters
  // at a time (kShortNumberLook of them are held from q on): the value of the
  // general way below, which takes the same significand and scale (fourteen
  // digits at most, which ExactDecimalValue takes), and the end of it. Null
  // for any other text, which the general way decides.
  static const char* ShortNumber(const char* q, bool negative, double& value) {
    static constexpr std::uint32_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    std::uint64_t significand = 0;
    int fractionDigits = 0;
    // The commonest form first: one digit, "." and up to six digits.
    if (const int length = PointRun(q, significand, fractionDigits)) {
      q += length;
      if (*q == 'E' || *q == 'e') return nullptr;
      (void)ExactDecimalValue(significand, -fractionDigits, negative, value);
      return q;
    }
    std::uint32_t whole = 0;
    const int wholeDigits = DigitRun(q, whole);
    if (static_cast<unsigned>(wholeDigits - 1) >= 7u) return nullptr;
    q += wholeDigits;
    significand = whole;
    if (*q == '.') {
      std::uint32_t fraction = 0;
      fractionDigits = DigitRun(q + 1, fraction);
      if (fractionDigits == 8) return nullptr;
      significand = significand * kTens[fractionDigits] + fraction;
      q += 1 + fractionDigits;
    }
    if (*q == 'E' || *q == 'e') return nullptr;
    (void)ExactDecimalValue(significand, -fractionDigits, negative, value);
    return q;
  }

  const char* p_;
  const char* const end_;
  const unsigned char* const table_;
  int lineFeeds_ = 0;
};

}  // namespace zavo
