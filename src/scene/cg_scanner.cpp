#include "scene/cg_scanner.h"

#include <cstdint>
#include <cstring>

namespace {

bool IsBlankChar(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t'; }

}  // namespace

const char* CGScanner::ViewLoneBrace(const char* to, const char* end, int lineFeeds) {
  // The line feeds of the blanks from `to` on, the look-ahead's among them.
  int lines = 0;
  const char* at = to;
  for (; at < end && IsBlankChar(*at); ++at) lines += *at == '\n' ? 1 : 0;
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

void CGScanner::SkipHeldToNext(const char* to, int lineFeeds) {
  const char* const after = ViewLoneBrace(to, zavo::detail::GetArea::End(*source_), lineFeeds);
  if (after == nullptr) {
    SkipHeld(to, lineFeeds);
    Next();
    return;
  }
  zavo::detail::GetArea::Advance(*source_, after + 1 - zavo::detail::GetArea::Next(*source_));
}
