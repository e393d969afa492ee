// The reader of the cache text in the layout SaveGlobalHierarchy writes
// (hier_cache_readers.h): a parser of exactly the tokens of that layout, each
// taken only where the scanned reader would take the same token, straight
// from memory; on several threads for a large text, in pieces that begin at
// entries. The pieces' entries, joined in text order, are what the scanned
// reader reads: each piece must end where the next one begins.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "foundation/number_text.h"
#include "foundation/parallel_for.h"
#include "render/hier_cache_entries.h"
#include "render/hier_cache_readers.h"

namespace zavo {
namespace {

// The slot length of the cache's scanner: a longer token ends its input.
constexpr std::ptrdiff_t kTokenLimit = 49;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsWordChar(char c) { return IsWordStart(c) || IsDigit(c); }

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The decimal at p (see WrittenRealToDouble); the end of it, or null.
const char* ScanReal(const char* p, const char* end, double& value) {
  const char* const start = p;
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  // The value is significand * 10^scale; with 19 digits at most the
  // significand does not overflow.
  std::uint64_t significand = 0;
  const char* const digits = p;
  for (; p < end && IsDigit(*p); ++p) significand = significand * 10 + static_cast<std::uint64_t>(*p - '0');
  if (p == digits) return nullptr;
  int scale = 0;
  if (p < end && *p == '.') {
    const char* const fraction = ++p;
    for (; p < end && IsDigit(*p); ++p) significand = significand * 10 + static_cast<std::uint64_t>(*p - '0');
    scale = static_cast<int>(fraction - p);
    if (scale == 0) return nullptr;
  }
  const std::ptrdiff_t digitCount = p - digits + (scale < 0 ? -1 : 0);
  bool exponentWritten = false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool down = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    const char* const exponentDigits = p;
    int exponent = 0;
    for (; p < end && IsDigit(*p); ++p) {
      if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
    }
    if (p == exponentDigits) return nullptr;
    scale += down ? -exponent : exponent;
    exponentWritten = true;
  }
  if (p - start > kTokenLimit) return nullptr;
  if (digitCount > 19 || significand > (std::uint64_t{1} << 53) ||
      (significand == 0 ? exponentWritten : (scale < -22 || scale > 22))) {
    // Rare in a written cache: the conversion of every reader.
    if (!NumberTextToDouble(std::string_view(start, static_cast<std::size_t>(p - start)), value)) return nullptr;
    return p;
  }
  // Both factors exact: the one rounding of the product or quotient gives
  // the nearest double, as the conversion of every reader does.
  double v = static_cast<double>(significand);
  if (significand != 0) v = scale >= 0 ? v * kPowersOfTen[scale] : v / kPowersOfTen[-scale];
  value = negative ? -v : v;
  return p;
}

// The items of a piece's leaves are first the offsets of their names in the
// text; the names are matched afterwards, in text order.
struct Piece {
  CacheEntries read;
  // Read up to the next piece (or the end of the text); ended where a token
  // was wanted at the end of the text; or stopped at something else.
  enum class End { kRead, kEnded, kOther } end = End::kOther;
};

class Cursor {
public:
  Cursor(std::string_view text, std::size_t at)
      : text_(text.data()), p_(text.data() + at), end_(text.data() + text.size()) {}

  std::size_t Offset() const { return static_cast<std::size_t>(p_ - text_); }

  void SkipBlanks() {
    while (p_ < end_ && IsBlank(*p_)) ++p_;
    token_ = p_;
  }

  // Whether the token last wanted was not there: the text ended before it.
  bool AtEnd() const { return token_ == end_; }

  // The special token c.
  bool Special(char c) {
    SkipBlanks();
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }

  // The identifier word.
  bool Word(std::string_view word) {
    SkipBlanks();
    const char* const start = p_;
    while (p_ < end_ && IsWordChar(*p_)) ++p_;
    return std::string_view(start, static_cast<std::size_t>(p_ - start)) == word;
  }

  // 1 to 9 digits, then a blank or the end.
  bool Count(int& value) {
    SkipBlanks();
    return Digits(value) && (p_ == end_ || IsBlank(*p_));
  }

  // A limit's value, then a ";" (blanks between allowed).
  bool Limit(double& value) {
    SkipBlanks();
    const char* const after = ScanReal(p_, end_, value);
    if (after == nullptr || (after < end_ && *after != ';' && !IsBlank(*after))) return false;
    p_ = after;
    return Special(';');
  }

