#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>

namespace zavo {

// The longest text of a real (RealText): "-1.23457e-308" and the like.
inline constexpr int kRealTextMax = 32;

// A real in the default stream format of the C locale: six significant
// digits, general notation ("12.3457", "1e-07", "3"), whatever locale the
// target stream or the program has.
std::string RealText(double v);
void WriteReal(std::ostream& os, double v);
// RealText(v) written at out, which has room for kRealTextMax characters;
// the end of the text.
char* PutReal(char* out, double v);

// PutReal with the texts of the reals met lately kept: a value met again
// (the same bits) has its text copied. For texts where values repeat, such as
// the boxes of a hierarchy, which share sides with their parents'.
class RealTextMemo {
public:
  // Every slot starts with the text of 0.
  RealTextMemo();
  RealTextMemo(const RealTextMemo&) = delete;
  RealTextMemo& operator=(const RealTextMemo&) = delete;

  // As PutReal (out has room for kRealTextMax characters).
  char* Put(char* out, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    Entry& entry = entries_[(bits * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits)];
    if (entry.bits != bits) Keep(entry, v);
    std::memcpy(out, entry.text, sizeof entry.text);
    return out + entry.length;
  }

private:
  // A text of PutReal takes at most 13 characters ("-1.23457e-308").
  struct Entry {
    std::uint64_t bits;
    char text[16];
    std::uint64_t length;
  };
  static constexpr int kSlotBits = 9;
  static void Keep(Entry& entry, double v);

  Entry entries_[1 << kSlotBits];
};

// The memo of the calling thread kept in slot: made at its first use, from
// the thread's heap. (A memo kept as a thread's variable itself would be
// cleared, 16 KiB of fresh pages, for every thread that starts, writer or
// not.) Each writer keeps its own slot:
//   thread_local std::unique_ptr<RealTextMemo> memo;
//   RealTextMemo& reals = ThreadMemo(memo);
inline RealTextMemo& ThreadMemo(std::unique_ptr<RealTextMemo>& slot) {
  if (!slot) [[unlikely]] slot = std::make_unique<RealTextMemo>();
  return *slot;
}

// Whether two reals are written alike (RealText). Keys that are written only
// when they differ from a default decide on this, so that a value within the
// written precision of its default reads back as the default and the text
// stays the same on every later write.
bool WrittenAlike(double a, double b);

}  // namespace zavo
