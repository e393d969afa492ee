/*
 * Builds the cubic Bezier basis and its transpose once, as function-local statics, and evaluates U
 * B G Bt V for a patch coordinate through BasisProduct. The value and the two partial derivatives
 * differ only in which power row is replaced by its derivative. Each evaluation checks first that
 * G is 4 x 4.
 */
#include "geometry/bezier_basis.h"

#include "geometry/basis_product.h"

namespace {

Matrix4x4<double> MakeBasis() {
  // U times column 0, (-1, 3, -3, 1), gives -u^3 + 3u^2 - 3u + 1 = (1 - u)^3. At u = 0, U = (0, 0,
  // 0, 1) picks the last row (1, 0, 0, 0), selecting control row 0.
  static constexpr double kRows[4][4] = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};
  Matrix4x4<double> B;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) B(i, j) = kRows[i][j];
  }
  return B;
}

void RequireFourByFour(const Matrix<double>& G) {
  // G is a general matrix, so its size is checked before the fixed 4 x 4 product.
  if (G.Rows() != 4 || G.Cols() != 4) throw xMatrix();
}

double Product(const double U[4], const Matrix<double>& G, const double V[4]) {
  RequireFourByFour(G);
  return zavo::BasisProduct(U, BezierBasisMatrix(), G, BezierBasisTransposed(), V);
}

}  // namespace

const Matrix4x4<double>& BezierBasisMatrix() {
  static const Matrix4x4<double> basis = MakeBasis();
  return basis;
}

const Matrix4x4<double>& BezierBasisTransposed() {
  // Function-local statics are initialized once, even with concurrent first calls.
  static const Matrix4x4<double> transposed(BezierBasisMatrix().Transpose());
  return transposed;
}

void BezierBasis::Setup() {
  basis = BezierBasisMatrix();
  basisTransposed = BezierBasisTransposed();
}

double BezierBasis::Evaluate(const Matrix<double>& G, double u, double v) {
  double U[4], V[4];
  zavo::PowerRow(u, U);
  zavo::PowerRow(v, V);
  return Product(U, G, V);
}

double BezierBasis::EvaluateDu(const Matrix<double>& G, double u, double v) {
  double U[4], V[4];
  // Only U changes for the u derivative; B, G and V are the same as in Evaluate.
  zavo::PowerRowDerivative(u, U);
  zavo::PowerRow(v, V);
  return Product(U, G, V);
}

double BezierBasis::EvaluateDv(const Matrix<double>& G, double u, double v) {
  double U[4], V[4];
  zavo::PowerRow(u, U);
  zavo::PowerRowDerivative(v, V);
  return Product(U, G, V);
}
