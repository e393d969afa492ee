// The reader of the cache text in the layout SaveGlobalHierarchy writes
// (hier_cache_readers.h): a parser of exactly the tokens of that layout, each
// taken only where the scanned reader would take the same token. It reads the
// stream in blocks; an entry is read whole from a block or, when the block
// ends within it, again from its beginning once more of the text has come.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <optional>
#include <streambuf>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "render/cache_name_table.h"
#include "render/hier_cache_entries.h"
#include "render/hier_cache_readers.h"
#include "render/written_real.h"

namespace zavo {
namespace {

// A token and the character after it fit in this many characters; a number
// or name that does not is not of the layout.
constexpr std::ptrdiff_t kTokenWindow = kCacheTokenLimit + 1;
// An entry longer than this is left to the scanned reader.
constexpr std::size_t kLongestEntry = std::size_t{64} << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsWordChar(char c) { return IsWordStart(c) || IsDigit(c); }

// A place in a block of the text. Every token is decided on the characters
// from its beginning to one after its end; when the block ends before them
// and more of the text is to come, the cursor is starved: the entry is read
// again once the block holds more.
class Cursor {
public:
  Cursor(const char* begin, const char* end, bool last) : p_(begin), end_(end), last_(last) {}

  const char* At() const { return p_; }
  void Rewind(const char* at) { p_ = at; }
  bool Starved() const { return starved_; }
  // Whether the token last wanted was not there: the text ended before it.
  bool AtEnd() const { return token_ == end_ && last_; }

  void SkipBlanks() {
    while (p_ < end_ && IsBlank(*p_)) ++p_;
    token_ = p_;
  }

  // The whole text to the end, blanks only.
  bool Blanks() {
    SkipBlanks();
    return p_ == end_ && (last_ || !Starve());
  }

  // The special token c.
  bool Special(char c) {
    SkipBlanks();
    if (!Need(1) || p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }

  // The identifier word.
  bool Word(std::string_view word) {
    SkipBlanks();
    if (!Need(static_cast<std::ptrdiff_t>(word.size()) + 1)) return false;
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
    return Real(value) && (p_ == end_ || *p_ == ';' || IsBlank(*p_)) && Special(';');
  }

  // An identifier of at most kCacheTokenLimit characters, then a blank or the end.
  bool Name(std::string_view& name) {
    SkipBlanks();
    return NameHere(name) && (p_ == end_ || IsBlank(*p_));
  }

  // The exact text at the cursor.
  template <std::size_t N>
  bool Literal(const char (&text)[N]) {
    if (!Need(N - 1) || end_ - p_ < static_cast<std::ptrdiff_t>(N - 1) || std::memcmp(p_, text, N - 1) != 0) {
      return false;
    }
    p_ += N - 1;
    return true;
  }

  // 1 to 9 digits at the cursor, not followed by a digit.
  bool Digits(int& value) {
    if (!Need(10)) return false;
    std::uint64_t v = 0;
    const char* const after = ReadWrittenDigits(p_, std::min(end_, p_ + 10), v);
    if (after == p_ || after - p_ > 9) return false;
    p_ = after;
    value = static_cast<int>(v);
    return true;
  }

  // A limit's value at the cursor.
  bool Real(double& value) {
    if (!Need(kTokenWindow)) return false;
    const char* const after = ScanWrittenReal(p_, end_, value);
    if (after == nullptr) return false;
    p_ = after;
    return true;
  }

  // An identifier of at most kCacheTokenLimit characters at the cursor.
  bool NameHere(std::string_view& name) {
    if (!Need(kTokenWindow)) return false;
    const char* const start = p_;
    if (p_ == end_ || !IsWordStart(*p_)) return false;
    while (p_ < end_ && IsWordChar(*p_)) ++p_;
    if (p_ - start > kCacheTokenLimit) return false;
    name = std::string_view(start, static_cast<std::size_t>(p_ - start));
    return true;
  }

private:
  // Whether the next count characters are in the block, or the block is the
  // last one; starved otherwise.
  bool Need(std::ptrdiff_t count) { return end_ - p_ >= count || last_ || Starve(); }
  bool Starve() {
    starved_ = true;
    return false;
  }

  const char* p_;
  const char* end_;
  bool last_;
  bool starved_ = false;
  const char* token_ = nullptr;  // where the token last wanted begins
};

// The stream's text from where it stands, block after block.
class Blocks {
public:
  Blocks(std::istream& in, std::size_t bytes) : source_(in.rdbuf()), capacity_(std::max<std::size_t>(bytes, 1)) {
    data_ = std::make_unique_for_overwrite<char[]>(capacity_);
    Fill();
  }