  // The exact text at the cursor.
  template <std::size_t N>
  bool Literal(const char (&text)[N]) {
    if (end_ - p_ < static_cast<std::ptrdiff_t>(N - 1) || std::memcmp(p_, text, N - 1) != 0) return false;
    p_ += N - 1;
    return true;
  }

  // 1 to 9 digits at the cursor, not followed by a digit.
  bool Digits(int& value) {
    const char* const start = p_;
    int v = 0;
    for (; p_ < end_ && IsDigit(*p_) && p_ - start < 9; ++p_) v = v * 10 + (*p_ - '0');
    if (p_ == start || (p_ < end_ && IsDigit(*p_))) return false;
    value = v;
    return true;
  }

  // A limit's value at the cursor.
  bool Real(double& value) {
    const char* const after = ScanReal(p_, end_, value);
    if (after == nullptr) return false;
    p_ = after;
    return true;
  }

  // An identifier of at most kTokenLimit characters at the cursor; its
  // offset in the text.
  bool NameHere(std::uint32_t& offset) {
    const char* const start = p_;
    if (p_ == end_ || !IsWordStart(*p_)) return false;
    while (p_ < end_ && IsWordChar(*p_)) ++p_;
    if (p_ - start > kTokenLimit) return false;
    offset = static_cast<std::uint32_t>(start - text_);
    return true;
  }

  // Back to an earlier offset.
  void Rewind(std::size_t offset) { p_ = text_ + offset; }

  // An identifier of at most kTokenLimit characters, then a blank or the end;
  // its offset in the text.
  bool Name(std::uint32_t& offset) {
    SkipBlanks();
    return NameHere(offset) && (p_ == end_ || IsBlank(*p_));
  }

private:
  const char* text_;
  const char* p_;
  const char* end_;
  const char* token_ = nullptr;  // where the token last wanted begins
};

class LayoutReader {
public:
  LayoutReader(std::string_view text, const SeqGraphicObject& objects, const List<BoundingObjectModule>& modules,
               int threads, std::size_t pieceBytes)
      : text_(text),
        objects_(objects),
        modules_(modules),
        threads_(threads),
        pieceBytes_(std::max<std::size_t>(pieceBytes, 1)) {}

  // Where the scanned reader would stop, having read the same tokens up to
  // there (the end of the text where it wants one more, a count out of
  // range, a name that matches nothing, ...), the reader refuses the text
  // itself.
  LayoutLoad Load() {
    LayoutLoad load;
    CacheEntries read;
    if (!BoxesAreRead() || text_.size() > UINT32_MAX) return load;
    Cursor header(text_, 0);
    if (!header.Count(read.n) || !header.Count(read.root)) {
      if (header.AtEnd()) load.verdict = LayoutVerdict::kRefused;
      return load;
    }
    load.verdict = LayoutVerdict::kRefused;
    if (read.n < 2 || read.root < 1 || read.root >= read.n) return load;
    header.SkipBlanks();
    const Piece::End end = ReadPieces(header.Offset(), read);
    if (end == Piece::End::kOther) load.verdict = LayoutVerdict::kOtherLayout;
    if (end != Piece::End::kRead || !MatchNames(read)) return load;
    load.tree = TreeOfEntries(read, objects_);
    if (load.tree) load.verdict = LayoutVerdict::kTree;
    return load;
  }

private:
  // The reader list takes "box" as the system's box reader does.
  bool BoxesAreRead() const {
    for (const BoundingObjectModule& module : modules_) {
      if (module.keyword == "box") return typeid(module) == typeid(BoundingBoxModule);
    }
    return false;
  }

