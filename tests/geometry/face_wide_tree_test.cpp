// The wide form of a mesh's face hierarchy answers the ray queries of the
// renderer (the nearest hit of each search algorithm, a hit before a limit)
// exactly as the tree's own walks do: the same face at the same distance, on
// closed meshes hit through their edges and vertices, flat grids, random
// triangles, faces of other shapes, faces listed twice, faces without
// contours among others, every build kind and a tree loaded from its file;
// and rays from the surface that the tolerance keeps from hitting it again.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "geometry/brep_model3.h"
#include "geometry/face_wide_tree.h"
#include "mesh_fixtures.h"

namespace {

using zavo::FaceWideTree;
using zavo::test::FaceSpec;
using zavo::test::MakeMesh;

// A grid of n x n unit squares on z = 0, each two triangles: flat faces
// whose boxes are flat, meeting at whole-numbered vertices.
std::unique_ptr<BRepModel3> FlatGrid(int n) {
  std::vector<Point3D> points;
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) points.push_back({static_cast<double>(i), static_cast<double>(j), 0.0});
  }
  std::vector<FaceSpec> faces;
  const auto at = [n](int i, int j) { return i * (n + 1) + j + 1; };
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      faces.push_back({{at(i, j), at(i + 1, j), at(i + 1, j + 1)}});
      faces.push_back({{at(i, j), at(i + 1, j + 1), at(i, j + 1)}});
    }
  }
  return MakeMesh(points, faces, "grid");
}

// Quads in a ring around the z axis and a square with a square hole: faces
// that are no triangles of one contour.
std::unique_ptr<BRepModel3> OtherShapes() {
  std::vector<Point3D> points;
  std::vector<FaceSpec> faces;
  const double pi = std::acos(-1.0);
  constexpr int kSides = 24;
  for (int k = 0; k < kSides; ++k) {
    const double a = 2 * pi * k / kSides;
    points.push_back({std::cos(a), std::sin(a), -1.0});
    points.push_back({std::cos(a), std::sin(a), 1.0});
  }
  for (int k = 0; k < kSides; ++k) {
    const int a = 2 * k + 1, b = 2 * ((k + 1) % kSides) + 1;
    faces.push_back({{a, b, b + 1, a + 1}});
  }
  const int base = static_cast<int>(points.size());
  for (const double s : {0.8, 0.3}) {
    for (const auto& [x, y] : {std::pair{-s, -s}, std::pair{s, -s}, std::pair{s, s}, std::pair{-s, s}}) {
      points.push_back({x, y, 0.25});
    }
  }
  faces.push_back({{base + 1, base + 2, base + 3, base + 4}, {base + 8, base + 7, base + 6, base + 5}});
  return MakeMesh(points, faces, "shapes");
}

// Random triangles, each listed twice: every hit is a tie of two faces.
std::unique_ptr<BRepModel3> Doubled() {
  auto single = zavo::test::RandomTriangles(300, 17, 4.0, 0.8);
  std::vector<Point3D> points;
  for (std::uint32_t v = 0; v < single->vertices.Count(); ++v) points.push_back(single->vertices[v]);
  std::vector<FaceSpec> faces;
  for (std::uint32_t f = 0; f < single->faces.Count(); ++f) {
    const ContourEntries& c = single->faces[f].contours.First()->vertices;
    const FaceSpec face{{c[0], c[1], c[2]}};
    faces.push_back(face);
    faces.push_back(face);
  }
  return MakeMesh(points, faces, "doubled");
}

// Random triangles with every seventh face of no contour, which no ray hits:
// leaves with fewer faces to test than ids.
std::unique_ptr<BRepModel3> WithEmptyFaces() {
  auto single = zavo::test::RandomTriangles(700, 23, 6.0, 0.7);
  std::vector<Point3D> points;
  for (std::uint32_t v = 0; v < single->vertices.Count(); ++v) points.push_back(single->vertices[v]);
  std::vector<FaceSpec> faces;
  for (std::uint32_t f = 0; f < single->faces.Count(); ++f) {
    const ContourEntries& c = single->faces[f].contours.First()->vertices;
    faces.push_back(f % 7 == 3 ? FaceSpec{} : FaceSpec{{c[0], c[1], c[2]}});
  }
  return MakeMesh(points, faces, "with empty faces");
}

