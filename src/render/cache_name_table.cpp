#include "render/cache_name_table.h"

#include "render/written_real.h"

namespace zavo {
namespace {

// The longest text of a token of the cache.
constexpr std::size_t kLongestName = kCacheTokenLimit;

// FNV-1a over the name, its bits mixed down for the low bits of the mask.
std::uint64_t NameHash(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325;
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3;
  return h ^ (h >> 29);
}

}  // namespace

CacheNameTable::CacheNameTable(const SeqGraphicObject& objects) : nextOfName_(objects.Count(), kNone) {
  std::size_t capacity = 16;
  while (capacity < 2 * static_cast<std::size_t>(objects.Count())) capacity *= 2;
  slots_.resize(capacity);
  mask_ = capacity - 1;
  names_.reserve(8 * static_cast<std::size_t>(objects.Count()) + 1);
  names_ += '\0';  // no name at offset 0: place 0 marks a free slot
  // From the last element to the first: each slot ends with the first
  // element of its name, which heads the chain of the others in order.
  for (std::uint32_t i = objects.Count(); i-- > 0;) {
    const char* name = BoundContMan::Name(objects[i]);
    if (name == nullptr) continue;
    const std::string_view text(name);
    if (text.size() > kLongestName) continue;
    const std::uint64_t hash = NameHash(text);
    Slot& slot = slots_[Find(text, hash)];
    if (slot.place == 0) {
      slot.place = static_cast<std::uint64_t>(names_.size()) * 64 + text.size();
      slot.tag = static_cast<std::uint32_t>(hash >> 32);
      names_ += text;
    } else {
      nextOfName_[i] = slot.next;
    }
    slot.next = i;
  }
}

bool CacheNameTable::Take(std::string_view text, std::uint32_t& element) {
  if (text.size() > kLongestName) return false;
  Slot& slot = slots_[Find(text, NameHash(text))];
  if (slot.place == 0 || slot.next == kNone) return false;
  element = slot.next;
  slot.next = nextOfName_[element];
  return true;
}

std::size_t CacheNameTable::Find(std::string_view text, std::uint64_t hash) const {
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
    const Slot& slot = slots_[at];
    if (slot.place == 0) return at;
    if (slot.tag != tag || slot.place % 64 != text.size()) continue;
    const char* name = names_.data() + slot.place / 64;
    std::size_t k = 0;
    while (k < text.size() && name[k] == text[k]) ++k;
    if (k == text.size()) return at;
  }
}

}  // namespace zavo
