#pragma once

// The elements of the object sequence by name, for matching the names of the
// leaves of a hierarchy cache: each name matches the first element of that
// name not matched yet, in sequence order.
//
// An open-addressing table of the distinct names, each slot with the first
// element of its name not matched yet; the further elements of a name follow
// it in sequence order through the chain of next elements. The names are
// copied one after the other into one text, where the comparisons find them
// close together. A name longer than a token of the cache (49 characters)
// matches no text of the cache and is left out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/seq_graphic_object.h"

namespace zavo {

class CacheNameTable {
public:
  explicit CacheNameTable(const SeqGraphicObject& objects);

  // The first element named text not matched yet, now matched; false when
  // there is none.
  bool Take(std::string_view text, std::uint32_t& element);

private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  struct Slot {
    std::uint64_t place = 0;  // the name's offset in names_ times 64 plus its length; 0: a free slot
    std::uint32_t next = kNone;
    std::uint32_t tag = 0;  // the high bits of the name's hash
  };

  // The slot of text (of the hash): its own, or the free one where it would go.
  std::size_t Find(std::string_view text, std::uint64_t hash) const;

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::vector<std::uint32_t> nextOfName_;
  std::string names_;
};

}  // namespace zavo
