#include "render/hier_cache_entries.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <typeinfo>
#include <utility>

#include "foundation/parallel_for.h"
#include "foundation/walk_marks.h"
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
  // deep, and every bound holding what lies below it. The leaves' bounds are
  // widened as they are checked, the others' by Widen after the check. A
  // large tree is checked on the loading threads: its top breadth first
  // here, then each subtree below on a thread, whose marks of the nodes
  // reached are then exchanged atomically, so that whichever thread reaches
  // a node second finds it marked (what is found wrong does not depend on
  // the order of the walk). There the leaves are widened by Widen too, once
  // the check has found a tree: until then a node of two subtrees could be
  // read on one thread while another widens it.
  bool CheckTree() {
    const auto n = static_cast<std::size_t>(read_.n);
    at_.assign(n, kNoEntry);
    for (std::size_t e = 0; e < read_.entries.size(); ++e) {
      std::uint32_t& slot = at_[static_cast<std::size_t>(read_.entries[e].index)];
      if (slot != kNoEntry) return false;
      slot = static_cast<std::uint32_t>(e);
    }
    std::vector<char> reached(n, 0);
    const int threads = n < kEntriesForThreads ? 1 : LoadingThreads();
    std::vector<Met> pending{{read_.root, 1}};
    top_.reserve(threads > 1 ? kTopMost : n);
    if (threads <= 1) return Walk<false>(pending, reached.data(), top_) && top_.size() == n - 1;
    // The top: breadth first, until there are subtrees enough for the threads.
    const bool fine = WalkTopThenSubtrees(
        pending, 16 * static_cast<std::size_t>(threads), threads,
        [&](Met met, const auto& push) { return Visit<false>(met, reached.data(), top_, push); },
        [this] { return top_.size() < kTopMost; }, [this](std::size_t count) { subtrees_.resize(count); },
        [&](std::size_t k, Met met) {
          std::vector<Met> stack{met};
          return Walk<true>(stack, reached.data(), subtrees_[k]);
        });
    if (!fine) return false;
    std::size_t visited = top_.size();
    for (const std::vector<int>& subtree : subtrees_) visited += subtree.size();
    return visited == n - 1;
  }

  using Met = std::pair<int, int>;  // an index and its depth

  // The subtrees of the indices on the stack, depth first, each index
  // reached added to visited; shared: other threads walk beside this one.
  template <bool kShared>
  bool Walk(std::vector<Met>& stack, char* reached, std::vector<int>& visited) {
    return WalkDepthFirst(stack, [&](Met met, const auto& push) {
      return Visit<kShared>(met, reached, visited, push);
    });
  }

  // One index reached: its children handed on, a leaf's elements looked up
  // once, for the check and (on one thread) the widening, which no later
  // check sees (the leaf's parent was checked before it).
  template <bool kShared, class Push>
  bool Visit(Met met, char* reached, std::vector<int>& visited, const Push& push) {
    const auto [index, depth] = met;
    if (depth > kMaxHierarchyDepth || SetWalkMark<kShared>(reached[static_cast<std::size_t>(index)])) return false;
    visited.push_back(index);
    const std::size_t e = at_[static_cast<std::size_t>(index)];
    const CacheEntry& entry = read_.entries[e];
    if (entry.interior) {
      for (std::uint32_t item : Items(entry)) {
        if (!BoxInside(EntryOf(static_cast<int>(item)).box, entry.box)) return false;
        push(Met{static_cast<int>(item), depth + 1});
      }
      return true;
    }
    thread_local std::vector<Below> leaf;
    leaf.clear();
    for (std::uint32_t item : Items(entry)) {
      const BoundingObject* volume = BoundContMan::Volume(objects_[item]);
      if (volume == nullptr) return false;
      leaf.push_back({volume, volume->GetBox()});
      if (!BoxInside(leaf.back().box, entry.box)) return false;
    }
    if (!kShared) {
      for (const Below& below : leaf) WidenBy(e, below.box, below.volume);
    }
    return true;
  }

  // The written bounds lost digits: each bound that no longer holds all that
  // lies below it is widened to hold it, children before their parents, so
  // that the searches may rely on the bounds. The widening stays below the
  // rounding of the written digits: the tree saves as the same text. Each
  // subtree is widened on a thread (its leaves too), then the top.
  void Widen() {
    ParallelFor(subtrees_.size(), LoadingThreads(), [this](std::size_t k) {
      const std::vector<int>& subtree = subtrees_[k];
      for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) WidenEntry(at_[static_cast<std::size_t>(*it)], true);
    });
    for (auto it = top_.rbegin(); it != top_.rend(); ++it) WidenEntry(at_[static_cast<std::size_t>(*it)], false);
  }

  // Widens entries[e] by its children, or by its elements (a leaf of a
  // subtree, not widened as it was checked).
  void WidenEntry(std::size_t e, bool leaves) {
    if (!read_.entries[e].interior) {
      if (!leaves) return;
      for (std::uint32_t item : Items(read_.entries[e])) {
        const BoundingObject* volume = BoundContMan::Volume(objects_[item]);
        WidenBy(e, volume->GetBox(), volume);
      }
      return;
    }
    for (std::uint32_t item : Items(read_.entries[e])) {
      const std::size_t child = at_[item];
      WidenBy(e, read_.entries[child].box, read_.Volume(child));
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
  // A tree of this many entries is checked on the loading threads; its top
  // has at most this many.
  static constexpr std::size_t kEntriesForThreads = 16384;
  static constexpr std::size_t kTopMost = 4096;

  std::vector<std::uint32_t> at_;           // entry of each index
  std::vector<int> top_;                    // the indices reached on this thread, parents first
  std::vector<std::vector<int>> subtrees_;  // those of each subtree below, in pre-order
};

}  // namespace

GlobalHierarchyPtr TreeOfEntries(CacheEntries& read, const SeqGraphicObject& objects) {
  return TreeMaker(read, objects).Make();
}

}  // namespace zavo
