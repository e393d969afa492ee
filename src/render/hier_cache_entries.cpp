#include "render/hier_cache_entries.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <typeinfo>
#include <utility>

#include "geometry/hier_file.h"  // kMaxHierarchyDepth

namespace zavo {

void CacheEntries::SetBound(std::size_t e, std::unique_ptr<BoundingObject> bound) {
  const BoundingObject& object = *bound;
  entries[e].box = object.GetBox();
  if (typeid(object) == typeid(BoundingBox)) {
    if (e < volumes.size()) volumes[e].reset();
  } else {
    if (volumes.size() <= e) volumes.resize(entries.size());
    volumes[e] = std::move(bound);
  }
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
  TreeMaker(CacheEntries& read, const SeqGraphicObject& objects) : read_(read), objects_(objects) {}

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
    for (const CacheEntry& entry : read_.entries) {
      if (!entry.interior) matched += entry.count;
    }
    return matched == objects_.Count();
  }

  // Each index filled once, every node reached from the root once, not too
  // deep, and every bound holding what lies below it.
  bool CheckTree() {
    const auto n = static_cast<std::size_t>(read_.n);
    at_.assign(n, kNoEntry);
    for (std::size_t e = 0; e < read_.entries.size(); ++e) {
      std::uint32_t& slot = at_[static_cast<std::size_t>(read_.entries[e].index)];
      if (slot != kNoEntry) return false;
      slot = static_cast<std::uint32_t>(e);
    }
    std::vector<char> reached(n, 0);
    std::vector<std::pair<int, int>> pending{{read_.root, 1}};  // index, depth
    visited_.reserve(n);
    while (!pending.empty()) {
      const auto [index, depth] = pending.back();
      pending.pop_back();
      if (reached[static_cast<std::size_t>(index)] || depth > kMaxHierarchyDepth) return false;
      reached[static_cast<std::size_t>(index)] = 1;
      visited_.push_back(index);
      const std::size_t e = at_[static_cast<std::size_t>(index)];
      const CacheEntry& entry = read_.entries[e];
      if (entry.interior) {
        for (std::uint32_t item : Items(entry)) {
          if (!BoxInside(EntryOf(static_cast<int>(item)).box, entry.box)) return false;
          pending.emplace_back(static_cast<int>(item), depth + 1);
        }
        continue;
      }
      // A leaf's elements are looked up once, for the check and then for the
      // widening, which no later check sees (the leaf's parent was checked
      // before it).
      leaf_.clear();
      for (std::uint32_t item : Items(entry)) {
        const BoundingObject* volume = BoundContMan::Volume(objects_[item]);
        if (volume == nullptr) return false;
        leaf_.push_back({volume, volume->GetBox()});
        if (!BoxInside(leaf_.back().box, entry.box)) return false;
      }
      for (const Below& below : leaf_) WidenBy(e, below.box, below.volume);
    }
    return visited_.size() == n - 1;
  }

  // The written bounds lost digits: each bound that no longer holds all that
  // lies below it is widened to hold it, children before their parents, so
  // that the searches may rely on the bounds. The widening stays below the
  // rounding of the written digits: the tree saves as the same text. The
  // leaves were widened as they were checked.
  void Widen() {
    for (auto it = visited_.rbegin(); it != visited_.rend(); ++it) {
      const std::size_t e = at_[static_cast<std::size_t>(*it)];
      if (!read_.entries[e].interior) continue;
      for (std::uint32_t item : Items(read_.entries[e])) {
        const std::size_t child = at_[item];
        WidenBy(e, read_.entries[child].box, read_.Volume(child));
      }
    }
  }

  // Widens the bound of entries[e] to hold a box below it: a child's bound
  // (its volume, or null for a plain box) or an element's volume.
  void WidenBy(std::size_t e, const GEO_Box& inner, const BoundingObject* innerVolume) {
    CacheEntry& entry = read_.entries[e];
    if (BoxWithin(inner, entry.box)) return;
    BoundingObject* volume = read_.Volume(e);
    if (volume == nullptr) {
      // What UnionBox makes of a plain box, without a new volume.
      GEO_Box both;
      GEO_Box::Union(entry.box, both, inner);
      entry.box = both;
      return;
    }
    // The volume's own union; a plain box is a box volume for it.
    const BoundingBox plain(inner);
    read_.SetBound(e, volume->UnionBox(innerVolume != nullptr ? *innerVolume : plain));
  }

  std::span<const std::uint32_t> Items(const CacheEntry& entry) const {
    return {read_.items.data() + entry.first, entry.count};
  }

  CacheEntry& EntryOf(int index) { return read_.entries[at_[static_cast<std::size_t>(index)]]; }

  GlobalHierarchyPtr MakeTree() {
    // Every node is made, with its bound and its arrays, before any is
    // linked: until then a failure frees each alone. The tree check made
    // every node but the root the child of exactly one node.
    const auto n = static_cast<std::size_t>(read_.n);
    std::vector<GlobalHierNode*> nodes(n, nullptr);  // index 0: none
    struct Unmade {
      std::vector<GlobalHierNode*>& nodes;
      bool made = false;
      ~Unmade() {
        if (made) return;
        for (GlobalHierNode* node : nodes) {
          if (node == nullptr) continue;
          delete node->box;
          delete node;  // no child linked yet
        }
      }
    } unmade{nodes};
    for (std::size_t i = 1; i < n; ++i) {
      const std::size_t e = at_[i];
      const CacheEntry& entry = read_.entries[e];
      nodes[i] = new GlobalHierNode;
      nodes[i]->box = read_.Volume(e) != nullptr ? read_.volumes[e].release() : new BoundingBox(entry.box);
      if (entry.interior) {
        nodes[i]->children.SetSize(entry.count);
      } else {
        nodes[i]->elements.SetSize(entry.count);
      }
    }
    for (std::size_t i = 1; i < n; ++i) {
      const CacheEntry& entry = read_.entries[at_[i]];
      GlobalHierNode* node = nodes[i];
      node->next = nodes[static_cast<std::size_t>(entry.link)];
      const auto items = Items(entry);
      for (std::uint32_t c = 0; c < entry.count; ++c) {
        if (entry.interior) {
          node->children[c] = nodes[items[c]];
        } else {
          node->elements[c] = objects_[items[c]];
        }
      }
    }
    unmade.made = true;
    return GlobalHierarchyPtr(nodes[static_cast<std::size_t>(read_.root)]);
  }

  static constexpr std::uint32_t kNoEntry = UINT32_MAX;
  struct Below {
    const BoundingObject* volume;
    GEO_Box box;
  };

  CacheEntries& read_;
  const SeqGraphicObject& objects_;
  std::vector<std::uint32_t> at_;  // entry of each index
  std::vector<int> visited_;       // the indices reached from the root, in pre-order
  std::vector<Below> leaf_;        // the elements of the leaf being checked
};

}  // namespace

GlobalHierarchyPtr TreeOfEntries(CacheEntries& read, const SeqGraphicObject& objects) {
  return TreeMaker(read, objects).Make();
}

}  // namespace zavo
