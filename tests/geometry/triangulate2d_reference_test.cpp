// The triangulation against the plain search it replaces (kept in
// reference_triangulate2d.h): the same triangles, corner for corner, in the
// same order, for points in a triangle with segments between them as the
// mesh booleans hand them over, points on the sides, points that merge,
// repeated and crossing constraints.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "geometry/reference_triangulate2d.h"
#include "geometry/triangulate2d.h"

namespace {

struct Input {
  FragmentedSeq<Point2D, long> points;
  Seq<PreEdge> constraints;
};

std::vector<std::array<double, 6>> Listed(const List<ETri2D>& tris) {
  std::vector<std::array<double, 6>> out;
  for (const ETri2D& t : tris) {
    out.push_back({t.corners[0].x, t.corners[0].y, t.corners[1].x, t.corners[1].y, t.corners[2].x, t.corners[2].y});
  }
  return out;
}

void ExpectAsThePlainSearch(const Input& in, const std::string& what) {
  const auto fast = Triangulate2D(in.points, in.constraints);
  const auto plain = zavo::reference::PlainTriangulate2D(in.points, in.constraints);
  EXPECT_EQ(Listed(*fast), Listed(*plain)) << what;
}

// The triangle's corners, then points inside it, on its sides and at or
// near earlier points, and constraints between them: chords between the
// sides and segments inside, some repeated, reversed or of no length.
Input RandomInput(unsigned seed, int extra) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(0, 1);
  Input in;
  std::vector<Point2D> p = {{0.3, -0.7}, {4.1, 0.2}, {1.3, 3.3}};
  const auto onSide = [&](int k) {
    const Point2D& a = p[static_cast<std::size_t>(k)];
    const Point2D& b = p[static_cast<std::size_t>((k + 1) % 3)];
    const double t = u(gen);
    return Point2D{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
  };
  for (int k = 0; k < extra; ++k) {
    const int kind = static_cast<int>(u(gen) * 5);
    if (kind == 0) {
      p.push_back(onSide(static_cast<int>(u(gen) * 3)));
    } else if (kind == 1 && p.size() > 3) {
      const Point2D& q = p[static_cast<std::size_t>(u(gen) * static_cast<double>(p.size()))];
      p.push_back({q.x + (u(gen) - 0.5) * 1e-10, q.y + (u(gen) - 0.5) * 1e-10});  // merges, or nearly
    } else {
      double a = u(gen), b = u(gen);
      if (a + b > 1) {
        a = 1 - a;
        b = 1 - b;
      }
      p.push_back({p[0].x + a * (p[1].x - p[0].x) + b * (p[2].x - p[0].x),
                   p[0].y + a * (p[1].y - p[0].y) + b * (p[2].y - p[0].y)});
    }
  }
  in.points.SetSize(static_cast<long>(p.size()));
  for (std::size_t k = 0; k < p.size(); ++k) in.points[static_cast<long>(k)] = p[k];
  std::vector<PreEdge> edges;
  const int n = static_cast<int>(p.size());
  for (int k = 3; k + 1 < n; k += 2) edges.push_back({k, k + 1});
  if (n > 5) {
    edges.push_back({4, 3});            // reversed repeat
    edges.push_back({5, 5});            // no length
    edges.push_back({3, n - 1});        // may cross others
  }
  in.constraints.SetSize(static_cast<std::uint32_t>(edges.size()));
  for (std::uint32_t k = 0; k < in.constraints.Count(); ++k) in.constraints[k] = edges[k];
  return in;
}

TEST(Triangulate2DReference, RandomPointsAndSegmentsAsThePlainSearch) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    ExpectAsThePlainSearch(RandomInput(seed, static_cast<int>(seed % 23)), "seed " + std::to_string(seed));
  }
  for (unsigned seed = 61; seed <= 64; ++seed) {
    ExpectAsThePlainSearch(RandomInput(seed, 70), "seed " + std::to_string(seed));
  }
}

TEST(Triangulate2DReference, AChainOfChordsAcrossATriangleAsThePlainSearch) {
  // A curve of 40 segments from one side to another, as a fine mesh cuts a
  // large triangle, with its end points on the sides.
  Input in;
  std::vector<Point2D> p = {{-1, -1}, {3, -1}, {-1, 2.5}};
  for (int k = 0; k <= 40; ++k) {
    const double t = k / 40.0;
    p.push_back({-1 + 3.2 * t, -1 + 1.7 * std::sin(3.1 * t) + 0.0 * t});
  }
  p[3].y = -1;  // starts on the lower side
  in.points.SetSize(static_cast<long>(p.size()));
  for (std::size_t k = 0; k < p.size(); ++k) in.points[static_cast<long>(k)] = p[k];
  in.constraints.SetSize(40);
  for (int k = 0; k < 40; ++k) in.constraints[static_cast<std::uint32_t>(k)] = {3 + k, 4 + k};
  ExpectAsThePlainSearch(in, "chain");
}

}  // namespace
