#pragma once

#include <cstdint>
#include <cstring>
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

inline const char* CGScanner::ViewLoneBrace(const char* to, const char* end, int lineFeeds) {
  // The line feeds of the blanks from `to` on, the look-ahead's among them.
  int lines = 0;
  const char* at = to;
  for (; at < end; ++at) {
    const auto c = static_cast<unsigned char>(*at);
    if (c != ' ' && c - static_cast<unsigned>('\t') > static_cast<unsigned>('\r' - '\t')) break;
    lines += c == '\n' ? 1 : 0;
  }
  if (end - at < 2 || *at != '{' || ended_ || !ViewIsLastScanned() || !ring_) return nullptr;
  // The slot filled as ScanInto fills it for a special of one character.
  currentSlot_ = lastSlot_ = Following(lastSlot_);
  unsigned char* const slot = Slot(currentSlot_);
  char* const token = SlotText(currentSlot_);
  token[0] = '{';
  token[1] = '\0';
  line_ += lineFeeds + lines;
  kind_ = zavo::kTokenSpecial;
  scanText_ = token;
  scanCapacity_ = static_cast<std::uint32_t>(tokenLength_);
  scanLength_ = 1;
  scanCut_ = false;
  scanLine_ = line_ + 1;
  slot[0] = static_cast<unsigned char>(static_cast<signed char>(kind_));
  slot[1] = 0;
  const std::int32_t line = scanLine_;
  std::memcpy(slot + 2, &line, sizeof line);
  viewSlot_ = currentSlot_;
  viewHeader_ = slot;
  currentText_ = viewText_ = token;
  // The character after the "{" becomes the look-ahead.
  current_ = static_cast<unsigned char>(at[1]);
  if (current_ == '\n') ++line_;
  return at + 1;
}
