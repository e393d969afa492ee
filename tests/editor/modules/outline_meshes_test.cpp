// The outline of a polyline and the mesh texts of its revolution and
// extrusion, compared whole.

#include "editor/modules/outline_meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <sstream>
#include <string>

#include "models/curved/polyline.h"
#include "module_test_support.h"

namespace zavo::test {
namespace {

// Builds an unnamed-transform polyline called "line" from the points, with open as given; the
// points are copied into its description.
std::unique_ptr<CG_Polyline> MakePolyline(const Outline& points, int open) {
  CG_GraphicObjectCommData data;
  data.name = "line";
  CG_PolylineDescription description;
  description.points.SetSize(static_cast<std::uint32_t>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) description.points[static_cast<std::uint32_t>(i)] = points[i];
  description.open = open;
  return std::make_unique<CG_Polyline>(data, description);
}

// x and y may differ by 1e-12, but z must be exactly 0, since both the profile and the mirroring
// leave z at zero.
void ExpectOutline(const Outline& actual, const Outline& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-12);
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-12);
    EXPECT_EQ(actual[i].z, 0.0);
  }
}

TEST(OutlineMeshes, TheProfileTakesTheWrappersAffinePartAndDropsZ) {
  const Outline points{{0.4, -1.2, 2.7}, {1.5, 0.3, -0.8}, {0.6, 1.7, 5.1}};
  auto polyline = MakePolyline(points, 1);
  // With no matrix the profile keeps each x and y and sets z to 0.
  ExpectOutline(ProfileOf(*polyline, nullptr), {{0.4, -1.2, 0}, {1.5, 0.3, 0}, {0.6, 1.7, 0}});
  // A quarter turn about z, then a move by (2.5, -0.7, 9): (x, y) becomes
  // (2.5 - y, x - 0.7). The fourth row is not used.
  Transformation m;
  // Only the upper-left 2 x 2 block and the x and y moves are meant to count; m[2][3], m[3][0] and
  // m[3][3] are set so that any use of them would show.
  IdentityTransformation(m);
  m[0][0] = 0;
  m[0][1] = -1;
  m[1][0] = 1;
  m[1][1] = 0;
  m[0][3] = 2.5;
  m[1][3] = -0.7;
  m[2][3] = 9;
  m[3][0] = 4;
  m[3][3] = 3;
  // For (0.4, -1.2): x = -1 * -1.2 + 2.5 = 3.7 and y = 1 * 0.4 - 0.7 = -0.3; the z values and the
  // z move of 9 do not appear.
  ExpectOutline(ProfileOf(*polyline, &m), {{3.7, -0.3, 0}, {2.2, 0.8, 0}, {0.8, -0.1, 0}});
}

