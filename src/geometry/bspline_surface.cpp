/*
 * Reads a control grid from text, evaluates the surface, samples it into a mesh, and computes the
 * Cox-de Boor basis. ReadControlGrid checks the counts, collects every point and only then calls
 * SetGridSize and fills the grid through ControlPoint. PointAt and the two derivatives go through
 * Locate, which clamps the window index, copies the 4 x 4 window with GetPatch and hands the local
 * parameters to the patch evaluators. TessellateSplineSurface picks its sampling density with
 * SplineMeshSamplesPerWindow, samples through PointAt and hands the table to MakeGridBRep.
 */
#include "geometry/bspline_surface.h"

#include <cmath>
#include <istream>
#include <string>
#include <vector>

#include "foundation/number_text.h"
#include "foundation/runtime_error_box.h"
#include "foundation/table.h"
#include "geometry/mesh_builders.h"

namespace {

// Words longer than this are no numbers of a control grid.
constexpr std::size_t kMaxWord = 256;

// The six white-space characters of the C locale, tested directly, so reading does not depend on
// the current locale.
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The next blank-separated word of the stream; false at the end of the text
// or for a word longer than kMaxWord.
bool NextWord(std::streambuf& in, std::string& word) {
  using Traits = std::char_traits<char>;
  word.clear();
  // sgetc looks at a character without taking it; snextc takes it and looks at the next, so the
  // blank ending a word stays unread.
  int c = in.sgetc();
  while (c != Traits::eof() && IsBlank(c)) c = in.snextc();
  while (c != Traits::eof() && !IsBlank(c)) {
    // Checked before appending: a word of exactly kMaxWord characters passes, a longer one fails
    // with its first kMaxWord characters in word.
    if (word.size() == kMaxWord) return false;
    word.push_back(Traits::to_char_type(c));
    c = in.snextc();
  }
  return !word.empty();
}

bool NextReal(std::streambuf& in, std::string& word, double& value) {
  return NextWord(in, word) && zavo::NumberTextToDouble(word, value);
}

bool NextCount(std::streambuf& in, std::string& word, std::int32_t& count) {
  double value = 0.0;
  if (!NextReal(in, word, value)) return false;
  // The negated range test also rejects NaN, and the cast comes only after the range check; 3 and
  // 4.5 both fail.
  if (!(value >= 4.0 && value <= zavo::kMaxGridSide) || value != std::trunc(value)) return false;
  count = static_cast<std::int32_t>(value);
  return true;
}

// The window index of a parameter: its integer part clamped to 0..last.
std::int32_t WindowIndex(double p, std::int32_t last) {
  // Example: with n = 7, last is 3; u = 4.0 (UMax) clamps to window 3.
  const int i = zavo::SaturateToInt(p);
  if (i < 0) return 0;
  if (i > last) return last;
  return i;
}

}  // namespace

void BSplineSurface::SetGridSize(std::int32_t rows, std::int32_t cols) {
  if (rows < 0 || cols < 0) RuntimeErrorBox("BSplineSurface::SetGridSize");
  controlPoints.SetSize(static_cast<std::uint32_t>(rows));
  // Every row gets cols points, so ControlPoint(i, j) is in range for i below rows and j below
  // cols.
  for (std::int32_t i = 0; i < rows; ++i) controlPoints[i].SetSize(static_cast<std::uint32_t>(cols));
  n = rows;
  m = cols;
}

void BSplineSurface::GetPatch(std::int32_t i, std::int32_t j, BSplineComp& patch) const {
  for (int k = 0; k < 4; ++k) {
    // Row i + k starting at column j; the four points j to j + 3 are read without a range check.
    const Point3D* row = controlPoints[i + k].Data() + j;
    for (int l = 0; l < 4; ++l) {
      patch.X(k, l) = row[l].x;
      patch.Y(k, l) = row[l].y;
      patch.Z(k, l) = row[l].z;
    }
  }
}

bool BSplineSurface::Locate(double u, double v, BSplineComp& patch, double& s, double& t) const {
  if (n < 4 || m < 4) return false;
  const std::int32_t i = WindowIndex(u, n - 4);
  const std::int32_t j = WindowIndex(v, m - 4);
  GetPatch(i, j, patch);
  // Example: n = 7 and u = 4.0 give i = 3 and s = 1.0; u = -0.5 gives i = 0 and s = -0.5.
  s = u - i;
  t = v - j;
  return true;
}

Point3D BSplineSurface::PointAt(double u, double v) const {
  BSplineComp patch;
  double s = 0.0, t = 0.0;
  if (!Locate(u, v, patch, s, t)) return {};
  return PatchPoint(patch, s, t);
}

Point3D BSplineSurface::DerivativeU(double u, double v) const {
  BSplineComp patch;
  double s = 0.0, t = 0.0;
  if (!Locate(u, v, patch, s, t)) return {};
  return PatchDerivativeU(patch, s, t);
}

Point3D BSplineSurface::DerivativeV(double u, double v) const {
  BSplineComp patch;
  double s = 0.0, t = 0.0;
  if (!Locate(u, v, patch, s, t)) return {};
  return PatchDerivativeV(patch, s, t);
}