const struct MeshCase {
  const char* name;
  std::function<std::unique_ptr<BRepModel3>()> make;
  bool ties;  // most hits are ties
} kMeshes[] = {
    {"a tessellated sphere", [] { return zavo::test::TessellatedSphere(40, 60, {0.31, -0.17, 0.53}, 1.3); }, false},
    {"random triangles", [] { return zavo::test::RandomTriangles(3000, 5, 10.0, 0.7); }, false},
    {"a flat grid", [] { return FlatGrid(30); }, false},
    {"faces of other shapes", OtherShapes, false},
    {"faces listed twice", Doubled, true},
    {"faces without contours among them", WithEmptyFaces, false},
};

const struct Kind {
  const char* name;
  std::function<void(BRepModel3&, const char* file)> build;
} kKinds[] = {
    {"level", [](BRepModel3& m, const char*) { m.BuildHierarchy(1.3, nullptr, nullptr); }},
    {"grid", [](BRepModel3& m, const char*) { m.BuildHierarchy2(1.3, 6, nullptr, nullptr); }},
    {"median", [](BRepModel3& m, const char*) { m.BuildHierarchy2Default(nullptr, nullptr); }},
    {"level, loaded from its file",
     [](BRepModel3& m, const char* file) {
       m.BuildHierarchy(1.3, file, nullptr);  // writes the file
       m.BuildHierarchy(1.3, file, nullptr);  // loads it
     }},
};

struct Hit {
  int count = 0;
  double t = 0.0;
  int face = -1;
  bool operator==(const Hit&) const = default;
};

// What the search of the algorithm reports first among its nearest hits.
Hit WalkNearest(const BRepModel3& mesh, int algorithm, const Ray& ray, double tmin) {
  BRepModel3::Hits out;
  const int n = algorithm == 1 ? mesh.Intersect(ray, out, tmin)
                : algorithm == 2 ? mesh.IntersectFirst(ray, out, tmin)
                                 : mesh.IntersectBestFirst(ray, out, tmin);
  Hit hit;
  for (int k = 0; k < n; ++k) {
    const BRepIntrInfo3& h = out[static_cast<unsigned int>(k)];
    if (hit.count == 0 || h.t < hit.t) hit = {1, h.t, h.face};
  }
  return hit;
}

Hit Nearest(const BRepModel3& mesh, int algorithm, const Ray& ray, double tmin) {
  BRepModel3::Hits out;
  Hit hit;
  hit.count = mesh.IntersectNearest(algorithm, ray, out, tmin);
  if (hit.count != 0) hit = {1, out[0].t, out[0].face};
  return hit;
}

Point3D Unit(const Point3D& p) { return p * (1.0 / Length(p)); }

// Rays of every kind at the mesh, with the tmin of each: from around it at
// random points of its box and exactly at its vertices, from the surface
// points they hit (tmin 0.01, as the renderer's rays leave a surface), and
// along an axis.
std::vector<std::pair<Ray, double>> Rays(const BRepModel3& mesh, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> unit(0, 1), sign(-1, 1);
  const GEO_Box box = mesh.GetBox();
  const Point3D lo{box.xmin, box.ymin, box.zmin}, hi{box.xmax, box.ymax, box.zmax};
  const Point3D mid = (lo + hi) * 0.5;
  const double size = Length(hi - lo);
  const auto inBox = [&] {
    return Point3D{lo.x + unit(gen) * (hi.x - lo.x), lo.y + unit(gen) * (hi.y - lo.y), lo.z + unit(gen) * (hi.z - lo.z)};
  };
  const auto around = [&] { return mid + size * Unit(Point3D{sign(gen), sign(gen), sign(gen)}); };
  std::vector<std::pair<Ray, double>> rays;
  for (int i = 0; i < 400; ++i) rays.push_back({Ray::FromPoints(around(), inBox()), 0.0});
  for (int i = 0; i < 300; ++i) {
    const Point3D& v = mesh.vertices[static_cast<std::uint32_t>(gen() % mesh.vertices.Count())];
    rays.push_back({Ray::FromPoints(around(), v), 0.0});
  }
  const std::size_t outside = rays.size();
  for (std::size_t i = 0; i < outside; ++i) {
    BRepModel3::Hits out;
    const Ray& ray = rays[i].first;
    if (mesh.IntersectBestFirst(ray, out, 0.0) == 0) continue;
    const Point3D p = ray.PointAt(out[0].t);
    rays.push_back({Ray::FromDirection(p, Unit(Point3D{sign(gen), sign(gen), sign(gen)})), 0.01});
  }
  for (int a = 0; a < 3; ++a) {
    Point3D d;
    (a == 0 ? d.x : a == 1 ? d.y : d.z) = 1.0;
    rays.push_back({Ray::FromDirection(mid - size * d, d), 0.0});
  }
  return rays;
}

