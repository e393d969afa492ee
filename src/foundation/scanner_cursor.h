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
#include <string_view>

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
    for (;;) {
      if (p_ == end_) return false;
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == ' ') {
        ++p_;
      } else if (c - static_cast<unsigned>('\t') <= static_cast<unsigned>('\r' - '\t')) {
        if (c == '\n') ++lineFeeds_;
        ++p_;
      } else {
        return true;
      }
    }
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
  // Reads a number token "-12", "+3.5", "7.", "0.008" (an optional sign,
  // digits, an optional "." and digits) as TokenToDouble converts it. False
  // for any other form, for an exponent, and for a value out of range.
  bool Number(double& value) {
    if (!SkipBlanks()) return false;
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
  // Reads a number token as TokenToInt converts it.
  bool Int(int& value) {
    double x = 0;
    return Number(x) && TruncateToInt(x, value);
  }

private:
  // The longest token read here; the scanner's slots hold longer ones.
  static constexpr std::ptrdiff_t kMaxToken = 200;

  const char* p_;
  const char* const end_;
  const unsigned char* const table_;
  int lineFeeds_ = 0;
};

}  // namespace zavo
