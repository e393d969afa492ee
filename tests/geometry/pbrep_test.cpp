/*
 * Tests the pbrep text format: WritePbrep's output with and without normals, ReadPbrep's
 * scanner-based reading (round trips, free spacing and comments, accepted and refused texts,
 * planes, edge lists), and ReadPlainPbrep, which must take only the writers' plain layout and give
 * bit-for-bit the scanner's mesh, whether it reads the text in one piece or in many. Shape turns
 * every face's contours into a string so that two meshes can be compared. kSquare is the exact
 * text written for Square(). Each reading test starts from a fresh or emptied BRepModel3 and
 * checks the return value (1 or 0) and, where asked, the token the reader stopped on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/brep_model3.h"
#include "geometry/pbrep_plain.h"
#include "geometry/real_text.h"
#include "mesh_fixtures.h"

namespace {

using zavo::test::MakeMesh;
using zavo::test::ReadPbrep;
using zavo::test::WritePbrep;

// The exact writer output for Square(): entries are written zero-based, and the mark "*" stands
// for the negative entry -3 given to MakeMesh.
const char kSquare[] =
    "{ pbrep\n"
    "\n"
    "vertices\n"
    "\n"
    "4\n"
    "\n"
    "0 0 0\n"
    "1 0 0\n"
    "1 1 0\n"
    "0 1 0\n"
    "\n"
    "faces\n"
    "\n"
    "1\n"
    "\n"
    "\t{\t1\n"
    "\t\t{ 4    0 1 *2 3 }\n"
    "\t}\n"
    "\n"
    " }\n";

// MakeMesh takes one-based signed entries; the -3 is the marked third corner, which the writer
// puts out as "*2".
std::unique_ptr<BRepModel3> Square() {
  return MakeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{{1, 2, -3, 4}}});
}

// Every contour of every face as "(entries)" or "(entries | normals)".
std::string Shape(const BRepModel3& mesh) {
  std::ostringstream os;
  // The classic locale keeps the decimal point and digit grouping fixed, so the expected strings
  // do not depend on the global locale.
  os.imbue(std::locale::classic());
  for (std::uint32_t f = 0; f < mesh.faces.Count(); ++f) {
    os << "[";
    for (const ContourFace3& c : mesh.faces[f].contours) {
      os << "(";
      // Entries are printed as stored, one-based and signed, so the text "*0 1 2" shows as "(-1 2
      // 3)".
      for (std::uint32_t i = 0; i < c.vertices.Count(); ++i) os << (i ? " " : "") << c.vertices[i];
      // Normals are shown only when a contour has them, so a read without normals compares equal
      // to a mesh that has none.
      if (c.normals.Count() > 0) {
        os << " |";
        for (std::uint32_t i = 0; i < c.normals.Count(); ++i) {
          os << " " << c.normals[i].x << "," << c.normals[i].y << "," << c.normals[i].z;
        }
      }
      os << ")";
    }
    os << "]";
  }
  return os.str();
}

TEST(Pbrep, WritesTheUnitSquare) {
  EXPECT_EQ(WritePbrep(*Square(), 0), kSquare);
  // Flag 1 asks for normals, but the square has none, so the text is the same as with flag 0.
  EXPECT_EQ(WritePbrep(*Square(), 1), kSquare);  // no normals to write
}

TEST(Pbrep, WritesRealsWithSixDigitsAndNormalsOnRequest) {
  auto mesh = MakeMesh({{12.345678, 0.0000001, -2.5}, {3.0, 1e6, 123456.7}, {0, 0, 1}},
                       {{{1, 2, 3}, {-3, 2, 1}}});
  // Only the first contour gets normals; of its three, only the first is set and the other two are
  // written as zeros. The second contour has none and is written without parentheses even with
  // flag 1.
  mesh->faces[0].contours.First()->normals.SetSize(3);
  mesh->faces[0].contours.First()->normals[0] = {0.5, -0.25, 1.0 / 3};
  // Reals are written to six significant digits: 12.345678 becomes 12.3457, 123456.7 becomes
  // 123457, 1e6 becomes 1e+06, and 0.0000001 becomes 1e-07.
  const std::string head =
      "{ pbrep\n\nvertices\n\n3\n\n"
      "12.3457 1e-07 -2.5\n"
      "3 1e+06 123457\n"
      "0 0 1\n"
      "\nfaces\n\n1\n\n"
      "\t{\t2\n";
  EXPECT_EQ(WritePbrep(*mesh, 1), head +
                                      "\t\t{ 3    0 1 2 ( 0.5 , -0.25 , 0.333333 ) ( 0 , 0 , 0 ) ( 0 , 0 , 0 ) }\n"
                                      "\t\t{ 3    *2 1 0 }\n"
                                      "\t}\n\n }\n");
  EXPECT_EQ(WritePbrep(*mesh, 0), head +
                                      "\t\t{ 3    0 1 2 }\n"
                                      "\t\t{ 3    *2 1 0 }\n"
                                      "\t}\n\n }\n");
}

TEST(Pbrep, WriteThenReadGivesTheSameMesh) {
  auto mesh = zavo::test::RandomTriangles(30, 11, 100.0, 3.0);
  // A face with a hole and marks, and normals everywhere.
  auto holed = MakeMesh({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}},
                        {{{1, -2, 3, 4}, {5, 7, -6}}, {{-1, 2, 3}}});
  for (BRepModel3* m : {mesh.get(), holed.get()}) {
    // Every contour gets normals here, so with flag 1 the read-back mesh differs from numbersOnly,
    // and with flag 0 it does not.
    m->ComputeVertexNormals(1.0);
    for (int flag : {1, 0}) {
      SCOPED_TRACE(flag);
      const std::string text = WritePbrep(*m, flag);
      BRepModel3 back("back");
      std::string rest;
      // The trailing " next" checks that the reader stops right after the closing brace: rest is
      // the next token and is not consumed.
      ASSERT_EQ(ReadPbrep(text + " next", back, &rest), 1);
      EXPECT_EQ(rest, "next");
      ASSERT_EQ(back.vertices.Count(), m->vertices.Count());
      for (std::uint32_t i = 0; i < m->vertices.Count(); ++i) {
        const Point3D& a = m->vertices[i];
        const Point3D& b = back.vertices[i];
        // Six significant digits keep the relative error below 5e-6: for example, 12.345678
        // written as 12.3457 is off by about 1.8e-6 relative.
        EXPECT_NEAR(a.x, b.x, 5e-6 * std::fabs(a.x));
        EXPECT_NEAR(a.y, b.y, 5e-6 * std::fabs(a.y));
        EXPECT_NEAR(a.z, b.z, 5e-6 * std::fabs(a.z));
      }
      ASSERT_EQ(back.faces.Count(), m->faces.Count());
      BRepModel3 numbersOnly("n", m->vertices, m->faces);  // the contours without normals
      if (flag == 0) {
        EXPECT_EQ(Shape(back), Shape(numbersOnly));
      } else {
        // The normals were already rounded to six digits when first written, so writing the
        // read-back mesh gives the same text again.
        EXPECT_EQ(WritePbrep(back, 1), text);  // normals to six digits
        EXPECT_NE(Shape(back), Shape(numbersOnly));
      }
    }
  }
}

TEST(Pbrep, SpacingAndCommentsDoNotMatter) {
  // All three spell the unit square: packed tight; with both comment styles and a mark standing
  // apart from its number; with reals in other forms and entries 0.5 and 1.9 that read as 0 and 1.
  const char* texts[] = {
      "{pbrep vertices 4 0 0 0 1 0 0 1 1 0 0 1 0 faces 1 {1 {4 0 1 *2 3}}}",
      ("{ pbrep /* a square */ vertices // four corners\n 4 0 0 0 1 0 0\n1 1 0 0 1 0\n"
       "faces 1 { 1 { 4 0 1 * 2 3 } } // done\n}"),
      "{\npbrep\nvertices\n4\n0.0 0 0 1E0 0 0 1 1.0 0 0 1e+0 0 faces 1 { 1 { 4 0.5 1.9 *2 3 } } }",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    BRepModel3 mesh("m");
    ASSERT_EQ(ReadPbrep(text, mesh), 1);
    EXPECT_EQ(WritePbrep(mesh, 1), kSquare);
  }
}