// The mesh's wide tree made on `threads` threads in nodes of four, and of
// eight where this processor walks them.
void MakeWideForms(const BRepModel3& mesh, int threads, std::vector<std::unique_ptr<FaceWideTree>>& forms) {
  for (const int width : {4, 8}) {
    if (width == 8 && !zavo::Avx2Available()) continue;
    forms.push_back(std::make_unique<FaceWideTree>(mesh.hierarchy, mesh.faces, mesh.vertices, threads, width));
    ASSERT_TRUE(forms.back()->Usable());
    ASSERT_EQ(forms.back()->Width(), width);
  }
}

TEST(FaceWideTree, QueriesGiveTheWalksAnswers) {
  zavo::test::TempDir dir;
  const std::string file = (dir.path() / "tree.br_").string();
  unsigned seed = 1;
  for (const MeshCase& m : kMeshes) {
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(std::string(m.name) + ", " + kind.name);
      auto mesh = m.make();
      kind.build(*mesh, file.c_str());
      ASSERT_NE(mesh->hierarchy, nullptr);
      std::vector<std::unique_ptr<FaceWideTree>> forms;
      ASSERT_NO_FATAL_FAILURE(MakeWideForms(*mesh, 3, forms));
      int decided = 0, hits = 0, total = 0;
      for (const auto& [ray, tmin] : Rays(*mesh, seed++)) {
        for (int algorithm = 1; algorithm <= 3; ++algorithm) {
          const Hit walk = WalkNearest(*mesh, algorithm, ray, tmin);
          ASSERT_EQ(Nearest(*mesh, algorithm, ray, tmin), walk) << "algorithm " << algorithm;
          for (const auto& wide : forms) {
            double t = 0.0;
            int face = -1;
            const FaceWideTree::Answer answer =
                wide->Nearest(ray, tmin, algorithm == 1, mesh->faces, mesh->vertices, t, face);
            if (answer == FaceWideTree::Answer::kHit) {
              ASSERT_EQ((Hit{1, t, face}), walk) << "width " << wide->Width();
            } else if (answer == FaceWideTree::Answer::kNone) {
              ASSERT_EQ(walk.count, 0) << "width " << wide->Width();
            }
            decided += answer != FaceWideTree::Answer::kUndecided;
            hits += walk.count;
            ++total;
          }
        }
        // A hit before the limit exactly when the best-first search has its
        // nearest there: limits at, just beyond, before and past the hit.
        const Hit best = WalkNearest(*mesh, 3, ray, tmin);
        const double inf = std::numeric_limits<double>::infinity();
        for (const double limit : {best.t, std::nextafter(best.t, inf), 0.5 * best.t, inf, 0.3}) {
          const bool before = best.count != 0 && best.t < limit;
          ASSERT_EQ(mesh->HitBefore(ray, tmin, limit), before) << "limit " << limit;
          for (const auto& wide : forms) {
            const FaceWideTree::Answer answer = wide->AnyBefore(ray, tmin, limit, mesh->faces, mesh->vertices);
            if (answer != FaceWideTree::Answer::kUndecided) {
              ASSERT_EQ(answer == FaceWideTree::Answer::kHit, before) << "limit " << limit << ", width " << wide->Width();
            }
          }
        }
      }
      EXPECT_GT(hits, total / 4);
      // The wide form answers nearly every ray itself, ties aside.
      if (m.ties) {
        EXPECT_LT(decided, total);
      } else {
        EXPECT_GT(decided, total * 95 / 100);
      }
    }
  }
}

