#pragma once

// A mesh's face hierarchy in the wide form the ray queries walk: the tree's
// leaves, four children a node, each child's box in floats rounded outward
// around the boxes of its faces grown for rays, tested four at once; the
// faces of the leaves in one array, a triangle with its three vertex numbers
// so that its test reads the vertices straight. The tree stays as it is.
//
// The queries give the answers of the tree's own walks. Those report a face's
// hit from the leaf that holds it; a hit lies in the face's box grown for
// rays, and that box within the box of every node above the face (checked when
// the form is made), so the walks reach every hit. The nearest hit of each walk
// is then the nearest of all: the one this form finds when no other face has a
// hit at the very same distance. The wide walk passes over a child only where
// the ray surely meets nothing of its box before the nearest hit so far (or the
// limit), or leaves it before tmin (no hit lies there); each face test is the
// face's own, bit for bit. Where an answer may
// differ (a tie at the nearest distance, a hit too near the edge of its face's
// box for the tree's box tests to be sure of it, a ray the float tests do not
// suit) the caller is told so and asks the tree.

#include <cstdint>

#include "foundation/hier_node.h"
#include "foundation/raw_vector.h"
#include "foundation/seq.h"
#include "geometry/box.h"
#include "geometry/face3.h"
#include "geometry/point3d.h"
#include "geometry/ray.h"
#include "geometry/wide_node.h"

namespace zavo {

class FaceWideTree {
public:
  // A face of the leaves: a triangle of one contour with its three contour
  // entries (signed, 1-based), or v[0] = 0 for a face of another shape,
  // which is tested by its own Intersect.
  struct Face {
    std::int32_t v[3];
    std::int32_t face;
  };

  // What a query found: nothing, a hit, or an answer that may not be the
  // tree's (the caller then asks the tree).
  enum class Answer { kNone, kHit, kUndecided };

  // The walks keep this many nodes on their stacks at most: a deeper tree
  // gets no wide form.
  static constexpr int kMaxDepth = 64;

  // The wide form of the tree below root over these faces and vertices,
  // their boxes taken on up to `threads` threads; none (Usable false) for a
  // null root, a tree too deep, a box not finite within floats, or a node
  // whose box does not hold what is below it. Its nodes have `width`
  // children: 4, or 8 where Avx2Available() (4 elsewhere); 0: the width that
  // suits this processor.
  FaceWideTree(const HierNode<int, GEO_Box>* root, const Seq<Face3>& faces, const Seq<Point3D>& vertices,
               int threads, int width = 0);

  bool Fits(const HierNode<int, GEO_Box>* root) const { return root == root_; }
  bool Usable() const { return usable_; }
  std::size_t NodeCount() const { return nodeCount_; }
  // The number of children of its nodes (0: none).
  int Width() const { return !nodes8_.empty() ? 8 : !nodes_.empty() ? 4 : 0; }

  // The nearest face hit beyond tmin, as every walk of the tree has it (see
  // above): kHit with its distance and face number, kNone, or kUndecided.
  // boxTolerance: whether the walk to be matched takes the node boxes by
  // GEO_Box::HitByRay (with its tolerance) rather than grown for rays.
  Answer Nearest(const Ray& ray, double tmin, bool boxTolerance, const Seq<Face3>& faces,
                 const Seq<Point3D>& vertices, double& t, int& face) const;
  // Whether some face is hit beyond tmin and nearer than limit: kHit, kNone,
  // or kUndecided.
  Answer AnyBefore(const Ray& ray, double tmin, double limit, const Seq<Face3>& faces,
                   const Seq<Point3D>& vertices) const;
  // Whether the float walks suit the ray: a direction on every axis, all six
  // numbers finite. The queries answer kUndecided for a ray they do not suit.
  static bool Suits(const Ray& ray);

private:
  // Makes the nodes; false where there is to be no wide form.
  template <int W>
  bool Make(RawVector<WideNodeOf<W>>& nodes, const Seq<Face3>& faces, const Seq<Point3D>& vertices, int threads);
  template <int K1, int K2, int K3, bool kNearest>
  Answer Walk(const Ray& ray, const WideRay& wide, double tmin, double& limit, const Seq<Face3>& faces,
              const Seq<Point3D>& vertices, int& face) const;
  // Whether the ray, found to hit the face at t, meets it there for the
  // tree's walks beyond doubt: the point lies on the face's box within a
  // margin far below the growth of the boxes the walks test.
  bool Sure(const Ray& ray, double t, int face, bool boxTolerance, const Seq<Face3>& faces,
            const Seq<Point3D>& vertices) const;

  const HierNode<int, GEO_Box>* root_ = nullptr;
  bool usable_ = false;
  double bound_ = 1.0;  // no box reaches beyond it on any axis
  RawVector<WideNode> nodes_;   // nodes of four children, or
  RawVector<WideNode8> nodes8_;  // of eight
  RawVector<Face> faces_;  // the faces of the leaves, a run each
  std::size_t nodeCount_ = 0;
};

}  // namespace zavo
