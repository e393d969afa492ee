#include "geometry/solid_mesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <utility>

#include "foundation/parallel_for.h"
#include "foundation/user_break.h"
#include "geometry/exact_predicates.h"

namespace zavo {

namespace {

// Vertices closer than this (scaled, on every axis) are one.
constexpr double kWeld = 0x1p-40;
// The cells of the welding's hash: 2^-19 on a side, so that the cell numbers
// of coordinates below 1 take 20 bits each.
constexpr double kCell = 0x1p-19;
constexpr std::uint32_t kNone = 0xffffffffu;
// Triangles handled by one task.
constexpr std::size_t kBlock = 8192;

std::uint64_t CellKey(std::int64_t x, std::int64_t y, std::int64_t z) {
  const auto part = [](std::int64_t c) { return static_cast<std::uint64_t>(c + (std::int64_t{1} << 20)) & 0x1fffff; };
  return (part(x) << 42) | (part(y) << 21) | part(z);
}

// The representatives of each welding cell, as linked lists through next.
class CellTable {
public:
  explicit CellTable(std::size_t n) {
    std::size_t capacity = 16;
    while (capacity < 2 * n) capacity *= 2;
    keys_.assign(capacity, 0);
    heads_.assign(capacity, kNone);
  }
  // The head of the cell's list (kNone when empty), and its slot.
  std::uint32_t& Head(std::uint64_t key) {
    std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (keys_.size() - 1);
    while (heads_[slot] != kNone && keys_[slot] != key) slot = (slot + 1) & (keys_.size() - 1);
    keys_[slot] = key;
    return heads_[slot];
  }

private:
  std::vector<std::uint64_t> keys_;
  std::vector<std::uint32_t> heads_;
};

// The raw vertex numbers of a mesh's triangles; false when a number lies
// outside its vertices.
bool FanTriangles(const BRepModel3& mesh, std::vector<TriangleCorners>& out) {
  out.clear();
  out.reserve(mesh.faces.Count());
  const std::uint32_t n = mesh.vertices.Count();
  for (std::uint32_t f = 0; f < mesh.faces.Count(); ++f) {
    const ContourFace3* c = mesh.faces[f].contours.First();
    if (c == nullptr || c->vertices.Count() < 3) continue;
    const std::uint32_t apex = ContourFace3::VertexIndex(c->vertices[0]);
    for (std::uint32_t k = 1; k + 1 < c->vertices.Count(); ++k) {
      const TriangleCorners t{apex, ContourFace3::VertexIndex(c->vertices[k]),
                              ContourFace3::VertexIndex(c->vertices[k + 1])};
      if (t[0] >= n || t[1] >= n || t[2] >= n) return false;
      out.push_back(t);
    }
  }
  return true;
}

// Welds the scaled points: number[i] is the welded number of point i; the
// welded points are appended to out in order of first appearance.
void Weld(const std::vector<Point3D>& points, std::vector<std::uint32_t>& number, std::vector<Point3D>& out) {
  CellTable cells(points.size());
  std::vector<std::uint32_t> next;   // of each representative, by welded number
  number.assign(points.size(), kNone);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point3D& p = points[i];
    const double c[3] = {std::floor(p.x / kCell), std::floor(p.y / kCell), std::floor(p.z / kCell)};
    const double v[3] = {p.x, p.y, p.z};
    // The neighbouring cells worth a look on each axis: -1, 0, 1.
    int lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
      lo[k] = v[k] - c[k] * kCell < kWeld ? -1 : 0;
      hi[k] = (c[k] + 1) * kCell - v[k] <= kWeld ? 1 : 0;
    }
    std::uint32_t found = kNone;
    for (int dx = lo[0]; dx <= hi[0]; ++dx) {
      for (int dy = lo[1]; dy <= hi[1]; ++dy) {
        for (int dz = lo[2]; dz <= hi[2]; ++dz) {
          const std::uint64_t key = CellKey(static_cast<std::int64_t>(c[0]) + dx, static_cast<std::int64_t>(c[1]) + dy,
                                            static_cast<std::int64_t>(c[2]) + dz);
          for (std::uint32_t r = cells.Head(key); r != kNone; r = next[r]) {
            const Point3D& q = out[r];
            if (r < found && std::fabs(q.x - p.x) <= kWeld && std::fabs(q.y - p.y) <= kWeld &&
                std::fabs(q.z - p.z) <= kWeld) {
              found = r;
            }
          }
        }
      }
    }
    if (found == kNone) {
      found = static_cast<std::uint32_t>(out.size());
      out.push_back(p);
      std::uint32_t& head = cells.Head(CellKey(static_cast<std::int64_t>(c[0]), static_cast<std::int64_t>(c[1]),
                                               static_cast<std::int64_t>(c[2])));
      next.push_back(head);
      head = found;
    }
    number[i] = found;
  }
}

