/*
 * Tests RawToBRep, which reads whitespace-separated reals from a stream, nine to a triangle, and
 * writes a pbrep text. Corners with equal coordinates share one vertex, numbered in the order
 * first met, and triangles with a repeated corner are dropped, though their vertices stay. Reading
 * stops at the first token that is not a number, and an incomplete last triangle is ignored.
 */
#include "geometry/raw_to_brep.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "mesh_fixtures.h"

namespace {

// Fails the calling test unless RawToBRep returns 1, then returns the written text.
std::string Convert(const std::string& raw) {
  std::istringstream in(raw);
  std::ostringstream out;
  EXPECT_EQ(RawToBRep(in, out), 1);
  return out.str();
}

// Six vertices, including 5 5 5 and 6 6 6 from the dropped triangle; face entries are zero-based.
const char* const kTwoTriangles =
    "{ pbrep\nvertices\n6\n0 0 0\n1 0 0\n0 1 0\n1.5 1 0\n5 5 5\n6 6 6\nfaces\n2\n"
    "{ 1\n\t{ 3 0 1 2}\n\n}\n{ 1\n\t{ 3 1 3 2}\n\n}\n}\n";

TEST(RawToBRep, MergesEqualCornersAndDropsFacesWithARepeatedVertex) {
  struct Row {
    const char* what;
    std::string raw;
  };
  const Row rows[] = {
      {"one line a triangle", "0 0 0 1 0 0 0 1 0 \n1 0 0 1.5 1 0 0 1 0 \n5 5 5 5 5 5 6 6 6 \n"},
      {"any white space", "0\t0 0\n1 0 0 0 1\n0 1 0 0 1.5 1 0 0   1 0\r\n5 5 5 5 5 5 6 6 6"},
      {"an incomplete last triangle", "0 0 0 1 0 0 0 1 0 \n1 0 0 1.5 1 0 0 1 0 \n5 5 5 5 5 5 6 6 6 \n7 8 9 1"},
      {"text after the last number", "0 0 0 1 0 0 0 1 0 1 0 0 1.5 1 0 0 1 0 5 5 5 5 5 5 6 6 6 x 1 2 3 4 5 6 7 8 9"},
      {"numbers written otherwise", "0 0 0 1E0 0 0 0 1.0 0 1 0 0 15e-1 1 0 0 1 0 5 5 5 5 5 5 6 6 6"},
  };
  for (const Row& r : rows) EXPECT_EQ(Convert(r.raw), kTwoTriangles) << r.what;
}

TEST(RawToBRep, NegativeZeroIsZeroAndTheFirstWrittenStays) {
  // -0 equals 0, so "0 -0 0" merges into the first vertex, which keeps its written form "-0 0 0".
  EXPECT_EQ(Convert("-0 0 0 1 0 0 0 1 0 0 -0 0 1 0 0 0 0 1"),
            "{ pbrep\nvertices\n4\n-0 0 0\n1 0 0\n0 1 0\n0 0 1\nfaces\n2\n"
            "{ 1\n\t{ 3 0 1 2}\n\n}\n{ 1\n\t{ 3 0 1 3}\n\n}\n}\n");
}

TEST(RawToBRep, ALongTextIsReadInPiecesAsAWhole) {
  // Long enough to be read in pieces; a text that is no number stops the
  // reading wherever it falls.
  std::string prefix;
  for (int t = 0; t < 6000; ++t) {
    for (int k = 0; k < 9; ++k) prefix += std::to_string((t * 7 + k * 13) % 997) + "." + std::to_string(k) + (k % 3 == 2 ? "\t" : " ");
    prefix += "\n";
  }
  const std::string whole = Convert(prefix);
  // The "x" ends the reading, so "1 2 3 4" is an incomplete triangle and everything after it is
  // ignored.
  EXPECT_EQ(Convert(prefix + "1 2 3 4 x 5 6 7 8 9 " + prefix), Convert(prefix + "1 2 3 4"));
  EXPECT_EQ(Convert("  \n" + prefix + "   \n\n"), whole);
  EXPECT_NE(whole.find("faces\n6000\n"), std::string::npos);
}

TEST(RawToBRep, NoTriangleGivesAnEmptyBlock) {
  EXPECT_EQ(Convert(""), "{ pbrep\nvertices\n0\nfaces\n0\n}\n");
  EXPECT_EQ(Convert("1 2 3 4 5 6 7 8"), "{ pbrep\nvertices\n0\nfaces\n0\n}\n");
  // "nan" does not complete the ninth number, so no triangle is formed.
  EXPECT_EQ(Convert("1 2 3 4 5 6 7 8 nan"), "{ pbrep\nvertices\n0\nfaces\n0\n}\n");
}

TEST(RawToBRep, ThePbrepReaderTakesTheText) {
  BRepModel3 mesh("intr");
  EXPECT_EQ(zavo::test::ReadPbrep(kTwoTriangles, mesh), 1);
  EXPECT_EQ(mesh.vertices.Count(), 6u);
  ASSERT_EQ(mesh.faces.Count(), 2u);
  // One-based in the mesh: entry 4 is the vertex 1.5 1 0, written as 3.
  EXPECT_EQ(mesh.faces[1].contours.First()->vertices[1], 4);
}

}  // namespace