// A triangle's vertices and the start of one face with one contour; each case appends the contour
// and whatever follows it.
const char kTri[] = "{ pbrep vertices 3 0 0 0 1 0 0 0 1 0 faces 1 { 1 ";

TEST(Pbrep, ReadCases) {
  // ok is the expected return value; shape is the expected Shape, and on failure it is checked
  // only when it is not empty.
  const struct {
    std::string text;
    int ok;
    const char* rest;  // the token the scanner stands on afterwards
    const char* shape;
  } cases[] = {
      {std::string(kTri) + "{ 3 0 1 2 } } } x", 1, "x", "[(1 2 3)]"},
      {std::string(kTri) + "{ 3 0 1 2 ( 1 , 0 , 0 ) ( 0 , 1 , 0 ) ( 0 , 0 , -1E0 ) } } }", 1, "",
       "[(1 2 3 | 1,0,0 0,1,0 0,0,-1)]"},
      {std::string(kTri) + "{ 3 0 1 2 ( 1 , 0 , 0 ) ( 0 , 1 , 0 ) } } }", 0, "}", ""},
      {std::string(kTri) + "{ 3 0 1 2 ( 1 , 0 , 0 ) ( 0 , 1 , 0 ) ( 0 , x , 0 ) } } }", 0, "x", ""},
      {std::string(kTri) + "{ 3 *0 1 2 } } }", 1, "", "[(-1 2 3)]"},
      {std::string(kTri) + "{ 3 0 * 1 *2 } } }", 1, "", "[(1 -2 -3)]"},
      {std::string(kTri) + "{ 3 0 1 } } }", 0, "}", ""},
      {std::string(kTri) + "{ 3 0 1 2 } } edges 0 }", 1, "", "[(1 2 3)]"},
      {std::string(kTri) + "{ 3 0 1 2 } } edges 2 0 1 1 *2 } end", 1, "end", "[(1 2 3)]"},
      {std::string(kTri) + "{ 3 0 1 2 } ( 0 , 0 , 1 , 0 ) } }", 1, "", "[(1 2 3)]"},
      {std::string(kTri) + "{ 3 0 1 2 } ( 0 , 0 , 1 ) } }", 0, ")", ""},
      {std::string(kTri) + "{ 3 0 1 2 } ( 0 ; 0 , 1 , 0 ) } }", 0, ";", ""},
      {"{ pbrep vertices 3 0 0 0 1 0 0 0 1 0 faces 0 }", 0, "0", ""},
      {"{ pbrep vertices 0 faces 1 { 1 { 1 7 } } }", 0, "7", ""},
      {"{ pbrep vertices 0 faces 0 }", 0, "0", ""},
      {"pbrep vertices 0", 0, "pbrep", ""},
      {"{ PBREP vertices 0", 0, "PBREP", ""},
      {"{ pbrep vertex 0", 0, "vertex", ""},
      {"{ pbrep vertices 3 0 0 0 1 0 0 0 1 x faces", 0, "x", ""},
      {std::string(kTri) + "{ 3 0 1 2 } } ", 0, "", "[(1 2 3)]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    BRepModel3 mesh("m");
    std::string rest;
    EXPECT_EQ(ReadPbrep(c.text, mesh, &rest), c.ok);
    EXPECT_EQ(rest, c.rest);
    // After a failure, the faces completed before the error stay in the mesh, as the last case
    // shows: the missing final brace still leaves the triangle.
    if (c.ok || *c.shape != '\0') {
      EXPECT_EQ(Shape(mesh), c.shape);  // after a failure: the whole faces read before it
    }
  }
}

// With no plane in the text, the plane comes from the first contour: a triangle in z = 0 gives the
// normal (0, 0, 1) and axis 2.
TEST(Pbrep, PlaneFromTheTextOrFromTheFirstContour) {
  BRepModel3 mesh("m");
  ASSERT_EQ(ReadPbrep(std::string(kTri) + "{ 3 0 1 2 } } }", mesh), 1);
  EXPECT_EQ(mesh.faces[0].UnitNormal(), (Point3D{0, 0, 1}));
  EXPECT_EQ(mesh.faces[0].contours.First()->axis, 2);

  // Four reals in parentheses set the plane; tokens that are no numbers read as 0.
  ASSERT_EQ(ReadPbrep("{ pbrep vertices 3 0 0 0 1 0 0 0 1 0 faces 1 { 2 { 3 0 1 2 } { 3 2 1 0 } "
                       "( -2 , q , 0.0 , 7 ) } }",
                       mesh),
            1);
  // The same mesh is read into again, and the earlier face is gone. Both contours get axis 0 from
  // the x-directed plane.
  EXPECT_EQ(mesh.faces[0].plane, (Plane{-2, 0, 0, 7}));
  EXPECT_EQ(mesh.faces[0].UnitNormal(), (Point3D{1, 0, 0}));
  EXPECT_EQ(mesh.faces[0].contours.First()->axis, 0);
  EXPECT_EQ(List<ContourFace3>::Next(mesh.faces[0].contours.First())->axis, 0);
  // Four tokens that are not numbers make an all-zero plane, yet the read still succeeds.
  ASSERT_EQ(ReadPbrep(std::string(kTri) + "{ 3 0 1 2 } ( a , b , c , d ) } }", mesh), 1);
  EXPECT_EQ(mesh.faces[0].plane, (Plane{0, 0, 0, 0}));
}

// The edge table is kept when the text has no "edges" block. A block replaces it, with the same
// one-based signed entries as contours ("1 *2" gives {2, -3}), and reals are truncated ("*2.5"
// gives -3).
TEST(Pbrep, EdgeListReplacesTheEdgeTableOnlyWhenPresent) {
  auto mesh = Square();
  mesh->BuildEdges();
  ASSERT_EQ(mesh->edges.Count(), 4u);
  ASSERT_EQ(ReadPbrep(std::string(kTri) + "{ 3 0 1 2 } } }", *mesh), 1);
  EXPECT_EQ(mesh->edges.Count(), 4u);
  ASSERT_EQ(ReadPbrep(std::string(kTri) + "{ 3 0 1 2 } } edges 2 0 1 1 *2 }", *mesh), 1);
  ASSERT_EQ(mesh->edges.Count(), 2u);
  EXPECT_EQ(mesh->edges[0], (GEO_BRepEdge{1, 2}));
  EXPECT_EQ(mesh->edges[1], (GEO_BRepEdge{2, -3}));
  ASSERT_EQ(ReadPbrep(std::string(kTri) + "{ 3 0 1 2 } } edges 1.9 *2.5 0 }", *mesh), 1);
  ASSERT_EQ(mesh->edges.Count(), 1u);
  EXPECT_EQ(mesh->edges[0], (GEO_BRepEdge{-3, 1}));
}

TEST(Pbrep, ReadDropsTheHierarchyAndEmptiesTheMeshFirst) {
  auto mesh = zavo::test::MakeCube();
  mesh->BuildHierarchy(1.2, nullptr, nullptr);
  ASSERT_NE(mesh->hierarchy, nullptr);
  // The read fails at "fac", yet the hierarchy is gone, the cube's faces are cleared, and the two
  // vertices read before the failure remain.
  ASSERT_EQ(ReadPbrep("{ pbrep vertices 2 0 0 0 1 1 1 fac", *mesh), 0);
  EXPECT_EQ(mesh->hierarchy, nullptr);
  EXPECT_EQ(mesh->vertices.Count(), 2u);
  EXPECT_EQ(mesh->faces.Count(), 0u);
}

TEST(Pbrep, RefusesTextOutsideTheDataModel) {
  // 300 digits, a token too long to read; with it, the reader reports an empty rest.
  const std::string tooLong(300, '7');
  const struct {
    std::string text;
    const char* rest;
    std::uint32_t vertices;
    std::uint32_t faces;
  } cases[] = {
      {"{ pbrep vertices -1 faces", "-1", 0, 0},
      {"{ pbrep vertices 2000000000", "", 0, 0},
      {"{ pbrep vertices 2000000000 0 0 0 1 1 1", "", 2, 0},
      {"{ pbrep vertices 3e9 0 0 0", "3E9", 0, 0},
      {"{ pbrep vertices 1 0 0 0 faces -2 {", "-2", 1, 0},
      {"{ pbrep vertices 1 0 0 0 faces 2000000000 { 1 { 1 0 } }", "", 1, 1},
      {"{ pbrep vertices 1 0 0 0 faces 1 { 0 } }", "0", 1, 0},
      {"{ pbrep vertices 1 0 0 0 faces 1 { -1 { 1 0 } } }", "-1", 1, 0},
      {"{ pbrep vertices 1 0 0 0 faces 1 { 2000000000 { 1 0 } } }", "}", 1, 0},
      {"{ pbrep vertices 1 0 0 0 faces 1 { 1 { 0 } } }", "0", 1, 0},
      {"{ pbrep vertices 1 0 0 0 faces 1 { 1 { -4 0 } } }", "-4", 1, 0},
      {"{ pbrep vertices 1 0 0 0 faces 1 { 1 { 2000000000 0 } } }", "}", 1, 0},
      {std::string(kTri) + "{ 3 0 1 3 } } }", "3", 3, 0},
      {std::string(kTri) + "{ 3 0 1 -1 } } }", "-1", 3, 0},
      {std::string(kTri) + "{ 3 0 1 *7 } } }", "7", 3, 0},
      {std::string(kTri) + "{ 3 0 1 x } } }", "x", 3, 0},
      {std::string(kTri) + "{ 3 0 1 2 } } edges -1 }", "-1", 3, 1},
      {std::string(kTri) + "{ 3 0 1 2 } } edges 1 0 3 }", "3", 3, 1},
      {std::string(kTri) + "{ 3 0 1 2 } } edges 2000000000", "", 3, 1},
      {std::string(kTri) + "{ 3 0 1 2 } } edges 2000000000 0 1", "", 3, 1},
      {"{ pbrep vertices 1 " + tooLong + " 0 0 faces", "", 0, 0},
      {std::string(kTri) + "{ 3 0 1 2 } ( 0 , " + tooLong + " , 1 , 0 ) } }", "", 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    BRepModel3 mesh("m");
    std::string rest;
    EXPECT_EQ(ReadPbrep(c.text, mesh, &rest), 0);
    EXPECT_EQ(rest, c.rest);
    EXPECT_EQ(mesh.vertices.Count(), c.vertices);
    EXPECT_EQ(mesh.faces.Count(), c.faces);
  }
}

// The reading without the scanner takes only the writers' plain layout and
// reads it bit for bit as the scanner does; every other text it leaves to the
// scanner (0), whether the scanner reads it or not.
TEST(Pbrep, PlainReadingAgreesWithTheScanner) {
  // Vertices and planes are compared with memcmp, not ==, so that 0 and -0, or different NaN bits,
  // count as differences.
  const auto same = [](const BRepModel3& a, const BRepModel3& b) {
    ASSERT_EQ(a.vertices.Count(), b.vertices.Count());
    for (std::uint32_t i = 0; i < a.vertices.Count(); ++i) {
      EXPECT_EQ(std::memcmp(&a.vertices[i], &b.vertices[i], sizeof(Point3D)), 0) << i;
    }
    EXPECT_EQ(Shape(a), Shape(b));
    ASSERT_EQ(a.faces.Count(), b.faces.Count());
    for (std::uint32_t f = 0; f < a.faces.Count(); ++f) {
      EXPECT_EQ(std::memcmp(&a.faces[f].plane, &b.faces[f].plane, sizeof(Plane)), 0) << f;
      const Point3D na = a.faces[f].UnitNormal(), nb = b.faces[f].UnitNormal();
      EXPECT_EQ(std::memcmp(&na, &nb, sizeof(Point3D)), 0) << f;
    }
  };
  // Writer output of a random mesh: plain.
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> coord(-5, 5);
  std::vector<Point3D> points;
  std::vector<zavo::test::FaceSpec> specs;
  // y is scaled by 1e-7 and z by 1e5, so the written coordinates include exponent forms and
  // six-digit integers.
  for (int i = 0; i < 60; ++i) points.push_back({coord(gen), coord(gen) * 1e-7, coord(gen) * 1e5});
  for (int f = 0; f < 40; ++f) {
    // One-based entries within the 60 vertices: a up to 40, b up to 41, c = 3 + (7f mod 57) up to
    // 59. Every third face marks its middle entry.
    const int a = 1 + f, b = 2 + f, c = 3 + (f * 7) % 57;
    specs.push_back({{a, f % 3 == 0 ? -b : b, c}});
  }
  const std::string written = WritePbrep(*MakeMesh(points, specs), 0);
  const std::string kTriText = kTri;
  const struct {
    std::string text;
    bool plain;
  } cases[] = {
      {written, true},
      {kSquare, true},
      {kTriText + "{ 3 0 * 1 *2 } } } anything after", true},
      {kTriText + "{ 3 -0 1.9 2 } } }", true},
      {"{ pbrep vertices 3 0 0 0 1e-400 1E+3 0 -0.0 1.25e-2 0 faces 1 { 2 { 3 0 1 2 } { 3 2 1 0 } } }", true},
      // The scanner's: normals, a plane, an edge list, comments, marks touching.
      {kTriText + "{ 3 0 1 2 ( 1 , 0 , 0 ) ( 0 , 1 , 0 ) ( 0 , 0 , -1E0 ) } } }", false},
      {kTriText + "{ 3 0 1 2 } ( 0 , 0 , 1 , 0 ) } }", false},
      {kTriText + "{ 3 0 1 2 } } edges 2 0 1 1 *2 }", false},
      {"/* a triangle */ " + kTriText + "{ 3 0 1 2 } } }", false},
      {"{pbrep vertices 4 0 0 0 1 0 0 1 1 0 0 1 0 faces 1 {1 {4 0 1 *2 3}}}", false},
      {"{ pbrep vertices 3 0 0 0 +1 0 0 0 1 0 faces 1 { 1 { 3 0 1 2 } } }", false},
      // Texts that do not read at all.
      {kTriText + "{ 3 0 1 3 } } }", false},
      {kTriText + "{ 3 0 1 **2 } } }", false},
      {kTriText + "{ 3 0 1 2 } } ", false},
      // The triangle writers' contours, closed against their last entry.
      {kTriText + "{ 3 0 1 2} } }", true},
      {kTriText + "{ 3 0 1 *2}\n\n} }", true},
      {"{ pbrep vertices 4 0 0 0 1 0 0 1 1 0 0 1 0 faces 1 { 2 { 3 0 1 2} { 3 2 3 000}\t} }", true},
      {kTriText + "{ 3 0 1 2}} }", false},
      {kTriText + "{ 3 0 1 2.5} } }", false},
      {kTriText + "{ 3 0 1} 2 } } }", false},
      {kTriText + "{ 3 0 1 3} } }", false},
      {kTriText + "{ 3 0 1 2}x } }", false},
      {"{ pbrep vertices 2000000000 0 0 0 1 1 1", false},
      {"{ pbrep vertices 1 0 0 0 faces 0 }", false},
      {"{ pbrep vertices 1 0 0 0 faces 1 { 1 { 0 } } }", false},
      {"{ pbrep vertices 1 0 0 0 faces 1 { -1 { 1 0 } } }", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    BRepModel3 plain("m"), scanned("m");
    const int read = ReadPbrep(c.text, scanned);
    // The plain reader returns 1 only for plain texts and 0 for all others, including texts the
    // scanner reads and texts nobody reads.
    EXPECT_EQ(zavo::ReadPlainPbrep(c.text, plain), c.plain ? 1 : 0);
    // Only plain texts are compared; for the others, the scanner's result is not checked here.
    if (c.plain) {
      EXPECT_EQ(read, 1);
      same(plain, scanned);
    }
  }
}

}  // namespace

namespace {

// Coordinates in the form most mesh files take ("%f" of values below 10:
// a sign or none, a digit, the point and six digits), read in runs without
// the scanner, and the forms beside it, read one by one, come out bit for
// bit as the scanner reads them, in one piece and in many: each digit at
// each place, either sign, zeros of both signs, the ends of the range, one
// digit more or less, exponents, longer numbers, and the form met within a
// few characters of the word "faces" that ends the coordinates.
TEST(Pbrep, SixPlaceCoordinatesReadAsTheScannerReadsThem) {
  // Hand-picked forms: both signed zeros, the ends of 0 to 9.999999, seven and five decimals,
  // exponents, bare integers, an underflowing 1e-400, and values on rounding boundaries.
  std::vector<std::string> numbers = {
      "0.000000",  "-0.000000", "9.999999",   "-9.999999",  "0.000001",   "-0.000001", "1.500000",
      "0.100000",  "0.300000",  "2.675000",   "5.000005",   "0.999999",   "1.000000",  "7.1234567",
      "1.23456",   "12.345678", "-12.345678", "1.000000e0", "1.250000e-3", "3.000000E+2", "5.",
      "0.5",       "123",       "-0",         "1e-400",     "4.9999995",  "-0.0000005", "9.999999e307",
      "0.000000001", "8.888888",
  };
  // Every digit at every place, and random ones.
  for (int place = 0; place < 7; ++place) {
    for (char d = '0'; d <= '9'; ++d) {
      std::string text = "3.141592";
      // Place 0 replaces the integer digit; places 1 to 6 skip the point at index 1. For example,
      // place 3 sets index 4: "3.14d592".
      text[place == 0 ? 0 : place + 1] = d;
      numbers.push_back(text);
      numbers.push_back("-" + text);
    }
  }
  std::mt19937 gen(17);
  std::uniform_int_distribution<int> digit(0, 9);
  for (int i = 0; i < 3000; ++i) {
    std::string text = i % 2 ? "-" : "";
    text += static_cast<char>('0' + digit(gen));
    text += '.';
    for (int k = 0; k < 6; ++k) text += static_cast<char>('0' + digit(gen));
    numbers.push_back(text);
  }
  // Each number before the others (a run broken and taken up again), the
  // last ones just before "faces".
  std::string coordinates;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    coordinates += numbers[i];
    // Separators vary: a newline after every third number and a double space after every seventh,
    // so the runs break at different points.
    coordinates += i % 3 == 2 ? "\n" : (i % 7 == 0 ? "  " : " ");
  }
  // The list is padded to a whole number of vertices; the padding lands right before "faces".
  while (numbers.size() % 3 != 0) {
    numbers.push_back("6.000000");
    coordinates += "6.000000 ";
  }
  const std::size_t nv = numbers.size() / 3;
  const std::string text = "{ pbrep\n\nvertices\n\n" + std::to_string(nv) + "\n\n" + coordinates +
                           "\nfaces\n\n1\n\n\t{\t1\n\t\t{ 3    0 1 2 }\n\t}\n\n}\n";
  BRepModel3 scanned("m");
  ASSERT_EQ(ReadPbrep(text, scanned), 1);
  ASSERT_EQ(scanned.vertices.Count(), nv);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const Point3D& p = scanned.vertices[static_cast<std::uint32_t>(i / 3)];
    const double v = i % 3 == 0 ? p.x : (i % 3 == 1 ? p.y : p.z);
    // strtod is the reference: the scanner must give exactly its bits for each number.
    const double expected = std::strtod(numbers[i].c_str(), nullptr);
    EXPECT_EQ(std::memcmp(&v, &expected, sizeof v), 0) << numbers[i];
  }
  // The failure messages print sizes.threads and sizes.minBytes. The four settings range from one
  // piece to many small pieces, so runs cross piece boundaries.
  for (const zavo::PieceSizes sizes : {zavo::PieceSizes{1}, zavo::PieceSizes{2, 1}, zavo::PieceSizes{3, 100},
                                       zavo::PieceSizes{8, 1}}) {
    BRepModel3 plain("m");
    ASSERT_EQ(zavo::ReadPlainPbrep(text, plain, sizes), 1) << sizes.threads;
    ASSERT_EQ(plain.vertices.Count(), nv);
    EXPECT_EQ(std::memcmp(plain.vertices.Data(), scanned.vertices.Data(), nv * sizeof(Point3D)), 0)
        << sizes.threads << " " << sizes.minBytes;
  }
}

}  // namespace