// The vertices of each triangle's corner: for every vertex the triangles at
// it (first[v] .. first[v + 1] in at).
struct TrianglesAtVertices {
  std::vector<std::uint32_t> first;
  std::vector<std::uint32_t> at;

  TrianglesAtVertices(const std::vector<TriangleCorners>& triangles, std::size_t vertices) : first(vertices + 1, 0) {
    for (const TriangleCorners& t : triangles) {
      for (const std::uint32_t v : t) ++first[v + 1];
    }
    for (std::size_t v = 1; v < first.size(); ++v) first[v] += first[v - 1];
    at.resize(first.back());
    std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
    for (std::uint32_t t = 0; t < triangles.size(); ++t) {
      for (const std::uint32_t v : triangles[t]) at[fill[v]++] = t;
    }
  }
};

// Where a triangle with side u-v turns about the line u-v (radians, from a
// fixed half-plane through it, the right-hand way about v - u): the angle of
// its third corner w.
double TurnAbout(const Point3D& u, const Point3D& v, const Point3D& w) {
  const Point3D d = v - u;
  // A direction across d, and the one a quarter turn on.
  const Point3D a = std::fabs(d.x) <= std::fabs(d.y) && std::fabs(d.x) <= std::fabs(d.z)
                        ? Point3D{1, 0, 0}
                        : (std::fabs(d.y) <= std::fabs(d.z) ? Point3D{0, 1, 0} : Point3D{0, 0, 1});
  const Point3D e1 = Cross(d, a), e2 = Cross(d, e1);
  const Point3D r = w - u;
  return std::atan2(Dot(r, e2), Dot(r, e1));
}

// The partner across side u -> v of triangle t when several triangles meet
// at the side, as many running u -> v as v -> u (solids that touch along an
// edge): the triangle next to t about the line, on t's inner side (a
// triangle running v -> u, which bounds the same wedge of solid). kNone when
// that neighbour runs the same way as t.
std::uint32_t PartnerAbout(const std::vector<Point3D>& points, const std::vector<TriangleCorners>& triangles,
                           std::size_t t, std::uint32_t u, std::uint32_t v,
                           const std::vector<std::pair<std::uint32_t, int>>& sides) {
  const auto third = [&](std::uint32_t triangle) {
    for (const std::uint32_t x : triangles[triangle]) {
      if (x != u && x != v) return x;
    }
    return u;
  };
  const double own = TurnAbout(points[u], points[v], points[third(static_cast<std::uint32_t>(t))]);
  // The nearest turn below t's own (cyclically): the inner side of t lies
  // against the right-hand turn about u -> v.
  double best = 0.0;
  std::uint32_t found = kNone;
  bool backward = false;
  for (const auto& [triangle, side] : sides) {
    if (triangle == t) continue;
    double gap = own - TurnAbout(points[u], points[v], points[third(triangle)]);
    if (gap <= 0.0) gap += 2.0 * std::numbers::pi;
    if (found == kNone || gap < best) {
      best = gap;
      found = triangle * 3 + static_cast<std::uint32_t>(side);
      const TriangleCorners& o = triangles[triangle];
      backward = o[static_cast<std::size_t>(side)] == v;
    }
  }
  return backward ? found : kNone;
}

