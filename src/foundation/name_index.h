#pragma once

// An index of items by name for large numbers of items: an open-addressing
// table of item pointers, each beside the hash of its name. The names are not
// copied: KeyOf gives the name of an item, which must not change while the
// item is in the index. Finding a name costs one probe of the table in the
// common case; growing the table reads no names.
//
//   struct NameOf { const char* operator()(const Thing* t) const { return t->name; } };
//   NameIndex<Thing, NameOf> index;
//   index.Insert(&thing);             // false when the name is in the index already
//   index.Insert(&other, NameIndexHash(other.name));  // the hash worked out elsewhere
//   Thing* found = index.Find("x");   // null when absent

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// The hash a NameIndex files a name under: FNV-1a, then a multiplication
// that spreads it over the high bits.
inline std::uint64_t NameIndexHash(const char* name) {
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != 0; ++p) {
    h = (h ^ *p) * 1099511628211ull;
  }
  return h * 0x9e3779b97f4a7c15ull;
}

template <class T, class KeyOf>
class NameIndex {
public:
  NameIndex() = default;
  NameIndex(const NameIndex&) = delete;
  NameIndex& operator=(const NameIndex&) = delete;

  // The item of that name, or null.
  T* Find(const char* name) const {
    if (count_ == 0) return nullptr;
    const std::uint64_t hash = Hash(name);
    for (std::size_t i = Home(hash);; i = (i + 1) & mask_) {
      const Entry& e = entries_[i];
      if (e.item == nullptr) return nullptr;
      if (e.hash == hash && std::strcmp(KeyOf()(e.item), name) == 0) return e.item;
    }
  }
  // Enters the item under its name; false, entering nothing, when an item
  // of that name is in the index already.
  bool Insert(T* item) { return Insert(item, Hash(KeyOf()(item))); }
  // Insert, the hash of the item's name (Hash) worked out already.
  bool Insert(T* item, std::uint64_t hash) {
    if ((count_ + 1) * 4 > capacity() * 3) Grow();
    const char* name = KeyOf()(item);
    std::size_t i = Home(hash);
    for (;; i = (i + 1) & mask_) {
      const Entry& e = entries_[i];
      if (e.item == nullptr) break;
      if (e.hash == hash && std::strcmp(KeyOf()(e.item), name) == 0) return false;
    }
    entries_[i] = {hash, item};
    ++count_;
    return true;
  }
  // Removes the entry of the item's name when it is this item.
  void Erase(const T* item) {
    if (count_ == 0) return;
    const char* name = KeyOf()(item);
    const std::uint64_t hash = Hash(name);
    std::size_t i = Home(hash);
    for (;; i = (i + 1) & mask_) {
      if (entries_[i].item == nullptr) return;
      if (entries_[i].item == item) break;
    }
    // Moves later entries of the run back into the gap, so that every entry
    // stays reachable from its home slot without passing an empty one.
    for (std::size_t j = (i + 1) & mask_; entries_[j].item != nullptr; j = (j + 1) & mask_) {
      const std::size_t home = Home(entries_[j].hash);
      if (((j - home) & mask_) >= ((j - i) & mask_)) {
        entries_[i] = entries_[j];
        i = j;
      }
    }
    entries_[i] = Entry{};
    --count_;
  }
  // Makes room for `count` items in all without growing the table on the way.
  void Reserve(std::size_t count) {
    std::size_t c = capacity() == 0 ? 64 : capacity();
    while (count * 4 > c * 3) c *= 2;
    if (c > capacity()) Rehash(c);
  }
  // Empties the index and releases its table.
  void Clear() {
    entries_.reset();
    mask_ = 0;
    count_ = 0;
  }
  std::size_t Size() const { return count_; }
  // Brings the slot where a name of that hash is looked for nearer, for an
  // Insert or Find soon after.
  void Prefetch(std::uint64_t hash) const {
    if (entries_) __builtin_prefetch(&entries_[Home(hash)]);
  }
  static std::uint64_t Hash(const char* name) { return NameIndexHash(name); }

private:
  struct Entry {
    std::uint64_t hash = 0;
    T* item = nullptr;  // null: an empty slot
  };

  std::size_t capacity() const { return entries_ ? mask_ + 1 : 0; }
  std::size_t Home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> shift_) & mask_; }
  void Grow() { Rehash(capacity() == 0 ? 64 : capacity() * 2); }
  void Rehash(std::size_t newCapacity) {
    const std::size_t oldCapacity = capacity();
    std::unique_ptr<Entry[]> old = std::move(entries_);
    entries_ = std::make_unique<Entry[]>(newCapacity);
    mask_ = newCapacity - 1;
    shift_ = 64;
    for (std::size_t c = newCapacity; c > 1; c >>= 1) --shift_;
    for (std::size_t k = 0; k < oldCapacity; ++k) {
      if (old[k].item == nullptr) continue;
      std::size_t i = Home(old[k].hash);
      while (entries_[i].item != nullptr) i = (i + 1) & mask_;
      entries_[i] = old[k];
    }
  }

  std::unique_ptr<Entry[]> entries_;
  std::size_t mask_ = 0;
  unsigned shift_ = 64;
  std::size_t count_ = 0;
};
