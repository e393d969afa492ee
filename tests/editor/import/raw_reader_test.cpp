// RAW numbers read into triangles and points, and the corners merged.

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <sstream>
#include <string>

#include "editor/import/raw_reader.h"

namespace zavo::test {
namespace {

// triangles is the count read and vertices the count after merging; faces can be lower than
// triangles, because a triangle with two equal corners stays in the mesh but is not written.
struct Case {
  const char* what;
  const char* text;
  std::size_t triangles, vertices;
  long faces;  // faces written
};

// Parses the count that follows "faces\n" in the pbrep text, skipping the six characters of that
// marker.
long FacesWritten(const std::string& pbrep) {
  const std::size_t at = pbrep.find("faces\n");
  return std::stol(pbrep.substr(at + 6));
}

// Only exact equality merges: 0.3 and 0.30000000000000004 stay two vertices (5 in all), while -0
// and 0 compare equal and merge (4 in all).
TEST(RawTriangles, CornersMergeOnlyWhenExactlyEqual) {
  const Case cases[] = {
      {"shared edge", "0 0 0 1.5 0 0 0 1.5 0\n1.5 0 0 1.5 1.5 0 0 1.5 0\n", 2, 4, 2},
      {"last digit differs", "0 0 0 0.3 0 0 0 1.5 0\n0.30000000000000004 0 0 1.5 1.5 0 0 1.5 0\n", 2, 5, 2},
      {"minus zero", "-0 0 0 1.5 0 0 0 1.5 0\n0 0 0 0 -1.5 0 1.5 0 0\n", 2, 4, 2},
      {"two equal corners", "0.1 0.2 0.3 0.1 0.2 0.3 1 1 1\n", 1, 2, 0},
      {"empty", "", 0, 0, 0},
      {"blank lines, tabs, CR-LF and two triangles on a line",
       "\r\n0\t0 0 1.5 0 0 0 1.5 0\r\n\n1.5 0 0 1.5 1.5 0 0 1.5 0 0 0 0 0 0 2 0 1 2\r\n", 3, 6, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.text);
    RawError error;
    const std::vector<RawTriangle> triangles = ReadRawTriangles(in, error);
    EXPECT_EQ(error.what, "");
    const RawMesh mesh = MergeRawTriangles(triangles);
    std::ostringstream os;
    WriteRawPbrep(os, mesh);
    EXPECT_EQ(triangles.size(), c.triangles);
    // The mesh keeps one face for every triangle read, including the one with two equal corners;
    // that face is dropped only by WriteRawPbrep.
    EXPECT_EQ(mesh.faces.size(), c.triangles);
    EXPECT_EQ(mesh.vertices.size(), c.vertices);
    EXPECT_EQ(FacesWritten(os.str()), c.faces);
  }
}

TEST(RawTriangles, ALineThatIsNotNineNumbersATriangleIsAnErrorWithItsNumber) {
  struct ErrorCase {
    const char* what;
    const char* text;
    long line;
  } const cases[] = {
      {"an object name first", "Object1\n0 0 0 1.5 0 0 0 1.5 0\n", 1},
      {"commas between the numbers", "0,0,0,1.5,0,0,0,1.5,0\n", 1},
      {"a stray word in the middle", "0 0 0 1.5 0 0 0 1.5 0\n1 1 1 2 2 2 3 3 3 x\n0 0 0 1 0 0 0 1 0\n", 2},
      {"an incomplete last triangle", "0 0 0 1.5 0 0 0 1.5 0\n\n7 7 7 8\n", 3},
      {"a triangle over two lines", "0 0 0 1.5 0 0\n0 1.5 0\n", 1},
      {"no infinities", "0 0 0 1.5 0 0 0 1.5 0\n1e999 1 1 1 2 2 2 3 3\n", 2},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.text);
    RawError error;
    // Any bad line empties the whole result, even after good triangles.
    EXPECT_TRUE(ReadRawTriangles(in, error).empty());
    EXPECT_EQ(error.what, "nine numbers expected");
    EXPECT_EQ(error.line, c.line);
  }
}

// Coordinates are written with as many digits as a double needs to read back unchanged, so a
// 0.5-wide face at 512345 and the value 0.30000000000000004 survive.
TEST(RawTriangles, FarCoordinatesKeepEveryDigitAndReadBackBitForBit) {
  // A face 0.5 wide far from the origin, and coordinates that six digits
  // would round.
  std::istringstream in("512345.25 10 0.1  512345.75 10 0.1  512345.25 10.000001 0.30000000000000004\n");
  RawError error;
  const RawMesh mesh = MergeRawTriangles(ReadRawTriangles(in, error));
  std::ostringstream os;
  WriteRawPbrep(os, mesh);
  EXPECT_EQ(os.str(),
            "{ pbrep\nvertices\n3\n512345.25 10 0.1\n512345.75 10 0.1\n512345.25 10.000001 0.30000000000000004\n"
            "faces\n1\n{ 1\n\t{ 3 0 1 2}\n\n}\n}\n");
  // The first "3\n" is the vertex count line, so reading starts at the first coordinate.
  std::istringstream back(os.str().substr(os.str().find("3\n") + 2));
  for (const Point3D& p : mesh.vertices) {
    double x = 0, y = 0, z = 0;
    back >> x >> y >> z;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(x), std::bit_cast<std::uint64_t>(p.x));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(y), std::bit_cast<std::uint64_t>(p.y));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(z), std::bit_cast<std::uint64_t>(p.z));
  }
}