// Fills across; false when some directed side is not met as often as its
// reverse, or where several meet, the neighbours about it do not alternate.
bool Pair(const std::vector<Point3D>& points, const std::vector<TriangleCorners>& triangles, std::vector<std::uint32_t>& across) {
  const TrianglesAtVertices around(triangles, points.size());
  across.assign(triangles.size() * 3, kNone);
  const std::size_t blocks = (triangles.size() + kBlock - 1) / kBlock;
  std::vector<char> good(blocks, 1);
  ParallelFor(blocks, LoadingThreads(), [&](std::size_t b) {
    std::vector<std::pair<std::uint32_t, int>> sides;
    for (std::size_t t = b * kBlock; t < std::min(triangles.size(), (b + 1) * kBlock); ++t) {
      for (int s = 0; s < 3; ++s) {
        const std::uint32_t u = triangles[t][static_cast<std::size_t>(s)];
        const std::uint32_t v = triangles[t][static_cast<std::size_t>((s + 1) % 3)];
        int forward = 0, backward = 0;
        std::uint32_t other = kNone;
        sides.clear();
        for (std::uint32_t k = around.first[v]; k < around.first[v + 1]; ++k) {
          const TriangleCorners& o = triangles[around.at[k]];
          for (int r = 0; r < 3; ++r) {
            const std::uint32_t x = o[static_cast<std::size_t>(r)], y = o[static_cast<std::size_t>((r + 1) % 3)];
            if (x == u && y == v) {
              ++forward;
              sides.push_back({around.at[k], r});
            }
            if (x == v && y == u) {
              ++backward;
              other = around.at[k] * 3 + static_cast<std::uint32_t>(r);
              sides.push_back({around.at[k], r});
            }
          }
        }
        if (forward != backward || forward == 0) {
          good[b] = 0;
          continue;
        }
        if (forward > 1) other = PartnerAbout(points, triangles, t, u, v, sides);
        if (other == kNone) good[b] = 0;
        across[t * 3 + static_cast<std::size_t>(s)] = other;
      }
    }
  });
  return std::all_of(good.begin(), good.end(), [](char g) { return g != 0; });
}

// The volume the triangles bound (six times it), right-hand normals out,
// and the sum of the magnitudes of its terms.
std::pair<double, double> Volume(const std::vector<Point3D>& vertices, const std::vector<TriangleCorners>& triangles) {
  if (triangles.empty()) return {0.0, 0.0};
  const Point3D o = vertices[triangles[0][0]];
  const std::size_t blocks = (triangles.size() + kBlock - 1) / kBlock;
  std::vector<double> sums(blocks, 0.0), sizes(blocks, 0.0);
  ParallelFor(blocks, LoadingThreads(), [&](std::size_t b) {
    for (std::size_t t = b * kBlock; t < std::min(triangles.size(), (b + 1) * kBlock); ++t) {
      const Point3D a = vertices[triangles[t][0]] - o, c = vertices[triangles[t][1]] - o, d = vertices[triangles[t][2]] - o;
      const double v = Dot(a, Cross(c, d));
      sums[b] += v;
      sizes[b] += std::fabs(v);
    }
  });
  double sum = 0.0, size = 0.0;
  for (std::size_t b = 0; b < blocks; ++b) {
    sum += sums[b];
    size += sizes[b];
  }
  return {sum, size};
}

// Whether the three distinct points lie on one line.
bool Collinear(const Point3D& a, const Point3D& b, const Point3D& c) {
  return Orient2DAlong(0, a, b, c) == 0 && Orient2DAlong(1, a, b, c) == 0 && Orient2DAlong(2, a, b, c) == 0;
}