// A tree large enough for its inner boxes to be made a depth at a time on
// several threads (more nodes a depth than one task takes), and for its
// collapse to leave subtrees to the threads: on one thread and on eight,
// its answers are those of the walks, and the same answers (undecided ones
// too) from as many nodes.
TEST(FaceWideTree, ALargeTreeMadeOnSeveralThreadsAnswersAsTheWalks) {
  auto mesh = zavo::test::RandomTriangles(60000, 17);
  mesh->BuildHierarchy2Default(nullptr, nullptr);
  ASSERT_NE(mesh->hierarchy, nullptr);
  const FaceWideTree one(mesh->hierarchy, mesh->faces, mesh->vertices, 1);
  for (const int threads : {1, 8}) {
    const FaceWideTree wide(mesh->hierarchy, mesh->faces, mesh->vertices, threads);
    ASSERT_TRUE(wide.Usable());
    ASSERT_GT(wide.NodeCount(), 4000u);
    ASSERT_EQ(wide.NodeCount(), one.NodeCount());
    int hits = 0;
    for (const auto& [ray, tmin] : Rays(*mesh, 40)) {
      const Hit walk = WalkNearest(*mesh, 3, ray, tmin);
      hits += walk.count;
      double t = 0.0;
      int face = -1;
      const FaceWideTree::Answer answer = wide.Nearest(ray, tmin, false, mesh->faces, mesh->vertices, t, face);
      double oneT = 0.0;
      int oneFace = -1;
      ASSERT_EQ(one.Nearest(ray, tmin, false, mesh->faces, mesh->vertices, oneT, oneFace), answer) << threads;
      if (answer == FaceWideTree::Answer::kHit) {
        ASSERT_EQ((Hit{1, oneT, oneFace}), (Hit{1, t, face})) << threads;
      }
      if (answer == FaceWideTree::Answer::kHit) {
        ASSERT_EQ((Hit{1, t, face}), walk) << threads;
      } else if (answer == FaceWideTree::Answer::kNone) {
        ASSERT_EQ(walk.count, 0) << threads;
      }
      const FaceWideTree::Answer any = wide.AnyBefore(ray, tmin, std::numeric_limits<double>::infinity(),
                                                      mesh->faces, mesh->vertices);
      if (any != FaceWideTree::Answer::kUndecided) {
        ASSERT_EQ(any == FaceWideTree::Answer::kHit, walk.count != 0) << threads;
      }
    }
    EXPECT_GT(hits, 200);
  }
}

// A tree whose leaves list each of their faces four times over: four times
// as many faces in the leaves as the mesh has, on one thread and on several
// (a tree large enough to be shared out). The form is made all the same,
// from as many nodes, and answers as the walks do (a face met again in its
// leaf is no tie).
TEST(FaceWideTree, LeavesListingTheirFacesOverAndOverAnswerAsTheWalks) {
  auto mesh = zavo::test::RandomTriangles(20000, 6);
  mesh->BuildHierarchy2Default(nullptr, nullptr);
  ASSERT_NE(mesh->hierarchy, nullptr);
  std::vector<BRepModel3::Node*> stack{mesh->hierarchy};
  while (!stack.empty()) {
    BRepModel3::Node* node = stack.back();
    stack.pop_back();
    for (std::uint32_t i = 0; i < node->children.Count(); ++i) {
      if (node->children[i] != nullptr) stack.push_back(node->children[i]);
    }
    const std::uint32_t n = node->elements.Count();
    node->elements.Resize(4 * n);
    for (std::uint32_t i = n; i < 4 * n; ++i) node->elements[i] = node->elements[i % n];
  }
  const FaceWideTree one(mesh->hierarchy, mesh->faces, mesh->vertices, 1);
  for (const int threads : {1, 3}) {
    const FaceWideTree wide(mesh->hierarchy, mesh->faces, mesh->vertices, threads);
    ASSERT_TRUE(wide.Usable());
    ASSERT_EQ(wide.NodeCount(), one.NodeCount());
    int decided = 0, total = 0;
    for (const auto& [ray, tmin] : Rays(*mesh, 41)) {
      const Hit walk = WalkNearest(*mesh, 3, ray, tmin);
      double t = 0.0;
      int face = -1;
      const FaceWideTree::Answer answer = wide.Nearest(ray, tmin, false, mesh->faces, mesh->vertices, t, face);
      if (answer == FaceWideTree::Answer::kHit) {
        ASSERT_EQ((Hit{1, t, face}), walk) << threads;
      } else if (answer == FaceWideTree::Answer::kNone) {
        ASSERT_EQ(walk.count, 0) << threads;
      }
      decided += answer != FaceWideTree::Answer::kUndecided;
      ++total;
    }
    EXPECT_GT(decided, total * 95 / 100) << threads;
  }
}

