#pragma once

// A mesh's face hierarchy laid out for ray queries: the nodes in one array
// (breadth first, the children of a node next to each other), each with its
// box, the box grown for rays and their scales computed once. The tree stays
// as it is; leaves are read through their tree node.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "foundation/hier_node.h"
#include "foundation/raw_vector.h"
#include "geometry/box.h"
#include "geometry/face_wide_tree.h"

namespace zavo {

struct FaceLayoutNode {
  GEO_Box box;              // the node's box
  GEO_Box grown;            // GrownForRays(box)
  double scale = 1.0;       // BoxScale(box)
  double grownScale = 1.0;  // the scale GrownForRays gives with grown
  // The children, in order: nodes [firstChild, childEnd).
  std::uint32_t firstChild = 0;
  std::uint32_t childEnd = 0;
  bool leaf = false;  // the tree node has no children
  const HierNode<int, GEO_Box>* node = nullptr;
};

class FaceLayout {
public:
  // Lays out the tree below root (nothing for a null root); the nodes' boxes
  // are worked out on up to `threads` threads.
  explicit FaceLayout(const HierNode<int, GEO_Box>* root, int threads = 1);
  // Whether this is the layout of the tree below root.
  bool Fits(const HierNode<int, GEO_Box>* root) const { return root == root_; }
  bool Empty() const { return nodes_.empty(); }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(nodes_.size()); }
  const FaceLayoutNode& Node(std::uint32_t i) const { return nodes_[i]; }

private:
  const HierNode<int, GEO_Box>* root_ = nullptr;
  // First written by the threads that lay the nodes out.
  RawVector<FaceLayoutNode> nodes_;
};

// The layouts of a mesh's current tree: the wide form of its ray queries,
// made when the tree is made or loaded (Make); the layout of the tree's own
// walks, made by the first query that needs it (queries may run on several
// threads at once, and wait for it then); both dropped with the tree.
class FaceLayoutCache {
public:
  FaceLayoutCache() = default;
  FaceLayoutCache(const FaceLayoutCache&) = delete;
  FaceLayoutCache& operator=(const FaceLayoutCache&) = delete;

  // The layout of the tree below root, made when there is none for it.
  const FaceLayout& For(const HierNode<int, GEO_Box>* root) const;
  // The wide form of the tree below root, or null when none was made for it
  // or it has none.
  const FaceWideTree* Wide(const HierNode<int, GEO_Box>* root) const {
    return wide_ != nullptr && wide_->Fits(root) && wide_->Usable() ? wide_.get() : nullptr;
  }
  // Makes the wide form of the tree below root over the mesh's faces and
  // vertices now, on up to `threads` threads (not while a query runs).
  void Make(const HierNode<int, GEO_Box>* root, const Seq<Face3>& faces, const Seq<Point3D>& vertices, int threads);
  // Drops both (not while a query runs).
  void Clear();

private:
  mutable std::mutex mutex_;
  mutable std::unique_ptr<FaceLayout> layout_;
  mutable std::atomic<const FaceLayout*> ready_{nullptr};
  std::unique_ptr<FaceWideTree> wide_;
};

}  // namespace zavo
