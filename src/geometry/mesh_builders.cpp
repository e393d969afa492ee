/*
 * Builds BRepModel3 meshes whose faces are contours of signed 1-based vertex numbers, a negated
 * entry marking a hidden edge as in the grid and revolution layouts. Each builder fills the
 * vertices, appends contours through AddContour and finishes with UpdateFaces. MakeFaceListBRep
 * first deduplicates the loose corners: through a hash index for tolerance 0, through
 * FindNearVertex otherwise.
 */
#include "geometry/mesh_builders.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "foundation/runtime_error_box.h"
#include "geometry/exact_point_index.h"

namespace {

// A new contour of the given signed 1-based entries, appended to the face.
template <std::size_t N>
void AddContour(Face3& face, const std::int32_t (&entries)[N]) {
  auto* contour = new ContourFace3;
  contour->vertices.SetSize(static_cast<std::uint32_t>(N));
  // Entries are copied unchanged, signs included.
  for (std::uint32_t i = 0; i < N; ++i) contour->vertices[i] = entries[i];
  face.contours.Append(contour);
}

}  // namespace

std::unique_ptr<BRepModel3> MakeBoxBRep(const char* name, double xmin, double xmax, double ymin, double ymax,
                                        double zmin, double zmax) {
  auto mesh = std::make_unique<BRepModel3>(name);
  mesh->vertices.SetSize(8);
  const Point3D corners[8] = {{xmin, ymin, zmin}, {xmax, ymin, zmin}, {xmax, ymax, zmin}, {xmin, ymax, zmin},
                              {xmin, ymin, zmax}, {xmax, ymin, zmax}, {xmax, ymax, zmax}, {xmin, ymax, zmax}};
  for (std::uint32_t i = 0; i < 8; ++i) mesh->vertices[i] = corners[i];
  static constexpr std::int32_t kFaces[6][4] = {{1, 2, 3, 4}, {5, 8, 7, 6}, {1, 4, 8, 5},
                                                {2, 6, 7, 3}, {4, 3, 7, 8}, {1, 5, 6, 2}};
  mesh->faces.SetSize(6);
  for (std::uint32_t f = 0; f < 6; ++f) AddContour(mesh->faces[f], kFaces[f]);
  mesh->UpdateFaces();
  return mesh;
}

std::unique_ptr<BRepModel3> MakeGridBRep(const char* name, const Table<Point3D>& table) {
  const std::uint32_t rows = table.Rows(), cols = table.Cols();
  const std::uint64_t points = std::uint64_t{rows} * cols;
  // Vertex numbers are stored as signed 32-bit 1-based entries, so the point count must not exceed
  // 2^31 - 1.
  if (points > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) RuntimeErrorBox("MakeGridBRep");
  auto mesh = std::make_unique<BRepModel3>(name);
  mesh->vertices.SetSize(static_cast<std::uint32_t>(points));
  for (std::uint32_t c = 0; c < cols; ++c) {
    // Column-major order: point [r][c] goes to slot c * rows + r, matching V below.
    for (std::uint32_t r = 0; r < rows; ++r) mesh->vertices[c * rows + r] = table[r][c];
  }
  // A single row or column has no cells, so the mesh has vertices only and no faces.
  if (rows < 2 || cols < 2) {
    mesh->UpdateFaces();
    return mesh;
  }
  const auto V = [rows](std::uint32_t r, std::uint32_t c) { return static_cast<std::int32_t>(c * rows + r + 1); };
  mesh->faces.SetSize(2 * (rows - 1) * (cols - 1));
  std::uint32_t f = 0;
  for (std::uint32_t r = 0; r + 1 < rows; ++r) {
    for (std::uint32_t c = 0; c + 1 < cols; ++c) {
      // For rows = 3 and cols = 2, cell (0, 0) gives (1, -2, 4) and (2, 5, -4); the negated
      // entries sit on the diagonal from vertex 2 to vertex 4, hidden in both.
      AddContour(mesh->faces[f++], {V(r, c), -V(r + 1, c), V(r, c + 1)});
      AddContour(mesh->faces[f++], {V(r + 1, c), V(r + 1, c + 1), -V(r, c + 1)});
    }
  }
  mesh->UpdateFaces();
  return mesh;
}

