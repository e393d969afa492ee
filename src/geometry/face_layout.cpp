/*
 * Flattens a mesh's face hierarchy into a breadth-first node array, where each node knows its
 * child range and has its boxes and scales computed once. FaceLayoutCache serves that layout to
 * queries. For builds it on first need for a root, using a lock-free check of an atomic pointer
 * and then a locked rebuild. Make drops everything and then builds the wide tree.
 */
#include "geometry/face_layout.h"

#include <algorithm>
#include <vector>

#include "foundation/parallel_for.h"
#include "geometry/ray_slabs.h"

namespace zavo {

FaceLayout::FaceLayout(const HierNode<int, GEO_Box>* root, int threads) : root_(root) {
  if (root == nullptr) return;
  // Breadth first: the children of order[k] are order[first[k] .. first[k + 1]).
  std::vector<const HierNode<int, GEO_Box>*> order{root};
  std::vector<std::uint32_t> first;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const HierNode<int, GEO_Box>* node = order[k];
    first.push_back(static_cast<std::uint32_t>(order.size()));
    for (std::uint32_t i = 0; i < node->children.Count(); ++i) {
      if (node->children[i] != nullptr) order.push_back(node->children[i]);
    }
  }
  // A closing entry so that first[k + 1] exists for the last node. For example, a root with two
  // leaf children gives order root, c1, c2 and first 1, 3, 3, 3. The root's children are then [1,
  // 3) and each leaf's range [3, 3) is empty.
  first.push_back(static_cast<std::uint32_t>(order.size()));
  nodes_.resize(order.size());
  constexpr std::size_t kBlock = 8192;  // a small tree stays on one thread
  ParallelFor((order.size() + kBlock - 1) / kBlock, threads, [&](std::size_t block) {
    const std::size_t end = std::min(order.size(), (block + 1) * kBlock);
    for (std::size_t k = block * kBlock; k < end; ++k) {
      const HierNode<int, GEO_Box>* node = order[k];
      FaceLayoutNode& laid = nodes_[k];
      laid.node = node;
      laid.box = node->box;
      laid.grown = GrownForRays(node->box, laid.grownScale);
      laid.scale = BoxScale(node->box);
      laid.leaf = node->children.Count() == 0;
      laid.firstChild = first[k];
      laid.childEnd = first[k + 1];
    }
  });
}

const FaceLayout& FaceLayoutCache::For(const HierNode<int, GEO_Box>* root) const {
  const FaceLayout* ready = ready_.load(std::memory_order_acquire);
  // The acquire load pairs with the release store below, so a caller that sees the pointer also
  // sees the nodes the constructor wrote.
  if (ready != nullptr && ready->Fits(root)) return *ready;
  const std::lock_guard<std::mutex> lock(mutex_);
  if (layout_ == nullptr || !layout_->Fits(root)) {
    // Cleared before the old layout is destroyed, so the lock-free path stops returning it.
    ready_.store(nullptr, std::memory_order_release);
    layout_ = std::make_unique<FaceLayout>(root);
  }
  ready_.store(layout_.get(), std::memory_order_release);
  return *layout_;
}

void FaceLayoutCache::Make(const HierNode<int, GEO_Box>* root, const Seq<Face3>& faces, const Seq<Point3D>& vertices,
                           int threads) {
  Clear();
  wide_ = std::make_unique<FaceWideTree>(root, faces, vertices, threads);
}

void FaceLayoutCache::Clear() {
  const std::lock_guard<std::mutex> lock(mutex_);
  ready_.store(nullptr, std::memory_order_release);
  layout_.reset();
  wide_.reset();
}

}  // namespace zavo