  // The entries from at to the end of the text, in pieces read on the
  // threads: kRead for N - 1 entries; kEnded where the scanned reader reads
  // the same entries and refuses the text (it ends early, or more entries
  // follow); kOther when the text is not of the layout.
  Piece::End ReadPieces(std::size_t at, CacheEntries& read) {
    const std::vector<std::size_t> starts = PieceStarts(at);
    const std::size_t count = starts.size() - 1;
    std::vector<Piece> pieces(count);
    if (count == 1) {
      ReadPiece(starts[0], starts[1], read.n, pieces[0]);
    } else {
      ParallelFor(count, threads_, [&](std::size_t i) { ReadPiece(starts[i], starts[i + 1], read.n, pieces[i]); });
    }
    // A piece that begins where the one before ended is read as the scanned
    // reader reads the text from there.
    std::size_t entries = 0;
    std::size_t items = 0;
    for (const Piece& piece : pieces) {
      if (piece.end != Piece::End::kRead) return piece.end;
      entries += piece.read.entries.size();
      items += piece.read.items.size();
    }
    if (entries != static_cast<std::size_t>(read.n - 1)) return Piece::End::kEnded;
    if (count == 1) {
      read.entries = std::move(pieces[0].read.entries);
      read.items = std::move(pieces[0].read.items);
      return Piece::End::kRead;
    }
    read.entries.reserve(entries);
    read.items.reserve(items);
    for (Piece& piece : pieces) {
      const auto shift = static_cast<std::uint32_t>(read.items.size());
      for (CacheEntry& entry : piece.read.entries) {
        entry.first += shift;
        read.entries.push_back(std::move(entry));
      }
      read.items.insert(read.items.end(), piece.read.items.begin(), piece.read.items.end());
    }
    return Piece::End::kRead;
  }

  // Where the pieces begin, then the end of the text: the first at at, the
  // others at the first entry from an even share of the text on.
  std::vector<std::size_t> PieceStarts(std::size_t at) const {
    std::vector<std::size_t> starts{at};
    const std::size_t rest = text_.size() - at;
    const std::size_t wanted =
        threads_ <= 1 ? 1 : std::clamp<std::size_t>(rest / pieceBytes_, 1, 4 * static_cast<std::size_t>(threads_));
    for (std::size_t i = 1; i < wanted; ++i) {
      const std::size_t start = EntryFrom(at + rest / wanted * i);
      if (start < text_.size() && start > starts.back()) starts.push_back(start);
    }
    starts.push_back(text_.size());
    return starts;
  }

  // The first place from `from` on where an entry may begin: digits after a
  // blank, before blanks and the "{" of a bound; the end of the text when
  // there is none.
  std::size_t EntryFrom(std::size_t from) const {
    for (std::size_t brace = text_.find('{', from); brace != std::string_view::npos;
         brace = text_.find('{', brace + 1)) {
      std::size_t i = brace;
      while (i > from && IsBlank(text_[i - 1])) --i;
      const std::size_t digitsEnd = i;
      while (i > from && IsDigit(text_[i - 1])) --i;
      if (i < digitsEnd && i > from && IsBlank(text_[i - 1])) return i;
    }
    return text_.size();
  }

  // The entries from begin on, up to the entry that ends just before blanks
  // up to end (the end of the text for the last piece).
  void ReadPiece(std::size_t begin, std::size_t end, int n, Piece& piece) const {
    Cursor cursor(text_, begin);
    CacheEntries& read = piece.read;
    const std::size_t expected = (end - begin) / 96 + 1;
    read.entries.reserve(expected);
    read.items.reserve(2 * expected);
    while (cursor.Offset() < end) {
      const std::size_t at = cursor.Offset();
      const std::size_t items = read.items.size();
      if (!ReadWrittenEntry(cursor, n, read)) {
        // Written otherwise: token by token.
        read.entries.pop_back();
        read.items.resize(items);
        cursor.Rewind(at);
        if (!ReadEntry(cursor, n, read)) {
          piece.end = cursor.AtEnd() ? Piece::End::kEnded : Piece::End::kOther;
          return;
        }
      }
      cursor.SkipBlanks();
    }
    if (cursor.Offset() == end) piece.end = Piece::End::kRead;
  }