int ReadControlGrid(BSplineSurface& surface, std::istream& in, std::string* problem) {
  std::streambuf* buffer = in.rdbuf();
  // A failed stream or one without a buffer gives 0 with problem left untouched.
  if (!in || buffer == nullptr) return 0;
  // The line of the counts, for the messages.
  int line = 1;
  // Consumes the leading blanks and counts their line breaks, so line names the line where the
  // counts start.
  for (int c = buffer->sgetc(); c != std::char_traits<char>::eof() && IsBlank(c); c = buffer->snextc()) {
    if (c == '\n') ++line;
  }
  const auto fail = [&](const std::string& what) {
    if (problem != nullptr) *problem = std::to_string(line) + ": " + what;
    return 0;
  };
  std::string word;
  std::int32_t rows = 0, cols = 0;
  if (!NextCount(*buffer, word, rows) || !NextCount(*buffer, word, cols)) {
    return fail("two counts from 4 to " + std::to_string(zavo::kMaxGridSide) + " expected");
  }
  const std::int64_t total = std::int64_t{rows} * cols;
  // Example: 10000 x 10000 = 100000000 points are refused, though each side is within
  // kMaxGridSide.
  if (total > zavo::kMaxGridPoints) {
    return fail(std::to_string(rows) + " x " + std::to_string(cols) + " points, more than the limit of " +
                std::to_string(zavo::kMaxGridPoints));
  }
  // The points are collected first: a short text never allocates the grid.
  std::vector<Point3D> points;
  for (std::int64_t k = 0; k < total; ++k) {
    Point3D p;
    if (!NextReal(*buffer, word, p.x) || !NextReal(*buffer, word, p.y) || !NextReal(*buffer, word, p.z)) {
      // A non-empty word was read but was no number (or was too long); an empty one means the text
      // ended early.
      if (!word.empty()) return fail("a number expected, found '" + word.substr(0, 40) + "' after point " + std::to_string(k));
      return fail(std::to_string(rows) + " x " + std::to_string(cols) + " points announced, " + std::to_string(k) +
                  " found");
    }
    points.push_back(p);
  }
  // The first change to the surface; every failure above leaves it as it was.
  surface.SetGridSize(rows, cols);
  std::size_t k = 0;
  for (std::int32_t i = 0; i < rows; ++i) {
    // Points are stored row after row, in the order they were read.
    for (std::int32_t j = 0; j < cols; ++j) surface.ControlPoint(i, j) = points[k++];
  }
  return 1;
}

int SplineMeshSamplesPerWindow(const BSplineSurface& surface) {
  if (surface.N() < 4 || surface.M() < 4) return 0;
  const std::int64_t rows = surface.N() - 3;
  const std::int64_t cols = surface.M() - 3;
  int k = zavo::kSplineMeshSamplesPerWindow;
  while (k > 1 && (rows * k + 1) * (cols * k + 1) > zavo::kSplineMeshVertexBudget) --k;
  return k;
}

std::int64_t SplineMeshVertexCount(const BSplineSurface& surface) {
  const int k = SplineMeshSamplesPerWindow(surface);
  if (k == 0) return 0;
  // The same vertex count that TessellateSplineSurface builds its table with.
  return (std::int64_t{surface.N() - 3} * k + 1) * (std::int64_t{surface.M() - 3} * k + 1);
}

std::unique_ptr<BRepModel3> TessellateSplineSurface(const BSplineSurface& surface) {
  const int k = SplineMeshSamplesPerWindow(surface);
  if (k == 0) return std::make_unique<BRepModel3>("bpline");
  const auto rows = static_cast<std::uint32_t>((surface.N() - 3) * k + 1);
  const auto cols = static_cast<std::uint32_t>((surface.M() - 3) * k + 1);
  Table<Point3D> table(rows, cols);
  // r / k is exact on every window boundary, and the last sample is UMax
  // (VMax) itself, where PointAt takes the end of the last window.
  for (std::uint32_t r = 0; r < rows; ++r) {
    // Example: with k = 8, r = 8 gives u = 1.0 exactly, the boundary between windows 0 and 1.
    const double u = surface.UMin() + static_cast<double>(r) / k;
    for (std::uint32_t c = 0; c < cols; ++c) {
      table[r][c] = surface.PointAt(u, surface.VMin() + static_cast<double>(c) / k);
    }
  }
  return MakeGridBRep("bpline", table);
}

double SplineBasis(std::int32_t i, std::int32_t k, double t, const Vector<double>& knot) {
  // knot[i + k] is the highest entry read, hence the bound i + k < count.
  if (i < 0 || k < 1 || std::int64_t{i} + k >= std::int64_t{knot.Count()}) RuntimeErrorBox("SplineBasis");
  // Half-open span: t equal to the last knot gives 0 at order 1.
  if (k == 1) return knot[i] <= t && t < knot[i + 1] ? 1.0 : 0.0;
  // Both lower orders first, whatever the spans (2^k - 1 calls in all).
  const double lower = SplineBasis(i, k - 1, t, knot);
  const double upper = SplineBasis(i + 1, k - 1, t, knot);
  double value = 0.0;
  const double left = knot[i + k - 1] - knot[i];
  // A zero-width span contributes 0 instead of dividing by zero. Example: knots 0, 1, 2, i = 0, k
  // = 2, t = 0.5 give 0.5 * 1 / 1 + 1.5 * 0 / 1 = 0.5.
  if (left != 0.0) value += (t - knot[i]) * lower / left;
  const double right = knot[i + k] - knot[i + 1];
  if (right != 0.0) value += (knot[i + k] - t) * upper / right;
  return value;
}