// The third triangle has two equal corners: its vertices 2 2 2 and 3 3 3 are still listed (6 in
// all), but only 2 faces are written.
TEST(RawTriangles, PbrepTextIsWhole) {
  std::istringstream in("0 0 0 1.5 0 0 0 1.5 0\n1.5 0 0 1.5 1.5 0 0 1.5 0\n2 2 2 2 2 2 3 3 3\n");
  std::ostringstream os;
  RawError error;
  WriteRawPbrep(os, MergeRawTriangles(ReadRawTriangles(in, error)));
  EXPECT_EQ(os.str(),
            "{ pbrep\nvertices\n6\n0 0 0\n1.5 0 0\n0 1.5 0\n1.5 1.5 0\n2 2 2\n3 3 3\nfaces\n2\n"
            "{ 1\n\t{ 3 0 1 2}\n\n}\n{ 1\n\t{ 3 1 3 2}\n\n}\n}\n");
}

// A fixed seed makes the random meshes the same on every run.
TEST(RawTriangles, HashedMergeGivesTheIndicesOfTheLinearSearch) {
  std::mt19937 random(20240611);
  // Coordinates from a small set, so that many corners repeat; -0 among them.
  const double values[] = {0.0, -0.0, 0.1, 0.7, 1.3, -2.25};
  std::uniform_int_distribution<int> pick(0, 5);
  for (int mesh = 0; mesh < 5; ++mesh) {
    std::vector<RawTriangle> triangles(200);
    for (RawTriangle& t : triangles) {
      for (Point3D& p : t) p = {values[pick(random)], values[pick(random)], values[pick(random)]};
    }
    long reported = 0;
    // The callback is called once for each triangle with the running count 1, 2, …, which is
    // checked against reported.
    const RawMesh merged = MergeRawTriangles(triangles, [&](long n) { EXPECT_EQ(n, ++reported); });
    // The reference: every corner searched from the first vertex.
    std::vector<Point3D> vertices;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
      for (int c = 0; c < 3; ++c) {
        const Point3D& p = triangles[t][c];
        std::size_t i = 0;
        while (i < vertices.size() && !(vertices[i].x == p.x && vertices[i].y == p.y && vertices[i].z == p.z)) ++i;
        if (i == vertices.size()) vertices.push_back(p);
        // The merged index must match the vertex's first appearance, so the hashed merge numbers
        // vertices in the order the linear search does.
        ASSERT_EQ(merged.faces[t][c], i);
      }
    }
    EXPECT_EQ(merged.vertices.size(), vertices.size());
    EXPECT_EQ(reported, 200);
  }
}