// A tree whose box does not hold its faces (a file written for other
// vertices, say) gets no wide form; the queries then walk the tree.
TEST(FaceWideTree, NoneForABoxThatDoesNotHoldItsFaces) {
  auto mesh = zavo::test::RandomTriangles(500, 3);
  mesh->BuildHierarchy2Default(nullptr, nullptr);
  BRepModel3::Node* leaf = mesh->hierarchy;
  while (leaf->children.Count() != 0) leaf = leaf->children[0];
  leaf->box.xmax -= 0.25 * (leaf->box.xmax - leaf->box.xmin);
  EXPECT_FALSE(FaceWideTree(mesh->hierarchy, mesh->faces, mesh->vertices, 1).Usable());
  EXPECT_FALSE(FaceWideTree(mesh->hierarchy, mesh->faces, mesh->vertices, 3).Usable());
}

// The same for a leaf box short of its faces on any one side, and for a
// mesh with a corner beyond the floats' range, an infinite one among them.
TEST(FaceWideTree, NoneForALeafShortOnAnySideOrACornerOutOfRange) {
  for (int side = 0; side < 6; ++side) {
    auto mesh = zavo::test::RandomTriangles(500, 3);
    mesh->BuildHierarchy2Default(nullptr, nullptr);
    BRepModel3::Node* leaf = mesh->hierarchy;
    while (leaf->children.Count() != 0) leaf = leaf->children[0];
    double* const sides[6] = {&leaf->box.xmin, &leaf->box.ymin, &leaf->box.zmin,
                              &leaf->box.xmax, &leaf->box.ymax, &leaf->box.zmax};
    const double width = *sides[side % 3 + 3] - *sides[side % 3];
    *sides[side] += (side < 3 ? 0.25 : -0.25) * width;
    EXPECT_FALSE(FaceWideTree(mesh->hierarchy, mesh->faces, mesh->vertices, 1).Usable()) << side;
  }
  const double inf = std::numeric_limits<double>::infinity();
  for (const double corner : {2e30, -2e30, inf, -inf, 0.5}) {
    for (int axis = 0; axis < 3; ++axis) {
      auto mesh = zavo::test::RandomTriangles(500, 3);
      Point3D& p = mesh->vertices[7];
      (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = corner;
      mesh->BuildHierarchy2Default(nullptr, nullptr);
      ASSERT_NE(mesh->hierarchy, nullptr);
      EXPECT_EQ(FaceWideTree(mesh->hierarchy, mesh->faces, mesh->vertices, 1).Usable(), corner == 0.5)
          << corner << " " << axis;
    }
  }
}

// The same for an inner node deep below the first wide node, whose box does
// not hold its children's, on one thread and on several.
TEST(FaceWideTree, NoneForAnInnerBoxThatDoesNotHoldItsChildren) {
  auto mesh = zavo::test::RandomTriangles(3000, 4);
  mesh->BuildHierarchy2Default(nullptr, nullptr);
  for (const int threads : {1, 3}) {
    EXPECT_TRUE(FaceWideTree(mesh->hierarchy, mesh->faces, mesh->vertices, threads).Usable());
  }
  BRepModel3::Node* inner = mesh->hierarchy;
  for (int depth = 0; depth < 6; ++depth) inner = inner->children[inner->children.Count() - 1];
  ASSERT_NE(inner->children.Count(), 0u);
  inner->box.ymin += 0.25 * (inner->box.ymax - inner->box.ymin);
  for (const int threads : {1, 3}) {
    EXPECT_FALSE(FaceWideTree(mesh->hierarchy, mesh->faces, mesh->vertices, threads).Usable()) << threads;
  }
}

// The same for an inner box short of its children's on any one of its six
// sides, or with a side that is not a number; the box itself keeps it.
TEST(FaceWideTree, NoneForAnInnerBoxShortOnAnySideOrNotANumber) {
  auto mesh = zavo::test::RandomTriangles(3000, 5);
  mesh->BuildHierarchy2Default(nullptr, nullptr);
  BRepModel3::Node* inner = mesh->hierarchy;
  for (int depth = 0; depth < 5; ++depth) inner = inner->children[0];
  ASSERT_NE(inner->children.Count(), 0u);
  const GEO_Box kept = inner->box;
  double* const sides[6] = {&inner->box.xmin, &inner->box.xmax, &inner->box.ymin,
                            &inner->box.ymax, &inner->box.zmin, &inner->box.zmax};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int side = 0; side < 6; ++side) {
    const double width = *sides[side | 1] - *sides[side & ~1];
    const double inward = (side % 2 == 0 ? 0.25 : -0.25) * width;
    const struct {
      double value;
      bool usable;
    } kCases[] = {{*sides[side], true}, {*sides[side] + inward, false}, {nan, false}};
    for (const auto& c : kCases) {
      inner->box = kept;
      *sides[side] = c.value;
      for (const int threads : {1, 3}) {
        EXPECT_EQ(FaceWideTree(mesh->hierarchy, mesh->faces, mesh->vertices, threads).Usable(), c.usable)
            << side << " " << c.value << " " << threads;
      }
    }
  }
  inner->box = kept;
}

