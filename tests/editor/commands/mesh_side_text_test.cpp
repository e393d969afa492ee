// The numbers and vertices of the mesh files that the import and mesh tools
// write.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "editor/commands/mesh_side_text.h"

namespace zavo::test {
namespace {

// Fixed seed, so the 20000 random doubles are the same on every run and a failing text can be
// reproduced.
TEST(MeshSideText, EveryDoubleReadsBackBitForBit) {
  std::mt19937_64 random(20261212);
  // Hand-picked edge values: both signed zeros, 0.1 and the sum 0.1+0.2, exact halves, small and
  // large exponents, the smallest denormal, the largest double and the negated smallest normal.
  std::vector<double> values = {0.0, -0.0, 0.1, 0.30000000000000004, 512345.25, 512345.75, 1e-7, 1e21,
                                std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::min()};
  for (int i = 0; i < 20000; ++i) {
    // Reinterpreting a random 64-bit word reaches every exponent and sign. NaNs and infinities are
    // dropped by the isfinite check because they have no exact text to read back.
    const double v = std::bit_cast<double>(random());
    if (std::isfinite(v)) values.push_back(v);
  }
  for (const double v : values) {
    const std::string text = ExactRealText(v);
    // The result starts nonzero, so a parse that never writes it cannot pass for the zero cases.
    double back = 1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(error, std::errc()) << text;
    // The whole text must be consumed; trailing characters the parser ignored would fail here.
    ASSERT_EQ(end, text.data() + text.size()) << text;
    // Compares bit patterns, not values, so -0.0 written as "0" would fail even though -0.0 ==
    // 0.0.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(v)) << text;
  }
  // The shortest text is wanted: no trailing zeros, no decimal point for an integer such as 3, and
  // an exponent form for 1e-7.
  EXPECT_EQ(ExactRealText(512345.25), "512345.25");
  EXPECT_EQ(ExactRealText(3.0), "3");
  EXPECT_EQ(ExactRealText(1e-7), "1e-07");
}

TEST(MeshSideText, EqualPointsAreOneVertexAndLoopsLoseTheirRepeats) {
  MergedVertices merged;
  EXPECT_EQ(merged.Add({0.1, 0.2, 0.3}), 0U);
  // Merging is exact: 0.30000000000000004 differs from 0.3 in its last bit, so it becomes a new
  // vertex 1.
  EXPECT_EQ(merged.Add({0.1, 0.2, 0.30000000000000004}), 1U);
  EXPECT_EQ(merged.Add({0.1, 0.2, 0.3}), 0U);
  // -0.0 and 0.0 compare equal as values, so both signed-zero points land on index 2.
  EXPECT_EQ(merged.Add({-0.0, 0.0, 0.0}), 2U);
  EXPECT_EQ(merged.Add({0.0, -0.0, 0.0}), 2U);
  EXPECT_EQ(merged.Points().size(), 3U);

  struct Case {
    std::vector<std::uint32_t> loop, proper;
  } const cases[] = {
      {{0, 1, 2}, {0, 1, 2}},
      {{0, 0, 1, 2}, {0, 1, 2}},
      {{0, 1, 2, 0}, {0, 1, 2}},
      {{0, 1, 1}, {}},
      {{4, 4, 4, 4}, {}},
  };
  // Repeats are dropped between neighbours and across the wrap from last to first. A loop left
  // with fewer than three vertices, such as {0,1,1} reduced to {0,1}, comes back empty.
  for (const Case& c : cases) EXPECT_EQ(ProperLoop(c.loop), c.proper);
}

TEST(MeshSideText, OutlinesWeldAtABillionthOfTheirSize) {
  // A sampled outline whose end lies a rounding error off its start, and a
  // curve's doubled control point.
  const std::vector<Point3D> outline{{512.5, 10, 0}, {513.5, 10, 0}, {513.5, 10, 0}, {513.5, 11, 0},
                                     {512.5, 11, 0}, {512.5 + 1e-13, 10, 0}};
  const double tolerance = WeldTolerance(outline);
  // The outline spans 1 unit in x and y, and the tolerance is a billionth of that: 1 * 1e-9.
  EXPECT_DOUBLE_EQ(tolerance, 1e-9);
  // Closed: the doubled (513.5,10) collapses, and the end point 1e-13 off the start falls inside
  // the 1e-9 tolerance and is dropped.
  EXPECT_EQ(WeldOutline(outline, tolerance, true),
            (std::vector<Point3D>{{512.5, 10, 0}, {513.5, 10, 0}, {513.5, 11, 0}, {512.5, 11, 0}}));
  // An open outline keeps its end.
  EXPECT_EQ(WeldOutline(outline, tolerance, false).size(), 5U);
  // Points a thousandth apart stay.
  const std::vector<Point3D> fine{{0, 0, 0}, {0.001, 0, 0}, {1, 0, 0}};
  // Size 1 gives a tolerance of 1e-9, far below the 0.001 spacing, so every point is kept.
  EXPECT_EQ(WeldOutline(fine, WeldTolerance(fine), true), fine);
}

}  // namespace
}  // namespace zavo::test