std::unique_ptr<BRepModel3> MakeRevolutionBRep(const char* name, const Point3D& firstPole,
                                               const std::vector<Point3D>& rings, std::uint32_t ringSize,
                                               const Point3D& lastPole) {
  // Points past the last whole ring are ignored; ringSize 0 gives count 0 and the error below.
  const auto count = static_cast<std::uint32_t>(ringSize == 0 ? 0 : rings.size() / ringSize);
  // The size limit keeps the last pole's number, count * ringSize + 2, within int32.
  if (count == 0 || ringSize < 2 || rings.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 2)) {
    RuntimeErrorBox("MakeRevolutionBRep");
  }
  auto mesh = std::make_unique<BRepModel3>(name);
  mesh->vertices.SetSize(count * ringSize + 2);
  mesh->vertices[0] = firstPole;
  for (std::uint32_t i = 0; i < count * ringSize; ++i) mesh->vertices[i + 1] = rings[i];
  mesh->vertices[count * ringSize + 1] = lastPole;
  // 1-based numbers: the first pole 1, ring r point k, the last pole.
  const auto V = [ringSize](std::uint32_t r, std::uint32_t k) {
    // k % ringSize wraps k + 1 back to point 0 at the seam: with ringSize 4, V(0, 4) is 2, the
    // same as V(0, 0).
    return static_cast<std::int32_t>(2 + r * ringSize + k % ringSize);
  };
  const auto last = static_cast<std::int32_t>(count * ringSize + 2);
  // Each fan has ringSize faces and each gap between rings has 2 * ringSize, giving 2 * ringSize *
  // count in all.
  mesh->faces.SetSize(2 * ringSize * count);
  std::uint32_t f = 0;
  for (std::uint32_t k = 0; k < ringSize; ++k) AddContour(mesh->faces[f++], {1, V(0, k + 1), V(0, k)});
  for (std::uint32_t r = 0; r + 1 < count; ++r) {
    for (std::uint32_t k = 0; k < ringSize; ++k) {
      AddContour(mesh->faces[f++], {V(r, k), -V(r, k + 1), V(r + 1, k)});
      AddContour(mesh->faces[f++], {V(r, k + 1), V(r + 1, k + 1), -V(r + 1, k)});
    }
  }
  for (std::uint32_t k = 0; k < ringSize; ++k) AddContour(mesh->faces[f++], {V(count - 1, k), V(count - 1, k + 1), last});
  mesh->UpdateFaces();
  return mesh;
}

int FindNearVertex(const FragmentedSeq<Point3D, long>& points, const Point3D& p, double tolerance, long& index) {
  // With tolerance 0 the first exactly equal point wins; both branches scan every point collected
  // so far.
  if (tolerance == 0.0) {
    for (long i = 0; i < points.Size(); ++i) {
      const Point3D& q = points[i];
      if (q.x == p.x && q.y == p.y && q.z == p.z) {
        index = i;
        return 1;
      }
    }
    return 0;
  }
  long best = -1;
  double best_distance = 0.0;
  for (long i = 0; i < points.Size(); ++i) {
    const double d = Distance3D(points[i], p);
    // The strict comparisons let the earliest of equal distances win and reject a distance equal
    // to the tolerance; a NaN distance never matches.
    if (d < tolerance && (best < 0 || d < best_distance)) {
      best = i;
      best_distance = d;
    }
  }
  if (best < 0) return 0;
  index = best;
  return 1;
}

std::unique_ptr<BRepModel3> MakeFaceListBRep(const char* name, const List<GEO_RawTriangle3>& triangles,
                                             double tolerance) {
  FragmentedSeq<Point3D, long> points;
  FragmentedSeq<qztri, long> tris;
  // With tolerance 0 the first equal point is found through a hash of the
  // values (first index kept per key; -0.0 keyed as 0.0; a NaN never stored,
  // since it equals nothing): the same answers as FindNearVertex's search.
  zavo::ExactPointIndex exact;
  for (const GEO_RawTriangle3& raw : triangles) {
    qztri t;
    for (int k = 0; k < 3; ++k) {
      long index = 0;
      const Point3D& p = raw.corner[k];
      bool found = false;
      if (tolerance == 0.0) {
        // Find gives the first index stored for these coordinates, or a negative value when none
        // is stored.
        index = exact.Find(p);
        found = index >= 0;
      } else {
        found = FindNearVertex(points, p, tolerance, index) != 0;
      }
      if (!found) {
        index = points.Size();
        // The limit keeps 0-based indices within qztri's int32 fields.
        if (index >= std::numeric_limits<std::int32_t>::max()) RuntimeErrorBox("MakeFaceListBRep");
        points.SetSize(index + 1);
        points[index] = p;
        if (tolerance == 0.0) exact.Add(p, index);
      }
      t.v[k] = static_cast<std::int32_t>(index);
    }
    const long n = tris.Size();
    tris.SetSize(n + 1);
    tris[n] = t;
  }
  auto mesh = std::make_unique<BRepModel3>(name);
  mesh->vertices.SetSize(static_cast<std::uint32_t>(points.Size()));
  for (long i = 0; i < points.Size(); ++i) mesh->vertices[static_cast<std::uint32_t>(i)] = points[i];
  mesh->faces.SetSize(static_cast<std::uint32_t>(tris.Size()));
  for (long i = 0; i < tris.Size(); ++i) {
    const qztri& t = tris[i];
    // qztri keeps 0-based numbers; contours take them 1-based.
    AddContour(mesh->faces[static_cast<std::uint32_t>(i)], {t.v[0] + 1, t.v[1] + 1, t.v[2] + 1});
  }
  mesh->UpdateFaces();
  return mesh;
}