// The triangles' corners for one mesh: welded, without the triangles that
// lost a corner, needles flipped away. False when the mesh has a vertex
// number outside its vertices or a needle that would not go.
bool Corners(const std::vector<TriangleCorners>& raw, const std::vector<std::uint32_t>& number, std::uint32_t offset,
             const std::vector<Point3D>& vertices, std::vector<TriangleCorners>& out) {
  out.clear();
  out.reserve(raw.size());
  bool needles = false;
  for (const TriangleCorners& r : raw) {
    const TriangleCorners t{number[offset + r[0]], number[offset + r[1]], number[offset + r[2]]};
    if (t[0] == t[1] || t[1] == t[2] || t[2] == t[0]) continue;
    out.push_back(t);
  }
  const std::size_t blocks = (out.size() + kBlock - 1) / kBlock;
  std::vector<char> found(blocks, 0);
  ParallelFor(blocks, LoadingThreads(), [&](std::size_t b) {
    for (std::size_t t = b * kBlock; t < std::min(out.size(), (b + 1) * kBlock); ++t) {
      const Point3D& p = vertices[out[t][0]];
      const Point3D n = Cross(vertices[out[t][1]] - p, vertices[out[t][2]] - p);
      // A normal well away from 0 needs no exact look.
      if (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z) > 1e-20) continue;
      if (Collinear(p, vertices[out[t][1]], vertices[out[t][2]])) found[b] = 1;
    }
  });
  needles = std::any_of(found.begin(), found.end(), [](char f) { return f != 0; });
  return !needles || RemoveNeedles(vertices, out);
}

void ReadOne(const std::vector<TriangleCorners>& raw, const std::vector<std::uint32_t>& number, std::uint32_t offset,
             const std::vector<Point3D>& vertices, bool hasFaces, SolidMesh& mesh, bool& closed) {
  // A mesh without faces bounds the empty solid (the empty result of an
  // earlier boolean).
  closed = !hasFaces;
  if (!hasFaces) return;
  if (!Corners(raw, number, offset, vertices, mesh.triangles) || mesh.triangles.empty()) return;
  const auto [volume, size] = Volume(vertices, mesh.triangles);
  if (!(std::fabs(volume) > 1e-12 * size)) return;
  if (volume < 0.0) {
    for (TriangleCorners& t : mesh.triangles) std::swap(t[1], t[2]);
  }
  closed = Pair(vertices, mesh.triangles, mesh.across);
}

}  // namespace

void ReadSolids(const BRepModel3& first, const BRepModel3* second, SolidPair& out) {
  const BRepModel3* meshes[2] = {&first, second};
  std::vector<TriangleCorners> raw[2];
  bool valid[2] = {false, false};
  double largest = 0.0;
  std::vector<Point3D> points;
  std::uint32_t offset[2] = {0, 0};
  for (int m = 0; m < 2; ++m) {
    if (meshes[m] == nullptr) continue;
    const BRepModel3& mesh = *meshes[m];
    valid[m] = FanTriangles(mesh, raw[m]);
    offset[m] = static_cast<std::uint32_t>(points.size());
    for (std::uint32_t i = 0; i < mesh.vertices.Count(); ++i) {
      const Point3D& p = mesh.vertices[i];
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) valid[m] = false;
      points.push_back(p);
    }
    if (!valid[m]) continue;
    for (std::uint32_t i = 0; i < mesh.vertices.Count(); ++i) {
      const Point3D& p = mesh.vertices[i];
      largest = std::max({largest, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    }
  }
  // The largest coordinate scaled into [0.5, 1).
  int exponent = 0;
  if (largest > 0.0) std::frexp(largest, &exponent);
  out.unscale = std::ldexp(1.0, exponent);
  for (Point3D& p : points) {
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) {
      p = {std::ldexp(p.x, -exponent), std::ldexp(p.y, -exponent), std::ldexp(p.z, -exponent)};
    } else {
      p = {};
    }
  }
  if (BreakRequested()) return;
  std::vector<std::uint32_t> number;
  out.vertices.clear();
  Weld(points, number, out.vertices);
  for (int m = 0; m < 2; ++m) {
    out.closed[m] = false;
    out.mesh[m] = SolidMesh{};
    if (!valid[m] || BreakRequested()) continue;
    ReadOne(raw[m], number, offset[m], out.vertices, meshes[m]->faces.Count() > 0, out.mesh[m], out.closed[m]);
  }
}

