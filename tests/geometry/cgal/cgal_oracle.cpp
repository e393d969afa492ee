/*
 * Turns zavo's B-rep meshes into triangle soups and judges them with CGAL. SoupOf fans each face's
 * first contour into triangles and merges vertices at equal places; Welded and Outward shape a
 * soup the way the booleans take their inputs; Inspect reports what CGAL's predicates find wrong
 * with a soup. Every path into CGAL goes through MeshOf, which refuses soups that are no polygon
 * mesh and keeps only the points in use. ExactSolid and ReferenceVolume run CGAL's corefinement on
 * the exact kernel for a reference volume, while CgalEpickResult and TimeCgalEpick run it on the
 * fast kernel.
 */
#include "cgal_oracle.h"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Polygon_mesh_processing/shape_predicates.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

namespace zavo::cgal_test {

namespace {

using Fast = CGAL::Exact_predicates_inexact_constructions_kernel;
using Exact = CGAL::Exact_predicates_exact_constructions_kernel;
using FastMesh = CGAL::Surface_mesh<Fast::Point_3>;
using ExactMesh = CGAL::Surface_mesh<Exact::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// CGAL's soup functions take each polygon as a vector of indices, so every triangle is copied into
// that form.
std::vector<std::vector<std::size_t>> Polygons(const Soup& soup) {
  std::vector<std::vector<std::size_t>> out;
  out.reserve(soup.triangles.size());
  for (const auto& t : soup.triangles) out.push_back({t[0], t[1], t[2]});
  return out;
}

// Each double coordinate becomes a point of the mesh's kernel; on the exact kernel the doubles are
// taken as they are.
template <class Point>
std::vector<Point> Points(const Soup& soup) {
  std::vector<Point> out;
  out.reserve(soup.points.size());
  for (const Point3D& p : soup.points) out.emplace_back(p.x, p.y, p.z);
  return out;
}

// The mesh of the soup; false when the soup is no polygon mesh.
template <class Mesh>
bool MeshOf(const Soup& soup, Mesh& mesh) {
  using Point = typename boost::property_traits<typename boost::property_map<Mesh, CGAL::vertex_point_t>::type>::value_type;
  auto polygons = Polygons(soup);
  if (!PMP::is_polygon_soup_a_polygon_mesh(polygons)) return false;
  // Only the points in use: CGAL's volume tests fail on a lone vertex.
  const auto all = Points<Point>(soup);
  std::vector<Point> points;
  // all.size() marks a point not yet renumbered, since no new number can reach it. Points are
  // renumbered in order of first use: with triangles using only 7, 2 and 5, point 7 becomes 0, 2
  // becomes 1 and 5 becomes 2, and the polygons are rewritten in place.
  std::vector<std::size_t> number(all.size(), all.size());
  for (auto& polygon : polygons) {
    for (std::size_t& v : polygon) {
      if (number[v] == all.size()) {
        number[v] = points.size();
        points.push_back(all[v]);
      }
      v = number[v];
    }
  }
  PMP::polygon_soup_to_polygon_mesh(points, polygons, mesh);
  return true;
}

template <class Mesh>
bool Combined(Op op, Mesh a, Mesh b, Mesh& out) {
  switch (op) {
    case Op::kUnion:
      return PMP::corefine_and_compute_union(a, b, out);
    case Op::kIntersection:
      return PMP::corefine_and_compute_intersection(a, b, out);
    case Op::kDifference:
      return PMP::corefine_and_compute_difference(a, b, out);
  }
  // Reached only for a value outside the three enumerators.
  return false;
}

}  // namespace

Soup SoupOf(const BRepModel3& mesh) {
  Soup soup;
  std::map<std::tuple<double, double, double>, std::uint32_t> at;
  // number maps each mesh vertex to its soup point: the first vertex at a place gives the point,
  // and later ones at the same place share it.
  std::vector<std::uint32_t> number(mesh.vertices.Count());
  for (std::uint32_t i = 0; i < mesh.vertices.Count(); ++i) {
    const Point3D& p = mesh.vertices[i];
    // Adding 0.0 turns -0.0 into 0.0, so both give one key.
    const auto [it, fresh] = at.emplace(std::make_tuple(p.x + 0.0, p.y + 0.0, p.z + 0.0),
                                        static_cast<std::uint32_t>(soup.points.size()));
    if (fresh) soup.points.push_back(p);
    number[i] = it->second;
  }
  std::vector<char> used(soup.points.size(), 0);
  // How many face corners use each mesh vertex; only vertices in use count toward doubled.
  std::vector<int> uses(mesh.vertices.Count(), 0);
  for (std::uint32_t f = 0; f < mesh.faces.Count(); ++f) {
    const ContourFace3* c = mesh.faces[f].contours.First();
    // Faces with no contour or fewer than three vertices are skipped, and only the first contour
    // of a face is read.
    if (c == nullptr || c->vertices.Count() < 3) continue;
    const auto v = [&](std::uint32_t k) {
      const std::uint32_t raw = ContourFace3::VertexIndex(c->vertices[k]);
      ++uses[raw];
      return number[raw];
    };
    // The fan is written with next and previous swapped, which reverses the winding: the contour
    // 0,1,2,3 gives (0,2,1) and (0,3,2).
    const std::uint32_t apex = v(0);
    std::uint32_t previous = v(1);
    for (std::uint32_t k = 2; k < c->vertices.Count(); ++k) {
      const std::uint32_t next = v(k);
      // After merging, two corners may be one point; such a triangle is only counted. previous
      // still moves on, so the fan continues.
      if (apex == previous || previous == next || next == apex) {
        ++soup.collapsed;
      } else {
        soup.triangles.push_back({apex, next, previous});
      }
      previous = next;
    }
  }
  // Vertices in use that share their place with another in use.
  std::vector<int> holders(soup.points.size(), 0);
  for (std::uint32_t i = 0; i < mesh.vertices.Count(); ++i) {
    if (uses[i] > 0) ++holders[number[i]];
  }
  // A place held by h vertices in use adds h-1: three used vertices at one place count 2.
  for (const int h : holders) soup.doubled += h > 1 ? h - 1 : 0;
  return soup;
}

Soup Welded(const Soup& soup) {
  double largest = 0;
  for (const Point3D& p : soup.points) largest = std::max({largest, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  int exponent = 0;
  std::frexp(largest, &exponent);
  // frexp gives largest = m·2^e with m in [0.5, 1), so 2^e is the power of two above it. For a
  // largest coordinate of 1.0, e is 1 and the weld is 2^-39; for 123456.789, e is 17 and the weld
  // is 2^-23.
  const double weld = std::ldexp(1.0, exponent - 40);
  std::vector<std::uint32_t> order(soup.points.size()), root(soup.points.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = root[i] = i;
  // Sorted by x, so the inner loop walks back only while the gap in x stays within the weld.
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return soup.points[a].x < soup.points[b].x; });
  // Each point to the first (by number) within the weld of it.
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Point3D& p = soup.points[order[i]];
    for (std::size_t j = i; j-- > 0 && p.x - soup.points[order[j]].x <= weld;) {
      const Point3D& q = soup.points[order[j]];
      if (std::fabs(p.y - q.y) <= weld && std::fabs(p.z - q.z) <= weld) {
        const std::uint32_t a = order[i], b = order[j];
        // The higher-numbered point of a close pair points to the lowest number found for it, so
        // root[v] ≤ v and find always ends. Chains resolve: if 5 is close to 3 and 3 to 1, find(5)
        // gives 1.
        root[std::max(a, b)] = std::min(root[std::max(a, b)], std::min(a, b));
      }
    }
  }
  // The points are kept unchanged and unused ones stay; only the triangles are renumbered. MeshOf
  // drops the unused points later.
  Soup out = soup;
  out.triangles.clear();
  const auto find = [&](std::uint32_t v) {
    while (root[v] != v) v = root[v];
    return v;
  };
  for (const auto& t : soup.triangles) {
    const std::array<std::uint32_t, 3> w{find(t[0]), find(t[1]), find(t[2])};
    if (w[0] == w[1] || w[1] == w[2] || w[2] == w[0]) continue;
    out.triangles.push_back(w);
  }
  return out;
}

Soup Outward(Soup soup) {
  // The sign of the whole soup decides, so every triangle is turned together; swapping two corners
  // reverses a triangle's winding.
  if (SoupVolume(soup) < 0) {
    for (auto& t : soup.triangles) std::swap(t[1], t[2]);
  }
  return soup;
}

// Sums the triple products a·(b×c) of tetrahedra from o to each triangle and divides by 6. Taking
// o from the soup itself keeps the products small for solids far from the origin. An empty soup
// gives 0.
double SoupVolume(const Soup& soup) {
  if (soup.triangles.empty()) return 0.0;
  const Point3D o = soup.points[soup.triangles[0][0]];
  long double sum = 0.0L;
  for (const auto& t : soup.triangles) {
    const Point3D a = soup.points[t[0]] - o, b = soup.points[t[1]] - o, c = soup.points[t[2]] - o;
    sum += static_cast<long double>(a.x) * (static_cast<long double>(b.y) * c.z - static_cast<long double>(b.z) * c.y) +
           static_cast<long double>(a.y) * (static_cast<long double>(b.z) * c.x - static_cast<long double>(b.x) * c.z) +
           static_cast<long double>(a.z) * (static_cast<long double>(b.x) * c.y - static_cast<long double>(b.y) * c.x);
  }
  return static_cast<double>(sum / 6.0L);
}

std::string Verdict::Text() const {
  std::ostringstream os;
  // An example of the text is "closed, degenerate 0, doubled 0, volume 1".
  os << (polygonMesh ? "" : "no polygon mesh, ") << (closed ? "closed" : "open")
     << (selfIntersecting ? ", self-intersecting" : "") << (oriented ? "" : ", misoriented") << ", degenerate "
     << degenerate << ", doubled " << doubled << ", volume " << volume;
  return os.str();
}

Verdict Inspect(const Soup& soup) {
  Verdict v;
  // The counts from SoupOf come first; CGAL's degenerate faces are added to them below.
  v.degenerate = soup.collapsed;
  v.doubled = soup.doubled;
  v.volume = SoupVolume(soup);
  if (soup.triangles.empty()) {
    // The empty solid.
    v.polygonMesh = v.closed = v.oriented = true;
    return v;
  }
  FastMesh mesh;
  v.polygonMesh = MeshOf(soup, mesh);
  // A soup that is no polygon mesh returns with closed and oriented still false.
  if (!v.polygonMesh) return v;
  for (const auto f : mesh.faces()) v.degenerate += PMP::is_degenerate_triangle_face(f, mesh) ? 1 : 0;
  v.closed = CGAL::is_closed(mesh);
  v.selfIntersecting = PMP::does_self_intersect(mesh);
  if (v.closed && !v.selfIntersecting) {
    // Each component turned to bound the volume it encloses: nothing
    // changes where they were right.
    FastMesh turned = mesh;
    PMP::orient_to_bound_a_volume(turned);
    const double after = PMP::volume(turned), before = PMP::volume(mesh);
    // Reorienting changes the volume only where some component was turned wrong. A solid wound
    // inward gives -1 before and 1 after; the relative tolerance of 1e-9 absorbs rounding.
    v.oriented = std::fabs(after - before) <= 1e-9 * std::fabs(after);
  }
  return v;
}

const char* OpName(Op op) {
  // Any value other than union or intersection gives "difference".
  return op == Op::kUnion ? "union" : (op == Op::kIntersection ? "intersection" : "difference");
}

// Keeps the exact-kernel mesh out of the header, so only this file includes CGAL.
struct ExactSolid::Impl {
  ExactMesh mesh;
};

ExactSolid::ExactSolid() : impl_(std::make_unique<Impl>()) {}
ExactSolid::~ExactSolid() = default;
ExactSolid::ExactSolid(const ExactSolid& o) : impl_(std::make_unique<Impl>(*o.impl_)) {}
ExactSolid& ExactSolid::operator=(const ExactSolid& o) {
  *impl_ = *o.impl_;
  return *this;
}

std::optional<ExactSolid> ExactSolid::From(const Soup& soup) {
  FastMesh fast;
  // The checks run on the fast kernel first; an empty soup is refused too.
  if (soup.triangles.empty() || !MeshOf(soup, fast) || !CGAL::is_closed(fast) || PMP::does_self_intersect(fast)) {
    return std::nullopt;
  }
  // CGAL's orientation test fails on faces without area.
  for (const auto f : fast.faces()) {
    if (PMP::is_degenerate_triangle_face(f, fast)) return std::nullopt;
  }
  ExactSolid out;
  // The soup already passed MeshOf above, so its result is not checked again.
  MeshOf(soup, out.impl_->mesh);
  // does_bound_a_volume also wants the faces wound outward, so a soup wound inward is refused;
  // Outward fixes that beforehand.
  if (!PMP::does_bound_a_volume(out.impl_->mesh)) return std::nullopt;
  return out;
}

std::optional<ExactSolid> ExactSolid::Combine(Op op, const ExactSolid& other) const {
  ExactSolid out;
  // Combined works on copies, so neither this solid nor other is changed.
  if (!Combined(op, impl_->mesh, other.impl_->mesh, out.impl_->mesh)) return std::nullopt;
  return out;
}

// The volume is summed on the exact kernel and rounded to double only at the end.
double ExactSolid::Volume() const { return CGAL::to_double(PMP::volume(impl_->mesh)); }

std::size_t ExactSolid::Faces() const { return impl_->mesh.number_of_faces(); }

std::optional<double> ReferenceVolume(Op op, const Soup& a, const Soup& b) {
  const auto ea = ExactSolid::From(a);
  const auto eb = ExactSolid::From(b);
  if (!ea || !eb) return std::nullopt;
  const auto result = ea->Combine(op, *eb);
  if (!result) return std::nullopt;
  return result->Volume();
}

// Unlike ExactSolid::From, this path checks nothing beyond MeshOf.
std::optional<Soup> CgalEpickResult(Op op, const Soup& a, const Soup& b) {
  FastMesh ma, mb, out;
  if (!MeshOf(a, ma) || !MeshOf(b, mb)) return std::nullopt;
  if (!Combined(op, std::move(ma), std::move(mb), out)) return std::nullopt;
  Soup soup;
  std::map<FastMesh::Vertex_index, std::uint32_t> number;
  for (const auto v : out.vertices()) {
    // Output vertices are numbered in the order the mesh lists them.
    number[v] = static_cast<std::uint32_t>(soup.points.size());
    const auto& p = out.point(v);
    soup.points.push_back({p.x(), p.y(), p.z()});
  }
  for (const auto f : out.faces()) {
    std::array<std::uint32_t, 3> t{};
    int k = 0;
    for (const auto v : CGAL::vertices_around_face(out.halfedge(f), out)) {
      // Only the first three corners of each face are kept.
      if (k < 3) t[k] = number[v];
      ++k;
    }
    soup.triangles.push_back(t);
  }
  return soup;
}

std::optional<double> TimeCgalEpick(Op op, const Soup& a, const Soup& b, std::size_t* faces) {
  FastMesh ma, mb, out;
  if (!MeshOf(a, ma) || !MeshOf(b, mb)) return std::nullopt;
  // The clock covers only the corefinement, not the building of the two meshes.
  const auto start = std::chrono::steady_clock::now();
  if (!Combined(op, std::move(ma), std::move(mb), out)) return std::nullopt;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // faces is written only when the corefinement succeeds.
  if (faces != nullptr) *faces = out.number_of_faces();
  return seconds;
}

}  // namespace zavo::cgal_test