// orientation -1 marks an outline that decides neither way, such as collinear points or just two
// points.
TEST(OutlineMeshes, MirroringAndOrientation) {
  struct Case {
    const char* what;
    Outline points;
    Outline mirrored;
    int orientation;
  };
  // Only interior points decide mirroring: the second case keeps its negative end points because
  // its interior points lie on x = 0, while one interior point at x = -0.3 flips every x in the
  // first.
  const Case cases[] = {
      {"one interior point left of the axis mirrors the whole outline",
       {{0.8, -1.1, 0}, {-0.3, 0.4, 0}, {1.2, 1.9, 0}},
       {{-0.8, -1.1, 0}, {0.3, 0.4, 0}, {-1.2, 1.9, 0}},
       0},
      {"interior points on the axis do not mirror",
       {{-0.8, -1.1, 0}, {0, 0.4, 0}, {0, 1.3, 0}, {-1.2, 1.9, 0}},
       {{-0.8, -1.1, 0}, {0, 0.4, 0}, {0, 1.3, 0}, {-1.2, 1.9, 0}},
       1},
      {"the other points on the negative side of the first edge",
       {{0.4, -1.2, 0}, {1.5, 0.3, 0}, {0.6, 1.7, 0}},
       {{0.4, -1.2, 0}, {1.5, 0.3, 0}, {0.6, 1.7, 0}},
       1},
      {"the other points on the positive side of the first edge",
       {{1.6, 1.1, 0}, {2.3, -0.4, 0}, {0.7, -0.4, 0}},
       {{1.6, 1.1, 0}, {2.3, -0.4, 0}, {0.7, -0.4, 0}},
       0},
      {"the first edge splits the others, the second decides",
       {{0.3, 0.2, 0}, {2.1, 0.2, 0}, {1.2, 1.3, 0}, {1.2, -0.9, 0}},
       {{0.3, 0.2, 0}, {2.1, 0.2, 0}, {1.2, 1.3, 0}, {1.2, -0.9, 0}},
       1},
      {"points on one line", {{0.3, 0.7, 0}, {1.1, 0.7, 0}, {2.9, 0.7, 0}}, {{0.3, 0.7, 0}, {1.1, 0.7, 0}, {2.9, 0.7, 0}},
       -1},
      {"two points", {{0.3, 0.2, 0}, {1.1, 0.6, 0}}, {{0.3, 0.2, 0}, {1.1, 0.6, 0}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outline points = c.points;
    // MirrorOntoPositiveX changes the outline in place, so it works on a copy and c.points stays
    // the original.
    MirrorOntoPositiveX(points);
    ExpectOutline(points, c.mirrored);
    EXPECT_EQ(OutlineOrientation(c.points), c.orientation);
    // A contour is reversed only when it is decided the other way.
    for (int wanted : {0, 1}) {
      Outline oriented = c.points;
      OrientContour(oriented, wanted);
      // E.g. orientation 0 and wanted 1: the contour is reversed and starts with the old last
      // point; an undecided outline is never reversed.
      const bool reversed = c.orientation != -1 && c.orientation != wanted;
      EXPECT_EQ(oriented.front(), reversed ? c.points.back() : c.points.front()) << wanted;
      if (c.orientation != -1) {
        EXPECT_EQ(OutlineOrientation(oriented), wanted);
      }
    }
  }
}

// profile is revolved about the axis in rings divisions over ang degrees; text is the whole mesh,
// or just its head up to the face count.
TEST(OutlineMeshes, RevolutionTexts) {
  struct Case {
    const char* what;
    Outline profile;
    bool open;
    int rings;
    double ang;
    std::string text;
  };
  // First case: the two end points on the axis become poles 0 and 1, the middle point one vertex
  // per ring at 0, 90, 180 and 270 degrees, so 6 vertices and 8 faces; values like 9.18e-17 are
  // 1.5 times the double cos of 90 degrees. The closed triangle gives 3 edges x 2 triangles x 2
  // rings = 12 faces with the turn closed, but over 90 degrees only 6. A point touching the axis
  // gives 1 + 2 x 4 = 9 vertices and 4 + 8 + 4 = 16 faces.
  const Case cases[] = {
      {"an open three-point outline: two poles, one vertex per ring, four faces around each pole",
       {{0, -1.2, 0}, {1.5, 0.3, 0}, {0, 1.7, 0}},
       true,
       4,
       360.0,
       "{ pbrep\n\tvertices\n6\n0 0 -1.2\n0 0 1.7\n"
       "1.5 0 0.3\n9.184850993605148e-17 1.5 0.3\n-1.5 1.8369701987210297e-16 0.3\n-2.755455298081545e-16 -1.5 0.3\n"
       "faces\n8\n"
       "{ 1\n\t{ 3 0 3 2}\n\n}\n{ 1\n\t{ 3 0 4 3}\n\n}\n{ 1\n\t{ 3 0 5 4}\n\n}\n{ 1\n\t{ 3 0 2 5}\n\n}\n"
       "{ 1\n\t{ 3 1 2 3}\n\n}\n{ 1\n\t{ 3 1 3 4}\n\n}\n{ 1\n\t{ 3 1 4 5}\n\n}\n{ 1\n\t{ 3 1 5 2}\n\n}\n"
       "}\n.\n"},
      {"a closed triangle in two rings, closed around",
       {{0.7, -0.4, 0}, {2.3, -0.4, 0}, {1.6, 1.1, 0}},
       false,
       2,
       360.0,
       "{ pbrep\n\tvertices\n6\n0.7 0 -0.4\n2.3 0 -0.4\n1.6 0 1.1\n"
       "-0.7 8.572527594031472e-17 -0.4\n-2.3 2.816687638038912e-16 -0.4\n-1.6 1.9594348786357652e-16 1.1\n"
       "faces\n12\n"
       "{ 1\n\t{ 3 0 3 1}\n\n}\n{ 1\n\t{ 3 3 4 1}\n\n}\n{ 1\n\t{ 3 1 4 2}\n\n}\n{ 1\n\t{ 3 4 5 2}\n\n}\n"
       "{ 1\n\t{ 3 2 5 0}\n\n}\n{ 1\n\t{ 3 5 3 0}\n\n}\n"
       "{ 1\n\t{ 3 3 0 4}\n\n}\n{ 1\n\t{ 3 0 1 4}\n\n}\n{ 1\n\t{ 3 4 1 5}\n\n}\n{ 1\n\t{ 3 1 2 5}\n\n}\n"
       "{ 1\n\t{ 3 5 2 3}\n\n}\n{ 1\n\t{ 3 2 0 3}\n\n}\n"
       "}\n.\n"},
      {"a closed triangle over a quarter turn in one division: rings at 0 and 90 degrees",
       {{0.7, -0.4, 0}, {2.3, -0.4, 0}, {1.6, 1.1, 0}},
       false,
       1,
       90.0,
       "{ pbrep\n\tvertices\n6\n0.7 0 -0.4\n2.3 0 -0.4\n1.6 0 1.1\n"
       "4.286263797015736e-17 0.7 -0.4\n1.408343819019456e-16 2.3 -0.4\n9.797174393178826e-17 1.6 1.1\n"
       "faces\n6\n"
       "{ 1\n\t{ 3 0 3 1}\n\n}\n{ 1\n\t{ 3 3 4 1}\n\n}\n{ 1\n\t{ 3 1 4 2}\n\n}\n{ 1\n\t{ 3 4 5 2}\n\n}\n"
       "{ 1\n\t{ 3 2 5 0}\n\n}\n{ 1\n\t{ 3 5 3 0}\n\n}\n"
       "}\n.\n"},
      {"an outline a rounding error off the axis lies on it",
       {{1e-17, -0.4, 0}, {2.3, -0.4, 0}, {1.6, 1.1, 0}},
       false,
       4,
       360.0,
       "{ pbrep\n\tvertices\n9\n0 0 -0.4\n"},
      {"a closed outline touching the axis: one vertex there, no faces of no area",
       {{0, -0.4, 0}, {2.3, -0.4, 0}, {1.6, 1.1, 0}},
       false,
       4,
       360.0,
       "{ pbrep\n\tvertices\n9\n0 0 -0.4\n2.3 0 -0.4\n1.6 0 1.1\n"
       "1.408343819019456e-16 2.3 -0.4\n9.797174393178826e-17 1.6 1.1\n"
       "-2.3 2.816687638038912e-16 -0.4\n-1.6 1.9594348786357652e-16 1.1\n"
       "-4.225031457058368e-16 -2.3 -0.4\n-2.9391523179536476e-16 -1.6 1.1\n"
       "faces\n16\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // TextOf writes in the classic locale, so the decimal point and digit forms do not depend on
    // the machine.
    const std::string text = TextOf([&](std::ostream& os) { WriteRevolutionMesh(os, c.profile, c.open, c.rings, c.ang); });
    // A case that gives the head only is checked up to the face count.
    EXPECT_EQ(c.text.ends_with("}\n.\n") ? text : text.substr(0, c.text.size()), c.text);
  }
}

// Half a turn in 15 divisions: 16 rings 12 degrees apart from 0 to 180, and
// the faces counted equal the faces written, none closing the turn; for
// every number of divisions the last ring stands at the angle asked.
TEST(OutlineMeshes, APartTurnEndsAtTheAngleAsked) {
  // Both ends lie on the axis and two points off it, so the mesh has two poles plus two vertices
  // per ring.
  const Outline profile{{0, -1.2, 0}, {1.5, 0.3, 0}, {0.9, 0.8, 0}, {0, 1.7, 0}};
  for (int divisions = 1; divisions <= 24; ++divisions) {
    SCOPED_TRACE(divisions);
    const std::string text =
        TextOf([&](std::ostream& os) { WriteRevolutionMesh(os, profile, true, divisions, 180.0); });
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    long vertices = 0;
    in >> vertices;
    // A part turn is not closed, so there are divisions + 1 rings: 15 divisions give 16 x 2 + 2 =
    // 34 vertices.
    ASSERT_EQ(vertices, (divisions + 1) * 2 + 2);
    double x, y, z;
    in >> x >> y >> z >> x >> y >> z;
    for (int k = 0; k <= divisions; ++k) {
      for (int i = 0; i < 2; ++i) {
        in >> x >> y >> z;
        // Ring k stands at 180 * k / divisions degrees, turned into radians for cos and sin.
        const double angle = 180.0 * k / divisions * 3.141592653589793 / 180;
        EXPECT_NEAR(x, profile[1 + i].x * std::cos(angle), 4e-15) << k;
        EXPECT_NEAR(y, profile[1 + i].x * std::sin(angle), 4e-15) << k;
      }
    }
    // The last ring: half a turn from the first.
    EXPECT_NEAR(x, -profile[2].x, 1e-15);
    std::string faces;
    long count = 0;
    in >> faces >> count;
    EXPECT_EQ(faces, "faces");
    // Each division adds one fan triangle at each pole and two for the middle edge: 4 per
    // division.
    EXPECT_EQ(count, 2 * divisions * 2);
    std::size_t written = 0;
    // Counts every written triangle, each of which starts with "{ 3 ".
    for (std::size_t at = text.find("{ 3 "); at != std::string::npos; at = text.find("{ 3 ", at + 1)) ++written;
    EXPECT_EQ(written, static_cast<std::size_t>(count));
    // No face joins the last ring to the first (2, 3).
    EXPECT_EQ(text.find("{ 3 0 2 " + std::to_string(2 + 2 * divisions) + "}"), std::string::npos);
    EXPECT_TRUE(text.ends_with("}\n.\n"));
  }
}

TEST(OutlineMeshes, ExtrusionText) {
  const Outline square{{0.3, 0.2, 0}, {1.7, 0.2, 0}, {1.7, 1.4, 0}, {0.3, 1.4, 0}};
  // The square's (x, y) goes to (x, 0, y) and (x, 1, y) for depth 1; the two caps are written as
  // quads, the far one in reverse order, and each of the four sides as two triangles, so 10 faces.
  EXPECT_EQ(TextOf([&](std::ostream& os) { WriteExtrusionMesh(os, square, 1); }),
            "{pbrep\n\tvertices\n8\n"
            "\t0.3 0 0.2\n\t1.7 0 0.2\n\t1.7 0 1.4\n\t0.3 0 1.4\n"
            "\t0.3 1 0.2\n\t1.7 1 0.2\n\t1.7 1 1.4\n\t0.3 1 1.4\n"
            "faces\n10\n\n"
            "{ 1 { 4 0 1 2 3  } }\n{ 1 { 4 7 6 5 4  } }\n"
            "{ 1\n\t{ 3 1 0 4}\n\n}\n{ 1\n\t{ 3 1 4 5}\n\n}\n{ 1\n\t{ 3 2 1 5}\n\n}\n{ 1\n\t{ 3 2 5 6}\n\n}\n"
            "{ 1\n\t{ 3 3 2 6}\n\n}\n{ 1\n\t{ 3 3 6 7}\n\n}\n{ 1\n\t{ 3 3 7 0}\n\n}\n{ 1\n\t{ 3 0 7 4}\n\n}\n"
            "}\n.\n");
}

}  // namespace
}  // namespace zavo::test
