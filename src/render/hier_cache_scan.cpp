// The reader of any cache text, token by token through the scanner of the
// cache (kHierarchyCacheScannerConfig): comments, numbers in any notation,
// entries in any order, any bound the reader list knows.

#include <algorithm>
#include <cstdint>
#include <istream>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/number_text.h"
#include "geometry/geo_text.h"
#include "render/global_hier_file.h"
#include "render/cache_name_table.h"
#include "render/hier_cache_entries.h"
#include "render/hier_cache_readers.h"

namespace zavo {
namespace {

class ScannedReader {
public:
  ScannedReader(std::istream& in, const SeqGraphicObject& objects, const List<BoundingObjectModule>& modules)
      : scanner_(in, kHierarchyCacheScannerConfig), objects_(objects), modules_(modules), byName_(objects) {
    scanner_.Next();
  }

  bool Read(CacheEntries& read) {
    int& n = read.n;
    if (!Number(n) || n < 2) return false;
    if (!Number(read.root) || read.root < 1 || read.root >= n) return false;
    // Every entry takes tokens: the loop ends with the text, whatever N says
    // (room is made ahead only for as many entries as a tree over the
    // sequence may well have).
    const std::size_t expected = 2 * static_cast<std::size_t>(objects_.Count()) + 16;
    read.entries.reserve(std::min(static_cast<std::size_t>(n - 1), expected));
    read.items.reserve(std::min(static_cast<std::size_t>(n - 1), expected) + objects_.Count());
    for (int e = 1; e < n; ++e) {
      if (!ReadEntry(n, read)) return false;
    }
    return scanner_.Kind() == kTokenError && !scanner_.TokenCut();  // no more than N - 1 entries
  }

private:
  // A number token, read as a real and truncated.
  bool Number(int& value) {
    if (!TokenToInt(scanner_, value)) return false;
    scanner_.Next();
    return true;
  }

  bool ReadEntry(int n, CacheEntries& read) {
    CacheEntry& entry = read.entries.emplace_back();
    int index = 0;
    int link = 0;
    int kind = 0;
    int count = 0;
    std::unique_ptr<BoundingObject> bound;
    if (!Number(index) || index < 1 || index >= n) return false;
    if (!ReadBound(modules_, scanner_, bound)) return false;
    if (!Number(link) || link < 0 || link >= n) return false;
    if (!Number(kind) || (kind != 0 && kind != 1)) return false;
    if (!Number(count) || count < 1) return false;
    entry.index = index;
    entry.link = link;
    entry.interior = kind == 1;
    entry.first = static_cast<std::uint32_t>(read.items.size());
    entry.count = static_cast<std::uint32_t>(count);
    read.SetBound(read.entries.size() - 1, std::move(bound));
    for (int i = 0; i < count; ++i) {
      if (entry.interior) {
        int child = 0;
        if (!Number(child) || child < 1 || child >= n) return false;
        read.items.push_back(static_cast<std::uint32_t>(child));
      } else {
        std::uint32_t element = 0;
        if (!MatchName(element)) return false;
        read.items.push_back(element);
      }
    }
    return true;
  }

  // The first element not matched yet whose name is the token in view.
  bool MatchName(std::uint32_t& element) {
    if (scanner_.Kind() == kTokenError) return false;  // the end, or a token too long
    if (!byName_.Take(std::string_view(scanner_.Text()), element)) return false;
    scanner_.Next();
    return true;
  }

  CScanner<ScannerMemo> scanner_;
  const SeqGraphicObject& objects_;
  const List<BoundingObjectModule>& modules_;
  CacheNameTable byName_;
};

}  // namespace

GlobalHierarchyPtr LoadScannedCache(std::istream& in, const SeqGraphicObject& objects,
                                    const List<BoundingObjectModule>& modules) {
  CacheEntries read;
  if (!ScannedReader(in, objects, modules).Read(read)) return nullptr;
  return TreeOfEntries(read, objects);
}

}  // namespace zavo
