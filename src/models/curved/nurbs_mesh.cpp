/*
 * Evaluates NURBS patches for the patch-model code. Basis gives the B-spline basis values at one
 * parameter. PointAt combines the u and v bases with the weights and control points into a surface
 * point, falling back to an unweighted average and then to the first control point. The traits add
 * each control point to the control table and sample an n x n grid of points for tessellation.
 */
#include "models/curved/nurbs_mesh.h"

#include <cmath>
#include <vector>

namespace {

bool Finite(const Point3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The basis functions N(i, order)(x), i from 0 to count - 1, over the knots:
// the Cox-de Boor recursion run level by level (each value as the recursion
// gives it; a term whose denominator is exactly 0 counts 0). Where no
// half-open span holds x, the last non-empty span with t[i] < x <= t[i + 1]
// holds it.
std::vector<double> Basis(const Vector<double>& t, std::int32_t order, std::int32_t count, double x) {
  // One value per span between neighbouring knots. Each level of the recursion leaves one fewer
  // valid entry at the end.
  const std::int32_t spans = static_cast<std::int32_t>(t.Count()) - 1;
  std::vector<double> n(static_cast<std::size_t>(spans), 0.0);
  auto knot = [&t](std::int32_t i) { return t[static_cast<std::uint32_t>(i)]; };
  bool any = false;
  for (std::int32_t i = 0; i < spans; ++i) {
    if (knot(i) <= x && x < knot(i + 1)) {
      n[static_cast<std::size_t>(i)] = 1.0;
      any = true;
    }
  }
  // Example: with knots 0 0 1 1 and x = 1, no half-open span holds x, so span 1, from 0 to 1, gets
  // the 1.
  if (!any) {
    for (std::int32_t i = spans - 1; i >= 0; --i) {
      if (knot(i) < knot(i + 1) && knot(i) < x && x <= knot(i + 1)) {
        n[static_cast<std::size_t>(i)] = 1.0;
        break;
      }
    }
  }
  // Entry i of level k is built from entries i and i + 1 of level k − 1. Ascending i reads i + 1
  // before it is overwritten. With dimx 4 and order 3 there are 7 knots and 6 spans; level 3 fills
  // entries 0 to 3, and the resize keeps exactly those.
  for (std::int32_t k = 2; k <= order; ++k) {
    for (std::int32_t i = 0; i + k <= spans; ++i) {
      double a = 0.0;
      double b = 0.0;
      const double da = knot(i + k - 1) - knot(i);
      const double db = knot(i + k) - knot(i + 1);
      if (da != 0.0) a = (x - knot(i)) * n[static_cast<std::size_t>(i)] / da;
      if (db != 0.0) b = (knot(i + k) - x) * n[static_cast<std::size_t>(i + 1)] / db;
      n[static_cast<std::size_t>(i)] = a + b;
    }
  }
  n.resize(static_cast<std::size_t>(count));
  return n;
}

}  // namespace

Point3D CG_NURBSPatch::PointAt(double u, double v) const {
  if (dimx <= 0 || dimy <= 0) return Point3D{};
  const std::vector<double> nu = Basis(knotsU, orderx, dimx, u);
  const std::vector<double> nv = Basis(knotsV, ordery, dimy, v);
  double W = 0.0;
  Point3D P;
  double plainSum = 0.0;
  Point3D plain;
  for (std::int32_t r = 0; r < dimx; ++r) {
    for (std::int32_t c = 0; c < dimy; ++c) {
      const double w = weights(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c));
      const Point3D& q = controls(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c));
      const double b = nv[static_cast<std::size_t>(c)] * nu[static_cast<std::size_t>(r)];
      // W is the weighted sum of basis products (the denominator) and P the weighted sum of
      // control points; plainSum and plain are the same sums without weights.
      W += nu[static_cast<std::size_t>(r)] * w * nv[static_cast<std::size_t>(c)];
      P = P + q * (b * w);
      plainSum += b;
      plain = plain + q * b;
    }
  }
  // A zero or overflowing weighted result falls through to the unweighted average.
  if (W != 0.0) {
    const Point3D point = P * (1.0 / W);
    if (Finite(point)) return point;
  }
  if (plainSum != 0.0) {
    const Point3D point = plain * (1.0 / plainSum);
    if (Finite(point)) return point;
  }
  return controls(0, 0);
}

namespace zavo {

void NURBSMeshTraits::AddControls(CG_NURBSPatch& patch,
                                  ControlTableBuilder<CG_NURBSControlIndex, CG_NURBSControlRef>& table) {
  // Each entry records its patch, row and column, so SetControl can write a moved point back to
  // the right place.
  for (int r = 0; r < patch.dimx; ++r) {
    for (int c = 0; c < patch.dimy; ++c) {
      table.Add(patch.controls(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)),
                CG_NURBSControlRef{&patch, r, c});
    }
  }
}

void NURBSMeshTraits::SampleGrid(const CG_NURBSPatch& patch, int n, Point3D* grid) {
  const double u0 = patch.UMin(), u1 = patch.UMax(), v0 = patch.VMin(), v1 = patch.VMax();
  for (int i = 0; i < n; ++i) {
    // The last sample is set to the upper end exactly, so rounding never stops short of it.
    // Example: u0 0, u1 1 and n 5 give 0, 0.25, 0.5, 0.75 and 1. With n 1 the only sample is the
    // upper end, and nothing is divided.
    const double u = i == n - 1 ? u1 : u0 + i * (u1 - u0) / (n - 1);
    for (int j = 0; j < n; ++j) {
      const double v = j == n - 1 ? v1 : v0 + j * (v1 - v0) / (n - 1);
      // Row-major order: i runs along u and j along v.
      grid[i * n + j] = patch.PointAt(u, v);
    }
  }
}

}  // namespace zavo