  // An entry exactly as SaveGlobalHierarchy writes it: the common case, read
  // without looking at tokens one by one.
  bool ReadWrittenEntry(Cursor& cursor, int n, CacheEntries& read) const {
    CacheEntry& entry = read.entries.emplace_back();
    double limits[6];
    if (!cursor.Digits(entry.index) || entry.index < 1 || entry.index >= n ||
        !cursor.Literal("\n{ bound\n\tmodel \t{ box\n\t\txmin ") || !cursor.Real(limits[0]) ||
        !cursor.Literal(";\n\t\txmax ") || !cursor.Real(limits[1]) || !cursor.Literal(";\n\t\tymin ") ||
        !cursor.Real(limits[2]) || !cursor.Literal(";\n\t\tymax ") || !cursor.Real(limits[3]) ||
        !cursor.Literal(";\n\t\tzmin ") || !cursor.Real(limits[4]) || !cursor.Literal(";\n\t\tzmax ") ||
        !cursor.Real(limits[5]) || !cursor.Literal(";\n\t}\n}\n\n")) {
      return false;
    }
    SetLimits(entry, limits);
    int kind = 0;
    int count = 0;
    if (!cursor.Digits(entry.link) || entry.link >= n || !cursor.Literal("\n") || !cursor.Digits(kind) || kind > 1 ||
        !cursor.Literal("\n") || !cursor.Digits(count) || count < 1 || !cursor.Literal("\n")) {
      return false;
    }
    entry.interior = kind == 1;
    entry.first = static_cast<std::uint32_t>(read.items.size());
    entry.count = static_cast<std::uint32_t>(count);
    for (int i = 0; i < count; ++i) {
      std::uint32_t item = 0;
      if (entry.interior) {
        int child = 0;
        if (!cursor.Digits(child) || child < 1 || child >= n) return false;
        item = static_cast<std::uint32_t>(child);
      } else if (!cursor.NameHere(item)) {
        return false;
      }
      if (!cursor.Literal(" ")) return false;
      read.items.push_back(item);
    }
    return cursor.Literal("\n");
  }

  // What the box reader makes of the limits xmin, xmax, ymin, ymax, zmin, zmax.
  static void SetLimits(CacheEntry& entry, const double (&limits)[6]) {
    entry.box.SetPoint({limits[0], limits[2], limits[4]});
    entry.box.Extend({limits[1], limits[3], limits[5]});
  }

  // Any entry of the layout, token by token.
  bool ReadEntry(Cursor& cursor, int n, CacheEntries& read) const {
    static constexpr std::string_view kKeys[6] = {"xmin", "xmax", "ymin", "ymax", "zmin", "zmax"};
    CacheEntry& entry = read.entries.emplace_back();
    if (!cursor.Count(entry.index) || entry.index < 1 || entry.index >= n) return false;
    if (!cursor.Special('{') || !cursor.Word("bound") || !cursor.Word("model") || !cursor.Special('{') ||
        !cursor.Word("box")) {
      return false;
    }
    double limits[6];
    for (int k = 0; k < 6; ++k) {
      if (!cursor.Word(kKeys[k]) || !cursor.Limit(limits[k])) return false;
    }
    if (!cursor.Special('}') || !cursor.Special('}')) return false;
    SetLimits(entry, limits);
    int kind = 0;
    int count = 0;
    if (!cursor.Count(entry.link) || entry.link >= n) return false;
    if (!cursor.Count(kind) || kind > 1) return false;
    if (!cursor.Count(count) || count < 1) return false;
    entry.interior = kind == 1;
    entry.first = static_cast<std::uint32_t>(read.items.size());
    entry.count = static_cast<std::uint32_t>(count);
    for (int i = 0; i < count; ++i) {
      std::uint32_t item = 0;
      if (entry.interior) {
        int child = 0;
        if (!cursor.Count(child) || child < 1 || child >= n) return false;
        item = static_cast<std::uint32_t>(child);
      } else if (!cursor.Name(item)) {
        return false;
      }
      read.items.push_back(item);
    }
    return true;
  }

  // Each leaf item, the offset of a name, becomes the element the name
  // matches, in text order; false at the first name that matches none.
  bool MatchNames(CacheEntries& read) const {
    CacheNameTable byName(objects_);
    for (const CacheEntry& entry : read.entries) {
      if (entry.interior) continue;
      for (std::uint32_t i = entry.first; i < entry.first + entry.count; ++i) {
        const char* const name = text_.data() + read.items[i];
        std::size_t length = 1;
        while (name + length < text_.data() + text_.size() && IsWordChar(name[length])) ++length;
        if (!byName.Take(std::string_view(name, length), read.items[i])) return false;
      }
    }
    return true;
  }

  std::string_view text_;
  const SeqGraphicObject& objects_;
  const List<BoundingObjectModule>& modules_;
  int threads_;
  std::size_t pieceBytes_;
};

}  // namespace

LayoutLoad LoadWrittenCache(std::string_view text, const SeqGraphicObject& objects,
                            const List<BoundingObjectModule>& modules, int threads, std::size_t pieceBytes) {
  return LayoutReader(text, objects, modules, threads, pieceBytes).Load();
}

bool WrittenRealToDouble(std::string_view text, double& value) {
  double v = 0;
  if (ScanReal(text.data(), text.data() + text.size(), v) != text.data() + text.size()) return false;
  value = v;
  return true;
}

}  // namespace zavo
