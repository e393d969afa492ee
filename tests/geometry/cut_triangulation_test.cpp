// The split of one triangle along points and segments: the pieces tile the
// triangle (each turns as it does, their areas add up to its area, their
// number is 2 i + h - 2 for i inner points and h on its boundary), every
// segment is a chain of piece sides (split where it passes through a point),
// and thousands of points and segments on one triangle split in one go.

#include "geometry/cut_triangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "geometry/exact_predicates.h"

namespace {

using zavo::CutLabel;
using zavo::CutNotePoint;
using zavo::CutNoteSegment;
using zavo::CutPiece;

// The triangle (0, 0), (4, 0), (0, 4) in the plane z = 0.25 x + 0.125 y +
// 0.5 (seen along z), turned either way, with points and segments on it;
// the points on its sides lie on them exactly.
struct Split {
  std::vector<Point3D> vertices;
  std::vector<CutNotePoint> points;
  std::vector<CutNoteSegment> segments;
  std::uint32_t corners[3] = {0, 1, 2};

  explicit Split(bool clockwise) {
    vertices = {At(0, 0), At(4, 0), At(0, 4)};
    if (clockwise) std::swap(vertices[1], vertices[2]);
  }
  static Point3D At(double x, double y) { return {x, y, 0.25 * x + 0.125 * y + 0.5}; }
  std::uint32_t Add(double x, double y, std::int8_t where) {
    vertices.push_back(At(x, y));
    const auto id = static_cast<std::uint32_t>(vertices.size() - 1);
    points.push_back({id, where});
    return id;
  }
  // The side from corner s to corner s + 1.
  std::int8_t Side(double x, double y) const {
    for (int k = 0; k < 3; ++k) {
      const Point3D& p = vertices[static_cast<std::size_t>(k)];
      const Point3D& q = vertices[static_cast<std::size_t>((k + 1) % 3)];
      if ((q.x - p.x) * (y - p.y) == (q.y - p.y) * (x - p.x)) return static_cast<std::int8_t>(zavo::kOnSide + k);
    }
    return zavo::kInside;
  }
  std::uint32_t AddOnSide(double x, double y) { return Add(x, y, Side(x, y)); }
};

double Area2(const std::vector<Point3D>& v, const std::uint32_t (&t)[3]) {
  return (v[t[1]].x - v[t[0]].x) * (v[t[2]].y - v[t[0]].y) - (v[t[2]].x - v[t[0]].x) * (v[t[1]].y - v[t[0]].y);
}

// Checks the tiling and the segments' chains.
void ExpectTiling(const Split& s, const std::vector<CutPiece>& pieces, const std::vector<CutLabel>& labels,
                  std::size_t inner, std::size_t boundary) {
  ASSERT_EQ(pieces.size(), 2 * inner + boundary - 2);
  const double whole = Area2(s.vertices, s.corners);
  double sum = 0;
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> sides;
  std::set<std::pair<std::uint32_t, std::uint32_t>> constrained;
  for (const CutPiece& p : pieces) {
    const double a = Area2(s.vertices, p.v);
    EXPECT_GT(a * whole, 0);
    sum += a;
    for (int k = 0; k < 3; ++k) {
      ++sides[{p.v[k], p.v[(k + 1) % 3]}];
      if (p.constrained & (1 << k)) constrained.insert({std::min(p.v[k], p.v[(k + 1) % 3]), std::max(p.v[k], p.v[(k + 1) % 3])});
    }
  }
  EXPECT_NEAR(sum, whole, 1e-12 * std::fabs(whole));
  // Each side inside once each way.
  for (const auto& [side, n] : sides) {
    EXPECT_EQ(n, 1);
    const auto back = sides.find({side.second, side.first});
    if (back != sides.end()) {
      EXPECT_EQ(back->second, 1);
    }
  }
  // Every segment is a chain of constrained sides with its label.
  for (const CutNoteSegment& seg : s.segments) {
    double covered = 0;
    for (const CutLabel& l : labels) {
      if (l.label != seg.label) continue;
      EXPECT_TRUE(constrained.count({l.from, l.to}) == 1);
      covered += std::hypot(s.vertices[l.to].x - s.vertices[l.from].x, s.vertices[l.to].y - s.vertices[l.from].y);
    }
    const double length =
        std::hypot(s.vertices[seg.to].x - s.vertices[seg.from].x, s.vertices[seg.to].y - s.vertices[seg.from].y);
    EXPECT_NEAR(covered, length, 1e-9) << seg.label;
  }
}

// The split of the triangle; false when it fails.
bool Triangulated(const Split& s, std::vector<CutPiece>& pieces, std::vector<CutLabel>& labels) {
  const std::vector<zavo::CutPoint> none;
  return zavo::TriangulateCut(s.corners, s.points, s.segments, zavo::CutPointTable(s.vertices, none), pieces, labels);
}

TEST(CutTriangulation, PointsAndSegmentsTileTheTriangle) {
  for (const bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise);
    Split s(clockwise);
    // Two points on the side along x, one on the slanted side, a row of four
    // inner points on one line (a segment across them is split three
    // times), and a chain from side to side.
    const std::uint32_t s0 = s.AddOnSide(1, 0), s1 = s.AddOnSide(2.5, 0), s2 = s.AddOnSide(1.5, 2.5);
    std::uint32_t row[4];
    for (int k = 0; k < 4; ++k) row[k] = s.Add(1.25 + 0.25 * k, 0.25, zavo::kInside);
    const std::uint32_t c1 = s.Add(0.8, 1.6, zavo::kInside), c2 = s.Add(0.6, 2.7, zavo::kInside);
    s.segments = {{row[0], row[3], 1}, {s0, c1, 2}, {c1, c2, 3}, {c2, s2, 4}, {s1, s2, 5}, {0, s0, 6}};
    std::vector<CutPiece> pieces;
    std::vector<CutLabel> labels;
    ASSERT_TRUE(Triangulated(s, pieces, labels));
    ExpectTiling(s, pieces, labels, 6, 6);
  }
}

