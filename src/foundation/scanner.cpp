/*
 * Out-of-line parts of the tokenizer: the slow paths of Read and Peek once the cursor has run out
 * of the get area, bulk taking and skipping of runs, the look-ahead ring, and the one compiled
 * copy of each scanner template. ScanInto brackets ScanToken with BeginInput and EndInput, so a
 * token is scanned straight from the get area and the stream is handed back just after the
 * look-ahead. Next, NextSeen and Adv move the current and last slots around the ring, scanning
 * only past what is already scanned.
 */
#include "foundation/scanner.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <limits>
#include <ostream>

// gbump takes an int, so a longer distance goes in steps of INT_MAX: INT_MAX + 5 is one step of
// INT_MAX, then 5.
void zavo::detail::GetArea::AdvanceFar(std::streambuf& b, std::ptrdiff_t n) {
  for (; n > INT_MAX; n -= INT_MAX) (b.*&GetArea::gbump)(INT_MAX);
  if (n > 0) (b.*&GetArea::gbump)(static_cast<int>(n));
}

ScannerBase::ScannerBase(std::istream& input) : input_(&input), source_(input.rdbuf()) {
  // Bracketed like a scan, so the first character sets the look-ahead and the stream stands after
  // it.
  BeginInput();
  Read();
  EndInput();
}

ScannerBase::~ScannerBase() = default;

const StringBuffer& ScannerBase::Token() const {
  token_.Attach(const_cast<char*>(viewText_), viewCapacity_, 1);
  return token_;
}

void ScannerBase::ReadFromBuffer() {
  if (current_ < 0) return;  // the end of the input stays the end
  int c = std::char_traits<char>::eof();
  if (source_ != nullptr) {
    // The cursor is handed back first so sbumpc reads from the right place; BeginInput then takes
    // the get area again, which the buffer may have refilled.
    EndInput();
    c = source_->sbumpc();
    BeginInput();
  }
  if (c == std::char_traits<char>::eof()) {
    current_ = -1;
    // With a null cursor every later Read comes back here and stops at the first test.
    next_ = end_ = nullptr;
    return;
  }
  current_ = c;
  if (c == '\n') ++line_;
}

int ScannerBase::PeekFromBuffer() {
  if (current_ < 0 || source_ == nullptr) return -1;
  EndInput();
  const int c = source_->sgetc();
  BeginInput();
  return c == std::char_traits<char>::eof() ? -1 : c;
}

void ScannerBase::TakeChars(const char* from, const char* to, bool mayHoldLineFeeds) {
  const std::size_t n = static_cast<std::size_t>(to - from);
  const std::size_t room = scanCapacity_ - scanLength_;
  // What does not fit is dropped but still consumed (next_ = to): capacity 256, length 250 and a
  // run of 10 copies 6 and marks the token cut.
  if (n > room) scanCut_ = true;
  const std::size_t taken = n < room ? n : room;
  std::memcpy(scanText_ + scanLength_, from, taken);
  scanLength_ += static_cast<std::uint32_t>(taken);
  // Line feeds are counted over the whole run, dropped characters included.
  if (mayHoldLineFeeds) line_ += static_cast<int>(std::count(from, to, '\n'));
  next_ = to;
}

void ScannerBase::SkipChars(const char* to) {
  line_ += static_cast<int>(std::count(next_, to, '\n'));
  next_ = to;
}

const char* ScannerBase::KindName(int kind) {
  switch (kind) {
    case zavo::kTokenLogicError: return "logic_error";
    case zavo::kTokenError: return "error";
    case zavo::kTokenIdentifier: return "identifier";
    case zavo::kTokenSpecial: return "special";
    case zavo::kTokenInteger: return "number_integer";
    case zavo::kTokenFloat: return "number_float";
    case zavo::kTokenScient: return "number_scient";
    default: return nullptr;
  }
}

ScannerMemo::ScannerMemo(std::istream& input) : ScannerBase(input) {}

ScannerMemo::~ScannerMemo() = default;

