#pragma once

#include <istream>
#include <streambuf>

#include "geometry/geo_scanner.h"

// The tokenizer of scene texts, in the standard configuration of every reader
// of this system: "/*" "*/" and "//" comments, identifiers, signed numbers with
// exponent, 2 slots of 256 characters, and a token too long for a slot ends the
// input. Call Next to stand on the first token.
//
// The reading operations themselves (Get, ReadSection, ReadObjectHeader,
// ReadModel, Expect, ExpectWord, SetError, ...) belong to the scene
// (CG_GraphicScene) and take any ScannerMemo, so that model readers hand on the
// scanner they were given.
class CGScanner : public GeoScanner {
public:
  explicit CGScanner(std::istream& input) : GeoScanner(input) {}

  // When the token in view is the last one scanned and the stream buffer
  // holds the look-ahead character and at least one more: from points at the
  // look-ahead, end at the end of what the buffer holds. False otherwise.
  bool HeldFromLookAhead(const char*& from, const char*& end) const {
    if (currentSlot_ != lastSlot_ || viewSlot_ != currentSlot_ || current_ < 0 || source_ == nullptr) return false;
    const char* const begin = Area::Begin(*source_);
    const char* const next = zavo::detail::GetArea::Next(*source_);
    const char* const last = zavo::detail::GetArea::End(*source_);
    if (next == nullptr || next <= begin || last <= next || static_cast<unsigned char>(next[-1]) != current_) {
      return false;
    }
    from = next - 1;
    end = last;
    return true;
  }
  // Goes on as if every token before `to` (held, after the look-ahead
  // HeldFromLookAhead gave) had been scanned: the line count grows by
  // lineFeeds, those after the look-ahead and before `to`, and the character
  // at `to` becomes the look-ahead. Call Next next.
  void SkipHeld(const char* to, int lineFeeds) {
    BeginInput();
    next_ = to;
    line_ += lineFeeds;
    Read();
    EndInput();
  }
  // SkipHeld, then Next. A lone "{" after blanks, with a held character after
  // it, is taken straight from the held characters, as Next would scan it.
  void SkipHeldToNext(const char* to, int lineFeeds);

protected:
  // Whether the token in view is the last one scanned.
  bool ViewIsLastScanned() const { return currentSlot_ == lastSlot_ && viewSlot_ == currentSlot_; }
  // When the blanks from `to` on (before `end`) are followed by "{" and a
  // character after it, and the ring holds no token scanned ahead: the "{"
  // becomes the token in view, in its slot as ScanInto fills it for a special
  // of one character, after lineFeeds and the blanks' line feeds; the
  // character after it becomes the look-ahead. Answers that character's
  // place, from which the stream goes on. Null, having changed nothing, for
  // any other text.
  const char* ViewLoneBrace(const char* to, const char* end, int lineFeeds);

private:
  struct Area : std::streambuf {
    static const char* Begin(std::streambuf& b) { return (b.*&Area::eback)(); }
  };
};