namespace {

// A scan's triangles as the RAW import and the mesh booleans write them
// (each contour closed against its last entry, one triangle a face, some
// twenty characters a face) read without the scanner, in one piece and in
// many, to the mesh the scanner reads: a large scan's mesh file was read by
// the scanner through a copy of its whole text.
TEST(Pbrep, TriangleWritersTextReadsPlainAsTheScannerReadsIt) {
  std::mt19937 gen(29);
  std::uniform_real_distribution<double> coord(-300, 300);
  std::vector<Point3D> corners;
  // z is offset by 1e4 and y scaled by 1e-3, giving coordinates that need different RealText
  // forms.
  for (int i = 0; i < 9000; ++i) corners.push_back({coord(gen), coord(gen) * 1e-3, coord(gen) + 1e4});
  std::uniform_int_distribution<int> pick(0, static_cast<int>(corners.size()) - 1);
  std::vector<std::vector<int>> triangles;
  for (int t = 0; t < 20000; ++t) {
    const std::vector<int> f = {pick(gen), pick(gen), pick(gen)};
    // Triangles with a repeated corner are skipped, so a little under 20000 faces remain, as
    // checked below.
    if (f[0] != f[1] && f[1] != f[2] && f[0] != f[2]) triangles.push_back(f);
  }
  // The text as those writers make it, one triangle a face.
  std::string text = "{ pbrep\nvertices\n" + std::to_string(corners.size()) + "\n";
  for (const Point3D& p : corners) {
    text += zavo::RealText(p.x) + ' ' + zavo::RealText(p.y) + ' ' + zavo::RealText(p.z) + '\n';
  }
  text += "faces\n" + std::to_string(triangles.size()) + "\n";
  for (const std::vector<int>& f : triangles) {
    // Each contour is closed against its last entry ("2}") and followed by a blank line and the
    // face's brace, the layout the assertion below requires.
    text += "{ 1\n\t{ 3 " + std::to_string(f[0]) + ' ' + std::to_string(f[1]) + ' ' + std::to_string(f[2]) + "}\n\n}\n";
  }
  text += "}\n";
  ASSERT_NE(text.find("}\n\n}\n{ 1\n\t{ 3 "), std::string::npos);
  BRepModel3 scanned("m");
  ASSERT_EQ(ReadPbrep(text, scanned), 1);
  ASSERT_GT(scanned.faces.Count(), 19000u);
  for (const zavo::PieceSizes sizes : {zavo::PieceSizes{1}, zavo::PieceSizes{3, 100}, zavo::PieceSizes{8, 1}}) {
    BRepModel3 plain("m");
    ASSERT_EQ(zavo::ReadPlainPbrep(text, plain, sizes), 1) << sizes.threads;
    ASSERT_EQ(plain.vertices.Count(), scanned.vertices.Count());
    EXPECT_EQ(std::memcmp(plain.vertices.Data(), scanned.vertices.Data(), plain.vertices.Count() * sizeof(Point3D)),
              0);
    EXPECT_EQ(Shape(plain), Shape(scanned)) << sizes.threads;
    ASSERT_EQ(plain.faces.Count(), scanned.faces.Count());
    for (std::uint32_t f = 0; f < plain.faces.Count(); ++f) {
      // Planes are compared bitwise: the plain reader must derive each face plane exactly as the
      // scanner does.
      ASSERT_EQ(std::memcmp(&plain.faces[f].plane, &scanned.faces[f].plane, sizeof(Plane)), 0) << f;
    }
  }
}

}  // namespace
