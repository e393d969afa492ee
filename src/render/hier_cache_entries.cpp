#include "render/hier_cache_entries.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <span>
#include <typeinfo>
#include <utility>

#include "geometry/hier_file.h"  // kMaxHierarchyDepth

namespace zavo {

void CacheEntries::SetBound(CacheEntry& entry, std::unique_ptr<BoundingObject> bound) {
  entry.box = bound->GetBox();
  if (typeid(*bound) == typeid(BoundingBox)) {
    entry.volume.reset();
  } else {
    entry.volume = std::move(bound);
  }
}

CacheNameTable::CacheNameTable(const SeqGraphicObject& objects) : nextOfName_(objects.Count(), kNone) {
  std::size_t capacity = 16;
  while (capacity < 2 * static_cast<std::size_t>(objects.Count())) capacity *= 2;
  slots_.resize(capacity);
  mask_ = capacity - 1;
  std::vector<std::uint32_t> last(capacity, kNone);  // the last element of each slot's name
  for (std::uint32_t i = 0; i < objects.Count(); ++i) {
    const char* name = BoundContMan::Name(objects[i]);
    if (name == nullptr) continue;
    const std::string_view text(name);
    const std::size_t at = Find(text);
    Slot& slot = slots_[at];
    if (slot.name == nullptr) {
      slot.name = name;
      slot.length = text.size();
      slot.next = i;
    } else {
      nextOfName_[last[at]] = i;
    }
    last[at] = i;
  }
}

bool CacheNameTable::Take(std::string_view text, std::uint32_t& element) {
  Slot& slot = slots_[Find(text)];
  if (slot.name == nullptr || slot.next == kNone) return false;
  element = slot.next;
  slot.next = nextOfName_[element];
  return true;
}

std::size_t CacheNameTable::Find(std::string_view text) const {
  std::size_t at = std::hash<std::string_view>()(text) & mask_;
  while (slots_[at].name != nullptr &&
         !(slots_[at].length == text.size() && std::memcmp(slots_[at].name, text.data(), text.size()) == 0)) {
    at = (at + 1) & mask_;
  }
  return at;
}

namespace {

// Whether a coordinate lies on the inner side of a bound's coordinate, the
// bound being allowed the rounding of its six written digits.
bool NotBelow(double inner, double bound) {
  return inner >= bound || std::fabs(inner - bound) <= 1e-5 * std::max(std::fabs(inner), std::fabs(bound));
}

bool BoxInside(const GEO_Box& inner, const GEO_Box& outer) {
  return NotBelow(inner.xmin, outer.xmin) && NotBelow(-inner.xmax, -outer.xmax) &&
         NotBelow(inner.ymin, outer.ymin) && NotBelow(-inner.ymax, -outer.ymax) &&
         NotBelow(inner.zmin, outer.zmin) && NotBelow(-inner.zmax, -outer.zmax);
}

bool BoxWithin(const GEO_Box& inner, const GEO_Box& outer) {
  return inner.xmin >= outer.xmin && inner.xmax <= outer.xmax && inner.ymin >= outer.ymin &&
         inner.ymax <= outer.ymax && inner.zmin >= outer.zmin && inner.zmax <= outer.zmax;
}

class TreeMaker {
public:
  TreeMaker(CacheEntries& read, const SeqGraphicObject& objects)
      : entries_(read.entries), items_(read.items), n_(read.n), root_(read.root), objects_(objects) {}

  GlobalHierarchyPtr Make() {
    if (!EveryElementMatched() || !CheckTree()) return nullptr;
    Widen();
    return MakeTree();
  }

private:
  // The leaves' items are elements matched once each: as many as there are
  // elements means every one.
  bool EveryElementMatched() const {
    std::size_t matched = 0;
    for (const CacheEntry& entry : entries_) {
      if (!entry.interior) matched += entry.count;
    }
    return matched == objects_.Count();
  }