  const char* begin() const { return data_.get() + from_; }
  const char* end() const { return data_.get() + size_; }
  bool Last() const { return last_; }

  // Keeps the text from `keep` on and adds more after it; false when that
  // would take a block longer than an entry may be.
  bool More(const char* keep) {
    from_ = static_cast<std::size_t>(keep - data_.get());
    if (from_ == 0 && size_ == capacity_) {
      if (capacity_ >= kLongestEntry) return false;
      auto larger = std::make_unique_for_overwrite<char[]>(2 * capacity_);
      std::memcpy(larger.get(), data_.get(), size_);
      data_ = std::move(larger);
      capacity_ *= 2;
    } else if (from_ > 0) {
      std::memmove(data_.get(), data_.get() + from_, size_ - from_);
      size_ -= from_;
      from_ = 0;
    }
    Fill();
    return true;
  }

private:
  void Fill() {
    while (size_ < capacity_ && !last_) {
      const std::streamsize got =
          source_ != nullptr
              ? source_->sgetn(data_.get() + size_, static_cast<std::streamsize>(capacity_ - size_))
              : 0;
      if (got <= 0) last_ = true;
      size_ += static_cast<std::size_t>(std::max<std::streamsize>(got, 0));
    }
  }

  std::streambuf* source_;
  std::unique_ptr<char[]> data_;
  std::size_t capacity_;
  std::size_t from_ = 0;
  std::size_t size_ = 0;
  bool last_ = false;
};

// Whether the reader list takes "box" as the system's box reader does.
bool BoxesAreRead(const List<BoundingObjectModule>& modules) {
  for (const BoundingObjectModule& module : modules) {
    if (module.keyword == "box") return typeid(module) == typeid(BoundingBoxModule);
  }
  return false;
}

class LayoutReader {
public:
  LayoutReader(std::istream& in, const SeqGraphicObject& objects, std::size_t blockBytes)
      : blocks_(in, blockBytes), objects_(objects) {}

  // Where the scanned reader would stop, having read the same tokens up to
  // there (the end of the text where it wants one more, a count out of
  // range, a name that matches nothing, more after the last entry), the
  // reader refuses the text itself.
  LayoutLoad Load() {
    LayoutLoad load;
    const Verdict verdict = ReadAll();
    if (verdict != Verdict::kEntries) {
      load.verdict = verdict == Verdict::kRefused ? LayoutVerdict::kRefused : LayoutVerdict::kOtherLayout;
      return load;
    }
    load.tree = TreeOfEntries(read_, objects_);
    load.verdict = load.tree ? LayoutVerdict::kTree : LayoutVerdict::kRefused;
    return load;
  }

private:
  enum class Verdict { kEntries, kRefused, kOther };