void ScannerMemo::InitMemo(int slots, int length) {
  // Header, L characters and the terminator: L = 256 gives 263 bytes a slot.
  const std::size_t slotSize = static_cast<std::size_t>(kSlotHeader) + static_cast<std::size_t>(length) + 1;
  if (slots < 1 || length < 1 || length > std::numeric_limits<int>::max() - kSlotHeader - 1 ||
      static_cast<std::size_t>(slots) > std::numeric_limits<std::size_t>::max() / slotSize) {
    RuntimeErrorBox("InitMemo");
  }
  // Value-initialised: every slot starts as an "error" token with empty text.
  std::unique_ptr<unsigned char[]> ring(new unsigned char[static_cast<std::size_t>(slots) * slotSize]());
  ring_ = std::move(ring);
  slots_ = slots;
  tokenLength_ = length;
  slotSize_ = slotSize;
  // Current and last being equal, the first Next scans into Following(0), slot 1 when N is 2.
  currentSlot_ = lastSlot_ = viewSlot_ = 0;
  viewHeader_ = Slot(0);
  currentText_ = viewText_ = SlotText(0);
  viewCapacity_ = static_cast<std::uint32_t>(length);
  scanText_ = SlotText(0);
  scanCapacity_ = static_cast<std::uint32_t>(length);
  scanLength_ = 0;
}

const unsigned char* ScannerMemo::ScanInto(int slot) {
  unsigned char* const s = Slot(slot);
  scanText_ = reinterpret_cast<char*>(s + kSlotHeader);
  scanCapacity_ = static_cast<std::uint32_t>(tokenLength_);
  BeginInput();
  ScanToken();
  EndInput();
  // Kept as a signed byte so that -1 survives; View reads it back through signed char.
  s[0] = static_cast<unsigned char>(static_cast<signed char>(kind_));
  s[1] = scanCut_ ? 1 : 0;
  const std::int32_t line = scanLine_;
  // The line sits at offset 2, not aligned for an int32, so it is copied bytewise.
  std::memcpy(s + 2, &line, sizeof line);
  return s;
}

void ScannerMemo::View(int slot) {
  viewSlot_ = slot;
  viewHeader_ = Slot(slot);
  kind_ = static_cast<signed char>(viewHeader_[0]);
  currentText_ = viewText_ = SlotText(slot);
}

void ScannerMemo::NextSeen() {
  if (!ring_) RuntimeErrorBox("Next");
  if (currentSlot_ == lastSlot_) {
    Next();
    return;
  }
  currentSlot_ = Following(currentSlot_);
  View(currentSlot_);
}

int ScannerMemo::Adv(int n) {
  if (!ring_) RuntimeErrorBox("Adv");
  if (n < 0 || n > slots_ - 1) return 0;
  // The tokens already scanned past the current one: N = 10, current 8, last 1 gives 3.
  int ahead = (lastSlot_ - currentSlot_ + slots_) % slots_;
  // Since n is at most N - 1, the scan ahead never overwrites the current slot.
  while (ahead < n) {
    lastSlot_ = Following(lastSlot_);
    ScanInto(lastSlot_);
    ++ahead;
  }
  View((currentSlot_ + n) % slots_);
  return 1;
}

int ScannerMemo::TokenLine() const {
  if (viewHeader_ == nullptr) return 0;
  std::int32_t line;
  std::memcpy(&line, viewHeader_ + 2, sizeof line);
  return line;
}

int ScannerMemo::ReadRaw(char stop, std::string& text) {
  // Tokens scanned ahead have already consumed their characters, so raw reading is allowed only
  // when none were.
  if (!ring_ || currentSlot_ != lastSlot_) RuntimeErrorBox("ReadRaw");
  text.clear();
  const int end = static_cast<unsigned char>(stop);
  BeginInput();
  int found = 0;
  while (current_ >= 0) {
    const int c = current_;
    // After the stop is read, current_ holds the character after it, from which the next token is
    // scanned.
    Read();
    if (c == end) {
      found = 1;
      break;
    }
    text.push_back(static_cast<char>(c));
  }
  EndInput();
  return found;
}

void ScannerMemo::Dump(std::ostream& os) {
  Next();
  while (kind_ != zavo::kTokenError) {
    const char* name = KindName();
    os << (name ? name : "") << "   " << currentText_ << '\n';
    Next();
  }
  os << '\n';
}

// Compiled once here; the header's extern template declarations keep other files from compiling
// them again.
template class CommonScanner<ScannerMemo>;
template class CScanner<ScannerMemo>;
template class PrologScanner<ScannerMemo>;
