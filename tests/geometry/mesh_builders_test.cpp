/*
 * Checks the mesh builders (box, grid, face list) and the point lookup FindNearVertex. Results are
 * read back through Vertices, which copies the vertex table, and through Contours, which lists
 * each face's first contour as signed 1-based vertex numbers; in the grid checks a negative entry
 * marks the edge leaving that vertex as hidden. DistinctTable supplies grid points whose x and y
 * are their row and column, so any edge's grid step can be read off its end points. Edge checks
 * call BuildEdges first and then read each edge's first and second vertex numbers.
 */
#include "geometry/mesh_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "mesh_fixtures.h"

namespace {

using zavo::test::MakeMesh;

using zavo::test::Contours;

std::vector<Point3D> Vertices(const BRepModel3& mesh) {
  std::vector<Point3D> out;
  for (std::uint32_t i = 0; i < mesh.vertices.Count(); ++i) out.push_back(mesh.vertices[i]);
  return out;
}

// Each point is distinct because x is its row and y its column; row 2, column 3 gives {2, 3, 0.6}.
Table<Point3D> DistinctTable(std::uint32_t rows, std::uint32_t cols) {
  Table<Point3D> t(rows, cols);
  for (std::uint32_t r = 0; r < rows; ++r) {
    for (std::uint32_t c = 0; c < cols; ++c) t[r][c] = {double(r), double(c), 0.1 * r * c};
  }
  return t;
}

TEST(MeshBuilders, BoxMesh) {
  const auto mesh = MakeBoxBRep("crate", -1, 2, -3, 4, -5, 6);
  EXPECT_STREQ(mesh->name.Text(), "crate");
  const std::vector<Point3D> expected = {{-1, -3, -5}, {2, -3, -5}, {2, 4, -5}, {-1, 4, -5},
                                         {-1, -3, 6},  {2, -3, 6},  {2, 4, 6},  {-1, 4, 6}};
  EXPECT_EQ(Vertices(*mesh), expected);
  const std::vector<std::vector<int>> faces = {{1, 2, 3, 4}, {5, 8, 7, 6}, {1, 4, 8, 5},
                                               {2, 6, 7, 3}, {4, 3, 7, 8}, {1, 5, 6, 2}};
  EXPECT_EQ(Contours(*mesh), faces);
  // All six faces run the same way round: their normals all point inward or
  // all outward, and are the axis directions.
  const Point3D centre{0.5, 0.5, 0.5};
  // The centre is the box's midpoint: ((-1 + 2) / 2, (-3 + 4) / 2, (-5 + 6) / 2). Counting normals
  // that point away from it accepts either winding, as long as all six faces agree.
  int outward = 0;
  for (std::uint32_t f = 0; f < 6; ++f) {
    const Face3& face = mesh->faces[f];
    EXPECT_NEAR(Length(face.UnitNormal()), 1.0, 1e-12);
    if (Dot(face.UnitNormal(), face.contours.First()->Centroid(mesh->vertices) - centre) > 0) ++outward;
  }
  EXPECT_TRUE(outward == 0 || outward == 6) << outward;
  mesh->BuildEdges();
  EXPECT_EQ(mesh->edges.Count(), 12u);
  // A box of six quads has 12 edges, and none of them has a negated first vertex, so none is
  // marked hidden.
  for (std::uint32_t e = 0; e < mesh->edges.Count(); ++e) EXPECT_GT(mesh->edges[e].first, 0);
}

TEST(MeshBuilders, GridMeshSmallTables) {
  struct Case {
    std::uint32_t n;
    std::uint32_t vertices;
    std::vector<std::vector<int>> firstFaces;
    std::uint32_t faces;
  };
  // A table of side n gives n * n vertices and 2 * (n - 1)^2 triangles, so sides 0 and 1 make no
  // faces at all.
  const std::vector<Case> cases = {
      {0, 0, {}, 0},
      {1, 1, {}, 0},
      {2, 4, {{1, -2, 3}, {2, 4, -3}}, 2},
      {3, 9, {{1, -2, 4}, {2, 5, -4}}, 8},
  };
  for (const Case& k : cases) {
    const auto mesh = MakeGridBRep("g", DistinctTable(k.n, k.n));
    EXPECT_STREQ(mesh->name.Text(), "g");
    EXPECT_EQ(mesh->vertices.Count(), k.vertices) << k.n;
    ASSERT_EQ(mesh->faces.Count(), k.faces) << k.n;
    const std::vector<std::vector<int>> all = Contours(*mesh);
    // Only the leading faces listed for each case are compared.
    EXPECT_EQ(std::vector<std::vector<int>>(all.begin(), all.begin() + k.firstFaces.size()), k.firstFaces) << k.n;
  }
}

TEST(MeshBuilders, GridMeshNumbersColumnByColumnAndHidesTheDiagonals) {
  const std::uint32_t n = 5;
  const Table<Point3D> table = DistinctTable(n, n);
  const auto mesh = MakeGridBRep("g", table);
  ASSERT_EQ(mesh->vertices.Count(), n * n);
  ASSERT_EQ(mesh->faces.Count(), 2 * (n - 1) * (n - 1));
  for (std::uint32_t r = 0; r < n; ++r) {
    // Vertices are stored column by column; with n = 5, row 1 and column 2 sit at index 2 * 5 + 1
    // = 11.
    for (std::uint32_t c = 0; c < n; ++c) EXPECT_EQ(mesh->vertices[c * n + r], table[r][c]);
  }
  const auto V = [&](std::uint32_t r, std::uint32_t c) { return int(c * n + r + 1); };
  const std::vector<std::vector<int>> faces = Contours(*mesh);
  for (std::uint32_t r = 0; r + 1 < n; ++r) {
    for (std::uint32_t c = 0; c + 1 < n; ++c) {
      // Cell (r, c) makes two consecutive triangles; with n = 5, cell (1, 2) gives faces 12 and
      // 13. The negated corner starts the edge from V(r+1, c) to V(r, c+1), which is the cell's
      // diagonal.
      const std::size_t f = 2 * (r * (n - 1) + c);
      EXPECT_EQ(faces[f], (std::vector<int>{V(r, c), -V(r + 1, c), V(r, c + 1)}));
      EXPECT_EQ(faces[f + 1], (std::vector<int>{V(r + 1, c), V(r + 1, c + 1), -V(r, c + 1)}));
    }
  }
  // The visible edges are exactly the grid lines, the hidden ones the diagonals.
  mesh->BuildEdges();
  std::uint32_t visible = 0, hidden = 0;
  for (std::uint32_t e = 0; e < mesh->edges.Count(); ++e) {
    const GEO_BRepEdge& edge = mesh->edges[e];
    // The sign of first is the hidden flag: its absolute value is the 1-based vertex number, so
    // subtract 1 to get the table index.
    const Point3D a = mesh->vertices[std::uint32_t(std::abs(edge.first)) - 1];
    const Point3D b = mesh->vertices[std::uint32_t(edge.second) - 1];
    // Grid lines join points one row or one column apart (distance 1); a diagonal moves one of
    // each (distance 2).
    const double steps = std::abs(a.x - b.x) + std::abs(a.y - b.y);
    if (edge.first > 0) {
      ++visible;
      EXPECT_EQ(steps, 1.0);
    } else {
      ++hidden;
      EXPECT_EQ(steps, 2.0);
    }
  }
  // Each edge is counted once. For n = 5 there are 2 * 5 * 4 = 40 grid lines and 4 * 4 = 16
  // diagonals.
  EXPECT_EQ(visible, 2 * n * (n - 1));
  EXPECT_EQ(hidden, (n - 1) * (n - 1));
}

TEST(MeshBuilders, GridMeshKeepsPolesAndSeams) {
  // A closed surface of revolution: row 0 is one pole, row n - 1 the other,
  // the last column repeats the first.
  const std::uint32_t n = 6;
  Table<Point3D> t(n, n);
  for (std::uint32_t r = 0; r < n; ++r) {
    const double phi = std::numbers::pi * r / (n - 1);
    for (std::uint32_t c = 0; c < n; ++c) {
      // Taking c % (n - 1) makes the last column's angle equal to the first column's, so the seam
      // points coincide exactly.
      const double theta = 2 * std::numbers::pi * (c % (n - 1)) / (n - 1);
      t[r][c] = {std::sin(phi) * std::cos(theta), std::sin(phi) * std::sin(theta), std::cos(phi)};
      if (r == 0 || r == n - 1) t[r][c] = {0, 0, std::cos(phi)};
    }
  }
  const auto mesh = MakeGridBRep("sphere", t);
  EXPECT_EQ(mesh->vertices.Count(), n * n);
  EXPECT_EQ(mesh->faces.Count(), 2 * (n - 1) * (n - 1));
  // The first triangle of a cell at the pole has two equal corners: it stays.
  EXPECT_EQ(mesh->vertices[0], mesh->vertices[n]);
  EXPECT_EQ(Contours(*mesh)[0], (std::vector<int>{1, -2, int(n) + 1}));
}

TEST(MeshBuilders, GridMeshOfARectangularTable) {
  const Table<Point3D> table = DistinctTable(2, 3);
  const auto mesh = MakeGridBRep("g", table);
  ASSERT_EQ(mesh->vertices.Count(), 6u);
  for (std::uint32_t r = 0; r < 2; ++r) {
    // With 2 rows the column stride is 2, not the column count; 1 × 2 cells give 4 triangles.
    for (std::uint32_t c = 0; c < 3; ++c) EXPECT_EQ(mesh->vertices[c * 2 + r], table[r][c]);
  }
  const std::vector<std::vector<int>> faces = {{1, -2, 3}, {2, 4, -3}, {3, -4, 5}, {4, 6, -5}};
  EXPECT_EQ(Contours(*mesh), faces);
}

TEST(MeshBuilders, FindNearVertex) {
  struct Case {
    const char* what;
    std::vector<Point3D> points;
    Point3D p;
    double tolerance;
    int found;
    long index;
  };
  // A hit needs a distance strictly below the tolerance (1e-3 at a tolerance of 1e-3 misses), and
  // a tolerance of 0 needs exact equality. The nearest point wins, and on equal distances the
  // earlier one wins. The index is 0-based.
  const std::vector<Case> cases = {
      {"exact, first of equals", {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 0, 0}, 0.0, 1, 1},
      {"exact, near is not equal", {{1e-300, 0, 0}}, {0, 0, 0}, 0.0, 0, -7},
      {"within", {{5e-4, 0, 0}}, {0, 0, 0}, 1e-3, 1, 0},
      {"at the tolerance", {{1e-3, 0, 0}}, {0, 0, 0}, 1e-3, 0, -7},
      {"nearest wins", {{0, 4e-4, 0}, {0, 0, 2e-4}, {0, 9e-4, 0}}, {0, 0, 0}, 1e-3, 1, 1},
      {"earliest of equal distances", {{2, 0, 0}, {0, 0, 3e-4}, {0, 3e-4, 0}}, {0, 0, 0}, 1e-3, 1, 1},
      {"none collected", {}, {0, 0, 0}, 1.0, 0, -7},
  };
  for (const Case& k : cases) {
    FragmentedSeq<Point3D, long> points;
    points.SetSize(long(k.points.size()));
    for (long i = 0; i < points.Size(); ++i) points[i] = k.points[std::size_t(i)];
    // The -7 sentinel shows that a miss leaves index unchanged.
    long index = -7;
    EXPECT_EQ(FindNearVertex(points, k.p, k.tolerance, index), k.found) << k.what;
    EXPECT_EQ(index, k.index) << k.what;
  }
}

TEST(MeshBuilders, FaceListMesh) {
  struct Case {
    const char* what;
    double offset;  // of the second triangle's shared corners
    double tolerance;
    std::uint32_t vertices;
    std::vector<std::vector<int>> faces;
  };
  // The second triangle's first two corners lie over the first triangle's vertices 3 and 2,
  // shifted by offset in z. When they merge the mesh has 4 vertices and the second face is {3, 2,
  // 4}; otherwise all six corners stay separate.
  const std::vector<Case> cases = {
      {"shared exactly", 0.0, 0.0, 4, {{1, 2, 3}, {3, 2, 4}}},
      {"5e-4 apart merge", 5e-4, 1e-3, 4, {{1, 2, 3}, {3, 2, 4}}},
      {"1e-3 apart stay", 1e-3, 1e-3, 6, {{1, 2, 3}, {4, 5, 6}}},
      {"no tolerance, not equal", 5e-4, 0.0, 6, {{1, 2, 3}, {4, 5, 6}}},
  };
  for (const Case& k : cases) {
    List<GEO_RawTriangle3> list;
    list.Append(new GEO_RawTriangle3({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    list.Append(new GEO_RawTriangle3({0, 1, k.offset}, {1, 0, k.offset}, {1, 1, 0}));
    const auto mesh = MakeFaceListBRep("fl", list, k.tolerance);
    EXPECT_STREQ(mesh->name.Text(), "fl");
    EXPECT_EQ(mesh->vertices.Count(), k.vertices) << k.what;
    EXPECT_EQ(Contours(*mesh), k.faces) << k.what;
    // A merged corner keeps the earlier point.
    EXPECT_EQ(mesh->vertices[0], (Point3D{0, 0, 0})) << k.what;
    // Vertex 3 keeps the first triangle's {0, 1, 0}, not the shifted corner.
    EXPECT_EQ(mesh->vertices[2], (Point3D{0, 1, 0})) << k.what;
  }
  List<GEO_RawTriangle3> empty;
  // An empty triangle list gives a mesh with no vertices and no faces.
  const auto none = MakeFaceListBRep("e", empty, 0.0);
  EXPECT_EQ(none->vertices.Count(), 0u);
  EXPECT_EQ(none->faces.Count(), 0u);
}

TEST(MeshBuilders, FaceListMergesExactlyAsTheLinearSearch) {
  // -0.0 and 0.0 are one point, a NaN is equal to nothing, the first equal
  // point wins; the hashed merge must answer as FindNearVertex does.
  const double nan = std::nan("");
  List<GEO_RawTriangle3> list;
  list.Append(new GEO_RawTriangle3({0, 0, 0}, {1, 0, 0}, {0, 1, nan}));
  list.Append(new GEO_RawTriangle3({-0.0, 0, -0.0}, {0, 1, nan}, {1, 0, 0}));
  list.Append(new GEO_RawTriangle3({2, 2, 2}, {2, 2, 2}, {1, 0, 0}));
  const auto mesh = MakeFaceListBRep("h", list, 0.0);
  // Traced: {-0, 0, -0} matches vertex 1. The second NaN point matches nothing and becomes vertex
  // 4. {2, 2, 2} becomes vertex 5 and its repeat reuses it, so there are 5 vertices in all.
  EXPECT_EQ(mesh->vertices.Count(), 5u);
  EXPECT_EQ(Contours(*mesh), (std::vector<std::vector<int>>{{1, 2, 3}, {1, 4, 2}, {5, 5, 2}}));
  // Vertex 1 holds the first triangle's +0.0, not the later -0.0.
  EXPECT_FALSE(std::signbit(mesh->vertices[0].x));
}

}  // namespace