  // Each index filled once, every node reached from the root once, not too
  // deep, and every bound holding what lies below it.
  bool CheckTree() {
    at_.assign(static_cast<std::size_t>(n_), -1);
    for (std::size_t e = 0; e < entries_.size(); ++e) {
      int& slot = at_[static_cast<std::size_t>(entries_[e].index)];
      if (slot != -1) return false;
      slot = static_cast<int>(e);
    }
    std::vector<char> reached(static_cast<std::size_t>(n_), 0);
    std::vector<std::pair<int, int>> pending{{root_, 1}};  // index, depth
    int count = 0;
    while (!pending.empty()) {
      const auto [index, depth] = pending.back();
      pending.pop_back();
      if (reached[static_cast<std::size_t>(index)] || depth > kMaxHierarchyDepth) return false;
      reached[static_cast<std::size_t>(index)] = 1;
      visited_.push_back(index);
      ++count;
      const CacheEntry& entry = EntryOf(index);
      for (std::uint32_t item : Items(entry)) {
        if (entry.interior) {
          if (!BoxInside(EntryOf(static_cast<int>(item)).box, entry.box)) return false;
          pending.emplace_back(static_cast<int>(item), depth + 1);
        } else {
          const BoundingObject* volume = BoundContMan::Volume(objects_[item]);
          if (volume == nullptr || !BoxInside(volume->GetBox(), entry.box)) return false;
        }
      }
    }
    return count == n_ - 1;
  }

  // The written bounds lost digits: each bound that no longer holds all that
  // lies below it is widened to hold it, children before their parents, so
  // that the searches may rely on the bounds. The widening stays below the
  // rounding of the written digits: the tree saves as the same text.
  void Widen() {
    for (auto it = visited_.rbegin(); it != visited_.rend(); ++it) {
      CacheEntry& entry = entries_[static_cast<std::size_t>(at_[static_cast<std::size_t>(*it)])];
      for (std::uint32_t item : Items(entry)) {
        const CacheEntry* child = entry.interior ? &EntryOf(static_cast<int>(item)) : nullptr;
        const GEO_Box inner = child != nullptr ? child->box : BoundContMan::Volume(objects_[item])->GetBox();
        if (BoxWithin(inner, entry.box)) continue;
        if (entry.volume == nullptr) {
          // What UnionBox makes of a plain box, without a new volume.
          GEO_Box both;
          GEO_Box::Union(entry.box, both, inner);
          entry.box = both;
        } else {
          // The volume's own union with the child's bound (a plain box is a
          // box volume) or the element's volume.
          const BoundingBox plain(child != nullptr ? child->box : GEO_Box{});
          const BoundingObject* other = &plain;
          if (child == nullptr) {
            other = BoundContMan::Volume(objects_[item]);
          } else if (child->volume != nullptr) {
            other = child->volume.get();
          }
          CacheEntries::SetBound(entry, entry.volume->UnionBox(*other));
        }
      }
    }
  }

  std::span<const std::uint32_t> Items(const CacheEntry& entry) const {
    return {items_.data() + entry.first, entry.count};
  }

  CacheEntry& EntryOf(int index) { return entries_[static_cast<std::size_t>(at_[static_cast<std::size_t>(index)])]; }

  GlobalHierarchyPtr MakeTree() {
    // Each node has an owner of its own until its parent takes it over; the
    // tree check made every node but the root the child of exactly one node.
    std::vector<GlobalHierarchyPtr> owned(static_cast<std::size_t>(n_));
    std::vector<GlobalHierNode*> nodes(static_cast<std::size_t>(n_), nullptr);  // index 0: none
    for (int i = 1; i < n_; ++i) {
      CacheEntry& entry = EntryOf(i);
      GlobalHierNode* node = new GlobalHierNode;
      owned[static_cast<std::size_t>(i)].reset(node);
      nodes[static_cast<std::size_t>(i)] = node;
      node->box = entry.volume != nullptr ? entry.volume.release() : new BoundingBox(entry.box);
    }
    for (int i = 1; i < n_; ++i) {
      const CacheEntry& entry = EntryOf(i);
      GlobalHierNode* node = nodes[static_cast<std::size_t>(i)];
      node->next = nodes[static_cast<std::size_t>(entry.link)];
      const auto items = Items(entry);
      const auto count = static_cast<std::uint32_t>(items.size());
      if (entry.interior) {
        node->children.SetSize(count);
        for (std::uint32_t c = 0; c < count; ++c) node->children[c] = owned[items[c]].release();
      } else {
        node->elements.SetSize(count);
        for (std::uint32_t c = 0; c < count; ++c) node->elements[c] = objects_[items[c]];
      }
    }
    return std::move(owned[static_cast<std::size_t>(root_)]);
  }

  std::vector<CacheEntry>& entries_;
  const std::vector<std::uint32_t>& items_;
  const int n_;
  const int root_;
  const SeqGraphicObject& objects_;
  std::vector<int> at_;       // entry of each index
  std::vector<int> visited_;  // the indices reached from the root, in pre-order
};

}  // namespace

GlobalHierarchyPtr TreeOfEntries(CacheEntries& read, const SeqGraphicObject& objects) {
  return TreeMaker(read, objects).Make();
}

}  // namespace zavo