  // The header, N - 1 entries with their names matched, and blanks to the end.
  Verdict ReadAll() {
    Verdict verdict = Verdict::kOther;
    const char* at = nullptr;
    for (;;) {
      Cursor cursor(blocks_.begin(), blocks_.end(), blocks_.Last());
      if (ReadHeader(cursor, verdict)) {
        at = cursor.At();
        break;
      }
      if (!cursor.Starved()) return verdict;
      if (!blocks_.More(blocks_.begin())) return Verdict::kOther;
    }
    byName_.emplace(objects_);
    // Room for as many entries as a tree over the sequence may well have.
    const std::size_t expected =
        std::min(static_cast<std::size_t>(read_.n - 1), 2 * static_cast<std::size_t>(objects_.Count()) + 16);
    read_.entries.reserve(expected);
    read_.items.reserve(expected + objects_.Count());
    while (read_.entries.size() < static_cast<std::size_t>(read_.n - 1)) {
      Cursor cursor(at, blocks_.end(), blocks_.Last());
      if (!ReadEntry(cursor, verdict)) {
        if (!cursor.Starved()) return verdict;
        if (!blocks_.More(at)) return Verdict::kOther;
        at = blocks_.begin();
        continue;
      }
      at = cursor.At();
    }
    for (;;) {
      Cursor cursor(at, blocks_.end(), blocks_.Last());
      if (cursor.Blanks()) return Verdict::kEntries;
      // A comment may follow; anything else is more than N - 1 entries.
      if (!cursor.Starved()) return *cursor.At() == '/' ? Verdict::kOther : Verdict::kRefused;
      if (!blocks_.More(cursor.At())) return Verdict::kOther;
      at = blocks_.begin();
    }
  }

  bool ReadHeader(Cursor& cursor, Verdict& verdict) {
    verdict = Verdict::kOther;
    if (!cursor.Count(read_.n) || !cursor.Count(read_.root)) {
      if (cursor.AtEnd()) verdict = Verdict::kRefused;
      return false;
    }
    if (read_.n < 2 || read_.root < 1 || read_.root >= read_.n) {
      verdict = Verdict::kRefused;
      return false;
    }
    return true;
  }

  // One entry: as written, or token by token; its names matched. False, with
  // nothing kept, when it is not there whole (starved), not of the layout, or
  // refused.
  bool ReadEntry(Cursor& cursor, Verdict& verdict) {
    verdict = Verdict::kOther;
    cursor.SkipBlanks();
    const char* const at = cursor.At();
    const std::size_t items = read_.items.size();
    names_.clear();
    bool read = ReadWrittenEntry(cursor);
    if (!read && !cursor.Starved()) {
      // Written otherwise: token by token.
      Drop(items);
      cursor.Rewind(at);
      read = ReadTokens(cursor);
      if (!read && cursor.AtEnd()) verdict = Verdict::kRefused;
    }
    if (read && !MatchNames()) {
      verdict = Verdict::kRefused;
      read = false;
    }
    if (!read) Drop(items);
    return read;
  }

  void Drop(std::size_t items) {
    read_.entries.pop_back();
    read_.items.resize(items);
    names_.clear();
  }

  // The names of the entry just read, in order, each the first element not
  // matched yet of its name.
  bool MatchNames() {
    if (names_.empty()) return true;
    std::uint32_t* item = read_.items.data() + read_.entries.back().first;
    for (std::string_view name : names_) {
      if (!byName_->Take(name, *item++)) return false;
    }
    return true;
  }

