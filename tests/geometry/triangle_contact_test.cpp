// Two triangles of a mesh meet wrongly anywhere but along the side or at
// the corner they share, decided exactly on the doubles.

#include <gtest/gtest.h>

#include <vector>

#include "geometry/triangle_contact.h"

namespace {

// Points 0-2 the first triangle (in the plane z = 0.3), 3.. the others'.
const std::vector<Point3D> kContactPoints = {
    {0.1, 0.2, 0.3}, {1.7, 0.3, 0.3}, {0.4, 1.9, 0.3},          // 0-2
    {0.9, 0.8, 1.3}, {0.8, 0.7, -0.9}, {2.9, 2.8, 0.7},          // 3-5: a triangle through the first
    {0.9, -1.1, 0.3},                                             // 6: beyond side 0-1, in the plane
    {0.8, 0.9, 0.3},                                              // 7: inside the first, in the plane
    {0.9, -1.1, 1.2},                                             // 8: beyond side 0-1, above
    {0.1, 0.2, 0.3},                                              // 9: corner 0 under another number
    {-0.4, -0.5, -0.6}, {-1.4, -0.5, -0.6}, {-0.4, -1.5, -0.9},  // 10-12: far away
};

TEST(TriangleContact, TableOfCases) {
  const struct {
    const char* what;
    zavo::TriangleCorners other;
    bool crosses;
  } cases[] = {
      {"apart", {10, 11, 12}, false},
      {"through the first", {3, 4, 5}, true},
      {"the same three corners", {2, 1, 0}, true},
      {"a side shared, the other on the far side in the plane", {1, 0, 6}, false},
      {"a side shared, folded onto the first", {1, 0, 7}, true},
      {"a side shared, hinged out of the plane", {1, 0, 8}, false},
      {"a corner shared, the rest apart", {0, 11, 12}, false},
      {"a corner shared, its far side through the first", {0, 3, 4}, true},
      {"a corner shared, lying over the first in its plane", {0, 7, 6}, true},
      {"a corner at the place of another", {9, 10, 11}, true},
  };
  const zavo::TriangleCorners first = {0, 1, 2};
  for (const auto& c : cases) {
    EXPECT_EQ(zavo::TrianglesCross(kContactPoints, first, c.other), c.crosses) << c.what;
    EXPECT_EQ(zavo::TrianglesCross(kContactPoints, c.other, first), c.crosses) << c.what << " (turned round)";
  }
}

}  // namespace