// The float walks suit a ray of six finite numbers whose direction moves on
// every axis: each number in turn set to NaN, an infinity, a zero of either
// sign, a number at an edge of the doubles' range. The queries leave a ray
// they do not suit to the tree, and answer the others as the walks do (those
// from an origin with a zero among its numbers, all of them).
TEST(FaceWideTree, SuitsRaysOfFiniteNumbersMovingOnEveryAxis) {
  using L = std::numeric_limits<double>;
  auto mesh = zavo::test::TessellatedSphere(20, 30, {0.31, -0.17, 0.53}, 1.3);
  mesh->BuildHierarchy2Default(nullptr, nullptr);
  ASSERT_NE(mesh->hierarchy, nullptr);
  std::vector<std::unique_ptr<FaceWideTree>> forms;
  ASSERT_NO_FATAL_FAILURE(MakeWideForms(*mesh, 1, forms));
  const struct {
    double value;
    bool origin, direction;  // whether it suits as a number of each
  } kNumbers[] = {
      {L::quiet_NaN(), false, false},   {-L::quiet_NaN(), false, false},    {L::infinity(), false, false},
      {-L::infinity(), false, false},   {0.0, true, false},                 {-0.0, true, false},
      {L::max(), true, true},           {-L::max(), true, true},            {L::denorm_min(), true, true},
      {-L::denorm_min(), true, true},   {L::min(), true, true},             {-0.75, true, true},
  };
  const Ray base = Ray::FromDirection({0.2, -0.1, -5.0}, Unit(Point3D{0.05, 0.03, 1.0}));
  ASSERT_TRUE(FaceWideTree::Suits(base));
  for (int at = 0; at < 6; ++at) {
    for (const auto& number : kNumbers) {
      SCOPED_TRACE("number " + std::to_string(at) + " " + std::to_string(number.value));
      Ray ray = base;
      double* const numbers[6] = {&ray.origin.x,    &ray.origin.y,    &ray.origin.z,
                                  &ray.direction.x, &ray.direction.y, &ray.direction.z};
      *numbers[at] = number.value;
      const bool suits = at < 3 ? number.origin : number.direction;
      ASSERT_EQ(FaceWideTree::Suits(ray), suits);
      const Hit walk = WalkNearest(*mesh, 3, ray, 0.0);
      for (const auto& wide : forms) {
        double t = 0.0;
        int face = -1;
        const FaceWideTree::Answer nearest = wide->Nearest(ray, 0.0, false, mesh->faces, mesh->vertices, t, face);
        const FaceWideTree::Answer any = wide->AnyBefore(ray, 0.0, L::infinity(), mesh->faces, mesh->vertices);
        if (!suits) {
          EXPECT_EQ(nearest, FaceWideTree::Answer::kUndecided);
          EXPECT_EQ(any, FaceWideTree::Answer::kUndecided);
          continue;
        }
        if (at < 3 && number.value == 0.0) {
          ASSERT_EQ(walk.count, 1);
          EXPECT_EQ(nearest, FaceWideTree::Answer::kHit);
          EXPECT_EQ(any, FaceWideTree::Answer::kHit);
        }
        if (nearest == FaceWideTree::Answer::kHit) {
          EXPECT_EQ((Hit{1, t, face}), walk);
        } else if (nearest == FaceWideTree::Answer::kNone) {
          EXPECT_EQ(walk.count, 0);
        }
        if (any != FaceWideTree::Answer::kUndecided) {
          EXPECT_EQ(any == FaceWideTree::Answer::kHit, walk.count != 0);
        }
      }
    }
  }
}

}  // namespace