TEST(CutTriangulation, ThousandsOfSegmentsOnOneTriangle) {
  // A staircase of 3000 points joined in a chain, each step a segment, and
  // 200 points on the sides: one split.
  Split s(false);
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<std::uint32_t> chain;
  for (int k = 0; k < 3000; ++k) chain.push_back(s.Add(0.2 + 2.5 * k / 3000.0, 0.3 + 0.8 * u(gen), zavo::kInside));
  for (int k = 0; k < 100; ++k) {
    const double x = 0.01 + 3.9 * (k + u(gen)) / 100.0;
    s.AddOnSide(x, 0);
    s.AddOnSide(0, x);
  }
  for (std::size_t k = 0; k + 1 < chain.size(); ++k) s.segments.push_back({chain[k], chain[k + 1], static_cast<std::uint32_t>(k)});
  std::vector<CutPiece> pieces;
  std::vector<CutLabel> labels;
  ASSERT_TRUE(Triangulated(s, pieces, labels));
  ExpectTiling(s, pieces, labels, 3000, 203);
}

TEST(CutTriangulation, CrossingSegmentsAreRefused) {
  Split s(false);
  const std::uint32_t a = s.Add(0.5, 0.5, zavo::kInside), b = s.Add(2, 1.5, zavo::kInside);
  const std::uint32_t c = s.Add(0.5, 1.5, zavo::kInside), d = s.Add(2, 0.5, zavo::kInside);
  s.segments = {{a, b, 1}, {c, d, 2}};
  std::vector<CutPiece> pieces;
  std::vector<CutLabel> labels;
  EXPECT_FALSE(Triangulated(s, pieces, labels));
  EXPECT_TRUE(pieces.empty());
}

}  // namespace
