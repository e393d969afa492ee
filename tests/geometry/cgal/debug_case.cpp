// One case from files, for reducing a failure: VERIFY_A and VERIFY_B name
// two pbrep files (as the dumps of a failure write them), VERIFY_OP is
// union, intersection or difference. Prints the pairs of result triangles
// that meet where they should not, their corners marked as a vertex of the
// first input, of the second, or a new point; and what CGAL's own
// corefinement with rounded points gives on the same input.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "foundation/raw_vector.h"
#include "geometry/box_tree.h"
#include "geometry/clean_solid.h"
#include "verify_support.h"

namespace zavo::cgal_test {
namespace {

std::string ReadAll(const char* path) {
  std::ifstream in(path);
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

std::set<std::tuple<double, double, double>> Places(const BRepModel3& m) {
  std::set<std::tuple<double, double, double>> out;
  for (std::uint32_t i = 0; i < m.vertices.Count(); ++i) out.insert({m.vertices[i].x, m.vertices[i].y, m.vertices[i].z});
  return out;
}

TEST(VerifyDebug, CaseFromFiles) {
  const char* pa = std::getenv("VERIFY_A");
  const char* pb = std::getenv("VERIFY_B");
  const char* po = std::getenv("VERIFY_OP");
  if (pa == nullptr || pb == nullptr || po == nullptr) GTEST_SKIP() << "set VERIFY_A, VERIFY_B, VERIFY_OP";
  const auto a = ReadPbrep(ReadAll(pa));
  const auto b = ReadPbrep(ReadAll(pb));
  ASSERT_TRUE(a && b);
  const std::string opName = po;
  const Op op = opName == "union" ? Op::kUnion : (opName == "intersection" ? Op::kIntersection : Op::kDifference);
  std::printf("inputs: %u/%u and %u/%u vertices/faces\n", a->vertices.Count(), a->faces.Count(), b->vertices.Count(),
              b->faces.Count());
  const auto result = Function(op)(*a, *b);
  ASSERT_TRUE(result);
  const auto inA = Places(*a), inB = Places(*b);
  const Soup soup = SoupOf(*result);
  std::printf("result: %zu points, %zu triangles; %s\n", soup.points.size(), soup.triangles.size(),
              Inspect(soup).Text().c_str());
  const auto mark = [&](const Point3D& p) {
    const std::tuple<double, double, double> key{p.x, p.y, p.z};
    return inA.count(key) ? 'A' : (inB.count(key) ? 'B' : 'N');
  };
  RawVector<GEO_Box> boxes(soup.triangles.size());
  for (std::size_t i = 0; i < soup.triangles.size(); ++i) {
    boxes[i].SetPoint(soup.points[soup.triangles[i][0]]);
    boxes[i].Extend(soup.points[soup.triangles[i][1]]);
    boxes[i].Extend(soup.points[soup.triangles[i][2]]);
  }
  const BoxTree tree(boxes);
  int shown = 0;
  for (std::uint32_t i = 0; i < soup.triangles.size() && shown < 12; ++i) {
    const GEO_Box box = tree.BoxOf(i);
    tree.ForEach([&box](const GEO_Box& x) { return BoxTree::Overlap(x, box); },
                 [&](std::uint32_t j) {
                   if (j <= i || shown >= 12) return;
                   if (!TrianglesCross(soup.points, soup.triangles[i], soup.triangles[j])) return;
                   ++shown;
                   // How far each triangle's corners reach through the
                   // other's plane (a depth of roundings, or more).
                   const auto depth = [&](std::uint32_t s, std::uint32_t t) {
                     const Point3D& a = soup.points[soup.triangles[t][0]];
                     const Point3D n = Cross(soup.points[soup.triangles[t][1]] - a, soup.points[soup.triangles[t][2]] - a);
                     const double l = Length(n);
                     double lo = 0, hi = 0;
                     for (const std::uint32_t v : soup.triangles[s]) {
                       const double d = Dot(soup.points[v] - a, n) / l;
                       lo = std::min(lo, d);
                       hi = std::max(hi, d);
                     }
                     return std::min(-lo, hi);
                   };
                   std::printf("pair %u %u: depths %.3g %.3g\n", i, j, depth(i, j), depth(j, i));
                   for (const std::uint32_t t : {i, j}) {
                     for (const std::uint32_t v : soup.triangles[t]) {
                       const Point3D& p = soup.points[v];
                       std::printf("  %c %6u  %.17g %.17g %.17g\n", mark(p), v, p.x, p.y, p.z);
                     }
                     std::printf("\n");
                   }
                 });
  }
  const auto cgal = CgalEpickResult(op, Outward(Welded(SoupOf(*a))), Outward(Welded(SoupOf(*b))));
  if (cgal) {
    std::printf("CGAL (rounded points): %zu triangles; %s\n", cgal->triangles.size(), Inspect(*cgal).Text().c_str());
  } else {
    std::printf("CGAL (rounded points) refused\n");
  }
  const auto reference = ReferenceVolume(op, Outward(Welded(SoupOf(*a))), Outward(Welded(SoupOf(*b))));
  if (reference) std::printf("CGAL exact volume %.17g\n", *reference);
}

}  // namespace
}  // namespace zavo::cgal_test

namespace zavo::cgal_test {
namespace {

// VERIFY_OBJECT names a file holding an object block: its mesh as a CSG
// child's, written as pbrep.
TEST(VerifyDebug, MeshOfAnObject) {
  const char* path = std::getenv("VERIFY_OBJECT");
  if (path == nullptr) GTEST_SKIP() << "set VERIFY_OBJECT";
  const auto mesh = MeshOfObject(ReadAll(path));
  ASSERT_TRUE(mesh);
  std::printf("%s", PbrepOf(*mesh).c_str());
}

}  // namespace
}  // namespace zavo::cgal_test

#include "geometry/solid_mesh.h"

namespace zavo::cgal_test {
namespace {

// VERIFY_A (and VERIFY_B when set): whether each is a closed solid as the
// booleans read it, as CGAL reads it, and its vertices closer than the
// booleans' welding.
TEST(VerifyDebug, Solids) {
  const char* pa = std::getenv("VERIFY_A");
  if (pa == nullptr) GTEST_SKIP() << "set VERIFY_A";
  for (const char* path : {pa, static_cast<const char*>(std::getenv("VERIFY_B"))}) {
    if (path == nullptr) continue;
    const auto m = ReadPbrep(ReadAll(path));
    ASSERT_TRUE(m);
    const Soup soup = SoupOf(*m);
    double largest = 0;
    for (const Point3D& p : soup.points) largest = std::max({largest, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    int e = 0;
    std::frexp(largest, &e);
    const double weld = std::ldexp(1.0, e - 40);
    int close = 0;
    std::vector<std::uint32_t> order(soup.points.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](auto x, auto y) { return soup.points[x].x < soup.points[y].x; });
    for (std::size_t i = 0; i < order.size(); ++i) {
      for (std::size_t j = i + 1; j < order.size() && soup.points[order[j]].x - soup.points[order[i]].x <= weld; ++j) {
        const Point3D& p = soup.points[order[i]];
        const Point3D& q = soup.points[order[j]];
        if (std::fabs(p.y - q.y) <= weld && std::fabs(p.z - q.z) <= weld) {
          ++close;
          std::printf("  close: %.17g %.17g %.17g / %.17g %.17g %.17g\n", p.x, p.y, p.z, q.x, q.y, q.z);
        }
      }
    }
    std::printf("%s: closed solid for the booleans %d; CGAL %s; %d pairs of vertices within %g\n", path,
                zavo::IsClosedSolid(*m) ? 1 : 0, Inspect(soup).Text().c_str(), close, weld);
  }
}

}  // namespace
}  // namespace zavo::cgal_test