  // An entry exactly as SaveGlobalHierarchy writes it: the common case, read
  // without looking at tokens one by one.
  bool ReadWrittenEntry(Cursor& cursor) {
    const int n = read_.n;
    CacheEntry& entry = read_.entries.emplace_back();
    double limits[6];
    int index = 0;
    int link = 0;
    int kind = 0;
    int count = 0;
    if (!cursor.Digits(index) || index < 1 || index >= n ||
        !cursor.Literal("\n{ bound\n\tmodel \t{ box\n\t\txmin ") || !cursor.Real(limits[0]) ||
        !cursor.Literal(";\n\t\txmax ") || !cursor.Real(limits[1]) || !cursor.Literal(";\n\t\tymin ") ||
        !cursor.Real(limits[2]) || !cursor.Literal(";\n\t\tymax ") || !cursor.Real(limits[3]) ||
        !cursor.Literal(";\n\t\tzmin ") || !cursor.Real(limits[4]) || !cursor.Literal(";\n\t\tzmax ") ||
        !cursor.Real(limits[5]) || !cursor.Literal(";\n\t}\n}\n\n") || !cursor.Digits(link) || link >= n ||
        !cursor.Literal("\n") || !cursor.Digits(kind) || kind > 1 || !cursor.Literal("\n") ||
        !cursor.Digits(count) || count < 1 || !cursor.Literal("\n")) {
      return false;
    }
    Fill(entry, index, limits, link, kind, count);
    for (int i = 0; i < count; ++i) {
      std::uint32_t item = 0;
      if (entry.interior) {
        int child = 0;
        if (!cursor.Digits(child) || child < 1 || child >= n) return false;
        item = static_cast<std::uint32_t>(child);
      } else if (std::string_view name; cursor.NameHere(name)) {
        names_.push_back(name);
      } else {
        return false;
      }
      if (!cursor.Literal(" ")) return false;
      read_.items.push_back(item);
    }
    return cursor.Literal("\n");
  }

  // Any entry of the layout, token by token.
  bool ReadTokens(Cursor& cursor) {
    static constexpr std::string_view kKeys[6] = {"xmin", "xmax", "ymin", "ymax", "zmin", "zmax"};
    const int n = read_.n;
    CacheEntry& entry = read_.entries.emplace_back();
    double limits[6];
    int index = 0;
    int link = 0;
    int kind = 0;
    int count = 0;
    if (!cursor.Count(index) || index < 1 || index >= n || !cursor.Special('{') || !cursor.Word("bound") ||
        !cursor.Word("model") || !cursor.Special('{') || !cursor.Word("box")) {
      return false;
    }
    for (int k = 0; k < 6; ++k) {
      if (!cursor.Word(kKeys[k]) || !cursor.Limit(limits[k])) return false;
    }
    if (!cursor.Special('}') || !cursor.Special('}') || !cursor.Count(link) || link >= n || !cursor.Count(kind) ||
        kind > 1 || !cursor.Count(count) || count < 1) {
      return false;
    }
    Fill(entry, index, limits, link, kind, count);
    for (int i = 0; i < count; ++i) {
      std::uint32_t item = 0;
      if (entry.interior) {
        int child = 0;
        if (!cursor.Count(child) || child < 1 || child >= n) return false;
        item = static_cast<std::uint32_t>(child);
      } else if (std::string_view name; cursor.Name(name)) {
        names_.push_back(name);
      } else {
        return false;
      }
      read_.items.push_back(item);
    }
    return true;
  }

  // The entry of the numbers read; its bound what the box reader makes of
  // the limits xmin, xmax, ymin, ymax, zmin, zmax.
  void Fill(CacheEntry& entry, int index, const double (&limits)[6], int link, int kind, int count) const {
    entry.index = index;
    entry.link = link;
    entry.interior = kind == 1;
    entry.first = static_cast<std::uint32_t>(read_.items.size());
    entry.count = static_cast<std::uint32_t>(count);
    entry.box.SetPoint({limits[0], limits[2], limits[4]});
    entry.box.Extend({limits[1], limits[3], limits[5]});
  }

  Blocks blocks_;
  const SeqGraphicObject& objects_;
  std::optional<CacheNameTable> byName_;
  CacheEntries read_;
  std::vector<std::string_view> names_;  // the names of the entry being read
};

}  // namespace

LayoutLoad LoadWrittenCache(std::istream& in, const SeqGraphicObject& objects,
                            const List<BoundingObjectModule>& modules, std::size_t blockBytes) {
  if (!BoxesAreRead(modules)) return LayoutLoad{};
  return LayoutReader(in, objects, blockBytes).Load();
}

}  // namespace zavo