bool IsClosedSolid(const BRepModel3& mesh) {
  SolidPair solid;
  ReadSolids(mesh, nullptr, solid);
  return solid.closed[0];
}

bool RemoveNeedles(const std::vector<Point3D>& vertices, std::vector<TriangleCorners>& triangles) {
  // The triangle of each directed side.
  std::unordered_map<std::uint64_t, std::uint32_t> side;
  const auto key = [](std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; };
  for (std::uint32_t t = 0; t < triangles.size(); ++t) {
    for (int s = 0; s < 3; ++s) side[key(triangles[t][s], triangles[t][(s + 1) % 3])] = t;
  }
  std::vector<char> gone(triangles.size(), 0);
  const auto needle = [&](std::uint32_t t) {
    const TriangleCorners& c = triangles[t];
    return gone[t] == 0 && Collinear(vertices[c[0]], vertices[c[1]], vertices[c[2]]);
  };
  const auto drop = [&](std::uint32_t t) {
    for (int s = 0; s < 3; ++s) side.erase(key(triangles[t][s], triangles[t][(s + 1) % 3]));
  };
  const auto enter = [&](std::uint32_t t) {
    for (int s = 0; s < 3; ++s) side[key(triangles[t][s], triangles[t][(s + 1) % 3])] = t;
  };
  std::vector<std::uint32_t> work;
  for (std::uint32_t t = 0; t < triangles.size(); ++t) {
    if (needle(t)) work.push_back(t);
  }
  std::size_t flips = 0;
  const std::size_t limit = 16 * work.size() + 64;
  while (!work.empty()) {
    const std::uint32_t t = work.back();
    work.pop_back();
    if (!needle(t)) continue;
    if (++flips > limit) return false;
    // Turn the corners so that the middle one comes last: along the axis of
    // the points' largest spread it lies between the other two.
    TriangleCorners c = triangles[t];
    const Point3D* p[3] = {&vertices[c[0]], &vertices[c[1]], &vertices[c[2]]};
    int axis = 0;
    double spread = -1.0;
    for (int k = 0; k < 3; ++k) {
      const auto at = [k](const Point3D* q) { return k == 0 ? q->x : (k == 1 ? q->y : q->z); };
      const double s = std::max({at(p[0]), at(p[1]), at(p[2])}) - std::min({at(p[0]), at(p[1]), at(p[2])});
      if (s > spread) {
        spread = s;
        axis = k;
      }
    }
    const auto at = [axis](const Point3D& q) { return axis == 0 ? q.x : (axis == 1 ? q.y : q.z); };
    int middle = 0;
    for (int k = 0; k < 3; ++k) {
      const double v = at(*p[k]), u = at(*p[(k + 1) % 3]), w = at(*p[(k + 2) % 3]);
      if ((u < v && v < w) || (w < v && v < u)) middle = k;
    }
    std::rotate(c.begin(), c.begin() + (middle + 1) % 3, c.end());
    const std::uint32_t a = c[0], b = c[1], m = c[2];
    const auto found = side.find(key(b, a));
    if (found == side.end()) return false;
    const std::uint32_t u = found->second;
    std::uint32_t d = triangles[u][0];
    for (const std::uint32_t v : triangles[u]) {
      if (v != a && v != b) d = v;
    }
    drop(t);
    drop(u);
    if (d == m) {
      // The same three corners the other way round: both go.
      gone[t] = gone[u] = 1;
      continue;
    }
    triangles[t] = {m, a, d};
    triangles[u] = {b, m, d};
    enter(t);
    enter(u);
    work.push_back(t);
    work.push_back(u);
  }
  std::size_t kept = 0;
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    if (gone[t] == 0) triangles[kept++] = triangles[t];
  }
  triangles.resize(kept);
  return true;
}

}  // namespace zavo
