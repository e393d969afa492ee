/*
 * Checks the cubic Bezier patch helpers: the fixed basis matrix and its transpose, Setup filling a
 * record's basis fields while leaving its geometry G alone, and the static Evaluate, EvaluateDu
 * and EvaluateDv over a 4x4 geometry matrix. Values are compared with a Bernstein-form sum
 * computed independently here, with the corner control points, with patches linear in u or v, and
 * with central finite differences. A geometry matrix of any other shape must throw xMatrix.
 */
#include <gtest/gtest.h>

#include "foundation/matrix.h"
#include "geometry/bezier_basis.h"

namespace {

// The four cubic Bernstein weights, any r above 2 giving t cubed; at t = 0.5 they are 0.125,
// 0.375, 0.375 and 0.125, summing to 1.
double Bernstein(int r, double t) {
  const double s = 1 - t;
  switch (r) {
    case 0: return s * s * s;
    case 1: return 3 * t * s * s;
    case 2: return 3 * t * t * s;
    default: return t * t * t;
  }
}

// G(i, j) = a distinct value per control point.
Matrix4x4<double> Distinct() {
  Matrix4x4<double> G;
  for (int i = 0; i < 4; ++i) {
    // For example G(2, 3) = 3 - 2.25 + 0.6 = 1.35; the squared j keeps the values from lying on a
    // plane.
    for (int j = 0; j < 4; ++j) G(i, j) = 1.5 * i - 0.25 * j * j + 0.1 * i * j;
  }
  return G;
}

TEST(BezierBasis, Matrices) {
  // Row k holds the coefficients of t to the power 3 - k in each Bernstein weight: row 0 is the
  // cubic terms -1, 3, -3, 1 of the four weights.
  const double rows[4][4] = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(BezierBasisMatrix()(i, j), rows[i][j]);
      EXPECT_EQ(BezierBasisTransposed()(i, j), rows[j][i]);
    }
  }
  BezierBasis record;
  record.G(2, 1) = 5;
  // Zeroing basis first shows that Setup rewrites it rather than keeping whatever it held.
  record.basis.Zero();
  record.Setup();
  EXPECT_TRUE(record.basis == BezierBasisMatrix());
  EXPECT_TRUE(record.basisTransposed == BezierBasisTransposed());
  EXPECT_EQ(record.G(2, 1), 5);  // left to the owner
}

TEST(BezierBasis, CornersAreControlPoints) {
  const Matrix4x4<double> G = Distinct();
  const struct {
    double u, v;
    int i, j;
  } cases[] = {{0, 0, 0, 0}, {1, 1, 3, 3}, {0, 1, 0, 3}, {1, 0, 3, 0}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(BezierBasis::Evaluate(G, c.u, c.v), G(c.i, c.j)) << c.u << " " << c.v;
  }
}

// u goes with the rows of G, v with the columns: the Bernstein sum.
TEST(BezierBasis, EvaluateIsTheBernsteinSum) {
  const Matrix4x4<double> G = Distinct();
  for (double u : {0.0, 0.2, 0.5, 0.9}) {
    for (double v : {0.0, 0.3, 0.7, 1.0}) {
      double expected = 0;
      for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) expected += Bernstein(r, u) * Bernstein(c, v) * G(r, c);
      }
      EXPECT_NEAR(BezierBasis::Evaluate(G, u, v), expected, 1e-12) << u << " " << v;
    }
  }
}

TEST(BezierBasis, LinearInU) {
  // With G(i, j) = i the u sum is 0·B0 + 1·B1 + 2·B2 + 3·B3 = 3u, so Du is 3 everywhere and Dv is
  // 0.
  Matrix4x4<double> G;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) G(i, j) = i;
  }
  for (double u : {0.0, 0.25, 0.6, 1.0}) {
    for (double v : {0.0, 0.4, 1.0}) {
      EXPECT_NEAR(BezierBasis::Evaluate(G, u, v), 3 * u, 1e-12);
      EXPECT_NEAR(BezierBasis::EvaluateDu(G, u, v), 3, 1e-12);
      EXPECT_NEAR(BezierBasis::EvaluateDv(G, u, v), 0, 1e-12);
    }
  }
}

TEST(BezierBasis, PointOfAFlatPatch) {
  BezierBasis records[3];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      records[0].G(i, j) = i;
      records[1].G(i, j) = j;
      records[2].G(i, j) = 2.0;
    }
  }
  for (double u : {0.0, 0.3, 1.0}) {
    for (double v : {0.0, 0.8, 1.0}) {
      EXPECT_NEAR(BezierBasis::Evaluate(records[0].G, u, v), 3 * u, 1e-12);
      EXPECT_NEAR(BezierBasis::Evaluate(records[1].G, u, v), 3 * v, 1e-12);
      EXPECT_NEAR(BezierBasis::Evaluate(records[2].G, u, v), 2.0, 1e-12);
    }
  }
}

TEST(BezierBasis, TangentsAgreeWithFiniteDifferences) {
  BezierBasis records[3];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      records[0].G(i, j) = i + 0.2 * j * j;
      records[1].G(i, j) = j - 0.3 * i * j;
      records[2].G(i, j) = (i - 1.5) * (j - 1.5) + (i == 2 ? 1 : 0);
    }
  }
  // A central difference with h = 1e-6 has truncation error of order h squared and rounding error
  // near 1e-16 / h, both small against 1e-6.
  const double h = 1e-6;
  for (double u : {0.1, 0.5, 0.85}) {
    for (double v : {0.2, 0.6, 0.9}) {
      for (const BezierBasis& r : records) {
        const double du = (BezierBasis::Evaluate(r.G, u + h, v) - BezierBasis::Evaluate(r.G, u - h, v)) / (2 * h);
        const double dv = (BezierBasis::Evaluate(r.G, u, v + h) - BezierBasis::Evaluate(r.G, u, v - h)) / (2 * h);
        EXPECT_NEAR(BezierBasis::EvaluateDu(r.G, u, v), du, 1e-6);
        EXPECT_NEAR(BezierBasis::EvaluateDv(r.G, u, v), dv, 1e-6);
      }
    }
  }
}

TEST(BezierBasis, GeometryOfAnotherShapeThrows) {
  // One row too few here, one column too many in the Dv case.
  const Matrix<double> G(3, 4);
  EXPECT_THROW(BezierBasis::Evaluate(G, 0.5, 0.5), xMatrix);
  EXPECT_THROW(BezierBasis::EvaluateDu(G, 0.5, 0.5), xMatrix);
  EXPECT_THROW(BezierBasis::EvaluateDv(Matrix<double>(4, 5), 0.5, 0.5), xMatrix);
}

}  // namespace
