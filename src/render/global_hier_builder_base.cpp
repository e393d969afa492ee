/*
 * Holds the work the global hierarchy builders share. Volume refs of the elements, or of a level's
 * nodes, are filled in blocks of kRefBlock, spread over the build's threads once there are enough
 * of them. Progress texts are built from the builder's name, level and percentage. Finished bounds
 * and child nodes are moved into new nodes, and the returned owner frees them.
 */
#include "render/global_hier_builder_base.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <istream>
#include <ostream>

#include "foundation/number_text.h"
#include "foundation/parallel_for.h"
#include "foundation/runtime_error_box.h"
#include "render/global_hier_file.h"

namespace zavo {

void GlobalHierBuilderBase::Save(std::ostream& os, const Node* root) const { SaveGlobalHierarchy(os, root, threads_); }

GlobalHierarchyPtr GlobalHierBuilderBase::Load(std::istream& in) const {
  // Static, so the empty list used when no reader list was set outlives the call.
  static const List<BoundingObjectModule> none;
  return LoadGlobalHierarchy(in, *objects_, modules_ != nullptr ? *modules_ : none);
}

namespace {

// Members taken on one thread a block; fewer than this many members are
// taken on the calling thread alone.
constexpr std::size_t kRefBlock = 16384;
constexpr std::size_t kLeastRefsShared = 2048;

}  // namespace

// For example, 2047 members get 1 thread and 2048 get threads_.
int GlobalHierBuilderBase::RefThreads(std::size_t count) const {
  return count >= kLeastRefsShared ? threads_ : 1;
}

void GlobalHierBuilderBase::TakeElements() {
  const std::uint32_t n = objects_->Count();
  refs_.clear();
  refs_.resize(n);
  // Each block notes whether it met an element without a volume; the box
  // shows once they all ended.
  std::vector<std::uint8_t> unbound((n + kRefBlock - 1) / kRefBlock, 0);
  // With 40000 elements there are three blocks, [0,16384), [16384,32768) and [32768,40000), shared
  // over threads_; 1000 elements run on one thread.
  ParallelFor(unbound.size(), RefThreads(n), [&](std::size_t block) {
    const std::uint32_t end = static_cast<std::uint32_t>(std::min<std::size_t>(n, (block + 1) * kRefBlock));
    for (auto i = static_cast<std::uint32_t>(block * kRefBlock); i < end; ++i) {
      const BoundingObject* volume = BoundContMan::Volume((*objects_)[i]);
      if (volume == nullptr) {
        unbound[block] = 1;
        // This ends only this block: the others go on, and the rest of this block's refs stay
        // unwritten.
        return;
      }
      refs_[i] = BoundRef::Of(*volume);
    }
  });
  // Checked only after ParallelFor returns, on the calling thread, with one box for each block
  // that met an unbound element.
  for (const std::uint8_t u : unbound) {
    if (u != 0) RuntimeErrorBox("GlobalHierBuilder: element without a bound");
  }
}

void GlobalHierBuilderBase::AppendLevelText(std::string& text, std::int32_t level, double part,
                                            double whole) const {
  char digits[24];
  // Appends the decimal text of value through a stack buffer, with no temporary string.
  const auto number = [&](long long value) {
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  };
  text += Name();
  text += ": level ";
  number(level);
  text += " - ";
  // A part of 1 in a whole of 3 gives 33.33, written as 33.
  number(SaturateToInt(part * 100.0 / whole));
  text += '%';
}

std::string GlobalHierBuilderBase::LevelText(std::int32_t level, double part, double whole) const {
  std::string text;
  AppendLevelText(text, level, part, whole);
  return text;
}

void GlobalHierBuilderBase::ReportLevel(std::int32_t level, double part, double whole, long seed) {
  // Once a seed: not made when nobody sees it.
  if (!Interface()->ShowsStatus()) return;
  // report_ keeps its capacity between calls, so repeated reports reuse one buffer.
  report_.clear();
  AppendLevelText(report_, level, part, whole);
  // A negative seed, such as the default -1, adds no bracket.
  if (seed >= 0) {
    report_ += "  [";
    char digits[24];
    report_.append(digits, std::to_chars(digits, digits + sizeof digits, seed).ptr);
    report_ += ']';
  }
  Interface()->Status(report_.c_str());
}

GlobalHierarchyPtr GlobalHierBuilderBase::NewLeaf(const std::vector<std::uint32_t>& members,
                                                  BoundUnion& bound) const {
  GlobalHierarchyPtr node(new GlobalHierNode);
  // Take spends the bound, and release hands the volume to the node, which the returned owner
  // frees with it.
  node->box = bound.Take().release();
  node->elements.SetSize(static_cast<std::uint32_t>(members.size()));
  for (std::size_t i = 0; i < members.size(); ++i) node->elements[static_cast<std::uint32_t>(i)] = (*objects_)[members[i]];
  return node;
}

GlobalHierarchyPtr GlobalHierBuilderBase::NewParent(Level& level, const std::vector<std::uint32_t>& slots,
                                                    BoundUnion& bound) {
  GlobalHierarchyPtr node(new GlobalHierNode);
  node->box = bound.Take().release();
  node->children.SetSize(static_cast<std::uint32_t>(slots.size()));
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // release leaves the level's slot null, and the parent now owns that child.
    node->children[static_cast<std::uint32_t>(i)] = level[slots[i]].release();
  }
  return node;
}

void GlobalHierBuilderBase::LinkLevel(Level& level) {
  for (std::size_t i = 0; i < level.size(); ++i) {
    level[i]->next = i + 1 < level.size() ? level[i + 1].get() : nullptr;
  }
}

GlobalHierBuilderBase::Refs GlobalHierBuilderBase::BoundsOf(const Level& level) const {
  const std::size_t n = level.size();
  Refs refs(n);
  // The level is only read, so the blocks write disjoint ranges of refs and need no locking.
  ParallelFor((n + kRefBlock - 1) / kRefBlock, RefThreads(n), [&](std::size_t block) {
    const std::size_t end = std::min(n, (block + 1) * kRefBlock);
    for (std::size_t i = block * kRefBlock; i < end; ++i) refs[i] = BoundRef::Of(*level[i]->box);
  });
  return refs;
}

// The decimal text of the position: 12 gives "12".
std::string NodeIdentity(std::size_t position) { return std::to_string(position); }

}  // namespace zavo