// A text that reads as first until it is rewound and as second after: a
// file that another program rewrites while it is imported. Without second
// it cannot be rewound, as a pipe.
class RewrittenText : public std::stringbuf {
public:
  // With second null the text behaves like a pipe that cannot be rewound.
  RewrittenText(const std::string& first, const std::string* second) : std::stringbuf(first), second_(second) {}

protected:
  // A failed seek returns -1; otherwise the buffer is replaced by second before seeking, so
  // whatever is read after the rewind comes from the new text.
  pos_type seekpos(pos_type at, std::ios_base::openmode which) override {
    if (second_ == nullptr) return pos_type(off_type(-1));
    str(*second_);
    return std::stringbuf::seekpos(at, which);
  }
  // Only a rewind to offset 0 from the beginning is allowed; every other seek fails.
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
    return off == 0 && dir == std::ios_base::beg ? seekpos(pos_type(0), which) : pos_type(off_type(-1));
  }

private:
  const std::string* second_;
};

TEST(RawMesh, TheTextIsCountedThenMergedAndMustReadTheSameTwice) {
  const std::string two = "0 0 0 1.5 0 0 0 1.5 0\n1.5 0 0 1.5 1.5 0 0 1.5 0\n";
  struct Case {
    const char* what;
    bool rewinds;
    std::string second;  // the text after the rewind
    std::size_t vertices;
    RawError error;
  } const cases[] = {
      {"the same text", true, two, 4, {}},
      {"a triangle more", true, two + "7 7 7 8 8 8 9 9 9\n", 0, {0, "changed while it was read"}},
      {"a triangle less", true, "0 0 0 1.5 0 0 0 1.5 0\n", 0, {0, "changed while it was read"}},
      {"a line cut", true, "0 0 0 1.5 0 0 0 1.5 0\n1.5 0 0 1.5\n", 0, {0, "changed while it was read"}},
      {"no rewind", false, "", 0, {0, "cannot be read"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RewrittenText text(two, c.rewinds ? &c.second : nullptr);
    std::istream in(&text);
    RawError error;
    std::vector<long> counted, merged;
    const RawMesh mesh =
        ReadRawMesh(in, error, [&](long n) { counted.push_back(n); }, [&](long n) { merged.push_back(n); });
    // The count of 2 is reported in every case, including the one that cannot be rewound, because
    // counting finishes before the rewind.
    EXPECT_EQ(counted, std::vector<long>{2});
    EXPECT_EQ(error.what, c.error.what);
    EXPECT_EQ(error.line, c.error.line);
    EXPECT_EQ(mesh.vertices.size(), c.vertices);
    EXPECT_EQ(mesh.faces.size(), c.error.what.empty() ? 2U : 0U);
    // The merge callback reports each of the two triangles only when the second pass matched the
    // first.
    if (c.error.what.empty()) EXPECT_EQ(merged, (std::vector<long>{1, 2}));
  }
  // A text that does not read whole is not read a second time.
  std::istringstream bad("0 0 0 1.5 0 0 0 1.5 0\nten\n");
  RawError error;
  long calls = 0;
  EXPECT_TRUE(ReadRawMesh(bad, error, [&](long) { ++calls; }, [&](long) { ++calls; }).faces.empty());
  EXPECT_EQ(error.what, "nine numbers expected");
  EXPECT_EQ(error.line, 2);
  EXPECT_EQ(calls, 0);
}

// Points are read two or three numbers at a time; a leftover number is dropped, and reading stops
// at the first word that is not a number, so 6 7 8 after "end" are not read.
TEST(RawPoints, TwoOrThreeNumbersAPoint) {
  std::istringstream flat("1 2 3 4 5");
  const std::vector<Point3D> two = ReadRawPoints(flat, 2);
  ASSERT_EQ(two.size(), 2U);
  EXPECT_EQ(two[0], (Point3D{1, 2, 0}));
  EXPECT_EQ(two[1], (Point3D{3, 4, 0}));
  std::istringstream solid("1.5 -2 0.25\n3 4 5 end 6 7 8");
  const std::vector<Point3D> three = ReadRawPoints(solid, 3);
  ASSERT_EQ(three.size(), 2U);
  EXPECT_EQ(three[0], (Point3D{1.5, -2, 0.25}));
  EXPECT_EQ(three[1], (Point3D{3, 4, 5}));
}

}  // namespace
}  // namespace zavo::test
