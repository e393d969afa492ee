// The DXF text turned into meshes: which polylines become meshes, under
// which names, with which faces.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/temp_dir.h"
#include "editor/import/dxf_import.h"

namespace zavo::test {
namespace {

// DXF pieces as a CAD program writes them: one group code and one value a line.
std::string Header(const std::string& layer, int flags = 64) {
  // Code 66 with value 1 says vertices follow, and code 70 holds the polyline flags. Flag 64 marks
  // a polyface mesh, so Header(layer, 0) gives a plain polyline that makes no mesh and is counted
  // in noPolyline.
  return "  0\nPOLYLINE\n  8\n" + layer + "\n 66\n     1\n 70\n" + std::to_string(flags) + "\n";
}
std::string Point(const std::string& x, const std::string& y, const std::string& z) {
  // Vertex flag 192 (128 plus 64) is a polyface mesh vertex that carries coordinates. The expected
  // names show that meshes take the POLYLINE's layer, not the vertex layer L.
  return "  0\nVERTEX\n  8\nL\n 10\n" + x + "\n 20\n" + y + "\n 30\n" + z + "\n 70\n   192\n";
}
// Flag 128 alone is a face record, and its dummy point is ignored. Codes 71 to 74 hold 1-based
// vertex numbers, a minus sign hides an edge, and a 0 in the fourth place leaves a triangle:
// Face(1, 2, 3, 0) gives kTri's 0 1 2.
std::string Face(int a, int b, int c, int d) {
  return "  0\nVERTEX\n  8\nL\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n   128\n 71\n" + std::to_string(a) + "\n 72\n" +
         std::to_string(b) + "\n 73\n" + std::to_string(c) + "\n 74\n" + std::to_string(d) + "\n";
}
// Closes the vertex sequence of the POLYLINE before it.
const std::string kEnd = "  0\nSEQEND\n";
// Four corners of a 2.25 by 3.1 rectangle at height 1.25, numbered 1 to 4 by Face; the decimals
// check that coordinates come out as written.
const std::string kSquare = Point("0.5", "0", "1.25") + Point("2.75", "0", "1.25") + Point("2.75", "3.1", "1.25") +
                            Point("0.5", "3.1", "1.25");

// The face lines of a pbrep text (everything after the face count).
std::string FaceLines(const std::string& pbrep) {
  // Skips the count line and the blank line after it: in "faces\n2\n\n{ 1", the search from at + 6
  // finds the newline after 2, and + 2 lands on the brace. A text without a faces line gives "?",
  // which no expected value matches.
  const std::size_t at = pbrep.find("faces\n");
  return at == std::string::npos ? "?" : pbrep.substr(pbrep.find('\n', at + 6) + 2);
}

// One conversion: originalNames goes to useOriginalNames, names and faces are expected in mesh
// order, and noPolyline is the expected count of POLYLINE entities that are no polyface mesh.
struct Case {
  const char* what;
  std::string dxf;
  int originalNames;
  std::vector<std::string> names;
  std::vector<std::string> faces;  // FaceLines of each mesh
  int noPolyline;
};

// One face group with its corner count and 0-based indices; the last closing brace ends the whole
// pbrep text.
const std::string kQuad = "{ 1\n  {  4  0 1 2 3  }\n}\n}\n";
const std::string kTri = "{ 1\n  {  3  0 1 2  }\n}\n}\n";

TEST(DxfConversion, PolylinesBecomeNamedMeshes) {
  // Layer names become identifiers: trailing blanks and CR are dropped, a leading digit gets an
  // underscore in front ("0" to "_0"), the dots and slash of "../my.part" each become an
  // underscore, and a repeated name takes _2. Polylines with no vertices or no faces make no mesh.
  // In the base-name case, plain polyline b makes no mesh but still uses number 2, so c is house3.
  const Case cases[] = {
      {"triangle", Header("roof") + kSquare + Face(1, 2, 3, 0) + kEnd, 1, {"roof"}, {kTri}, 0},
      {"hidden edges", Header("roof") + kSquare + Face(-1, 2, -3, 4) + kEnd, 1, {"roof"}, {kQuad}, 0},
      {"dummy point before the flags",
       "  0\nPOLYLINE\n  8\nroof\n 66\n1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n64\n" + kSquare + Face(1, 2, 3, 4) + kEnd,
       1, {"roof"}, {kQuad}, 0},
      {"handles, subclass markers, colour, line type and extended data anywhere",
       std::string("  0\nPOLYLINE\n  5\n2D\n330\n1F\n100\nAcDbEntity\n  8\nroof\n  6\nDASHED\n 62\n3\n100\nAcDbPolyFaceMesh\n"
       " 66\n1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n64\n 71\n3\n 72\n1\n1001\nACME\n1000\n70 VERTEX 10\n") +
           "  0\nVERTEX\n  5\n30\n100\nAcDbEntity\n  8\nroof\n100\nAcDbVertex\n100\nAcDbPolyFaceMeshVertex\n 10\n0.5\n"
           " 20\n0\n 30\n1.25\n 70\n192\n" +
           Point("2.75", "0", "1.25") + Point("2.75", "3.1", "1.25") +
           "  0\nVERTEX\n  5\n33\n100\nAcDbEntity\n  8\nroof\n100\nAcDbFaceRecord\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
           " 70\n128\n 71\n1\n 72\n2\n 73\n3\n" + "  0\nSEQEND\n  5\n34\n100\nAcDbEntity\n  8\nroof\n",
       1, {"roof"}, {kTri}, 0},
      {"a handle that reads POLYLINE is no entity", "  5\n" + Header("roof").substr(4) + kSquare + Face(1, 2, 3, 0) + kEnd,
       1, {}, {}, 0},
      {"layer names with blanks, CR-LF line ends, a byte-order mark",
       "\xEF\xBB\xBF  0\r\nPOLYLINE\r\n  8\r\nWall A \r\n 70\r\n    64\r\n" + kSquare + Face(1, 2, 3, 4) + kEnd + Header("Wall B") +
           kSquare + Face(1, 2, 3, 0) + kEnd,
       1, {"Wall_A", "Wall_B"}, {kQuad, kTri}, 0},
      {"a polyline without SEQEND ends at the next entity",
       Header("a") + kSquare + Face(1, 2, 3, 4) + "  0\nLINE\n  8\nb\n" + Header("c") + kSquare + Face(1, 2, 3, 0) + kEnd,
       1, {"a", "c"}, {kQuad, kTri}, 0},
      {"no POLYLINE", "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n", 1, {}, {}, 0},
      {"a real after code 40",
       "  0\nPOLYLINE\n  8\nroof\n 40\n0.5\n 41\n0.5\n 66\n1\n 70\n64\n" + kSquare + Face(1, 2, 3, 0) + kEnd, 1,
       {"roof"}, {kTri}, 0},
      {"faces beyond the vertices left out",
       Header("roof") + kSquare + Face(1, 2, 5, 0) + Face(0, 1, 2, 0) + Face(1, 2, 3, 9) + Face(4, 3, 2, 1) + kEnd, 1,
       {"roof"}, {"{ 1\n  {  4  3 2 1 0  }\n}\n}\n"}, 0},
      {"counts start again",
       Header("a") + kSquare + Face(1, 2, 3, 4) + kEnd + Header("b") + kEnd + Header("c") + kSquare + kEnd, 1,
       {"a"}, {kQuad}, 0},
      {"layer 0 twice", Header("0") + kSquare + Face(1, 2, 3, 4) + kEnd + Header("0") + kSquare + Face(1, 2, 3, 0) + kEnd,
       1, {"_0", "_0_2"}, {kQuad, kTri}, 0},
      {"layer with dots and a slash",
       "  0\nPOLYLINE\n  8\n../my.part\n 70\n64\n" + kSquare + Face(1, 2, 3, 0) + kEnd, 1, {"___my_part"}, {kTri}, 0},
      {"base name and running number",
       Header("a") + kSquare + Face(1, 2, 3, 4) + kEnd + Header("b", 0) + kEnd + Header("c") + kSquare +
           Face(1, 2, 3, 0) + kEnd,
       0, {"house1", "house3"}, {kQuad, kTri}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.dxf);
    DxfOptions options;
    options.useOriginalNames = c.originalNames;
    // The base name "house" shows in the names only when useOriginalNames is 0, as in the last
    // case.
    const DxfConversion result = ConvertDxf(in, options, "house");
    std::vector<std::string> names, faces;
    for (const DxfMesh& mesh : result.meshes) {
      names.push_back(mesh.name);
      faces.push_back(FaceLines(mesh.pbrep));
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(faces, c.faces);
    EXPECT_EQ(result.noPolyline, c.noPolyline);
  }
}

TEST(DxfConversion, ATextThatIsNoDxfTextIsAnErrorWithItsLine) {
  struct ErrorCase {
    const char* what;
    std::string dxf;
    std::string error;
    long line;
  } const cases[] = {
      {"cut after a code", Header("roof") + kSquare + Face(1, 2, 3, 4) + "  0\nVERTEX\n 10\n0.5\n 20",
       "value of group code 20 missing", 81},
      {"a word where a code stands", Header("roof") + "  0\nVERTEX\nten\n0.5\n", "group code expected, found \"ten\"", 11},
      {"a coordinate that is no number", Header("roof") + Point("0.5", "0,25", "1"), "number expected after group code 20, found \"0,25\"", 16},
      {"words without codes", "POLYLINE 8 roof 70 64\n", "group code expected, found \"POLYLINE 8 roof 70 64\"", 1},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.dxf);
    const DxfConversion result = ConvertDxf(in, DxfOptions{}, "house");
    EXPECT_TRUE(result.meshes.empty());
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.errorLine, c.line);
  }
}

// The predicate reports names taken outside the drawing; with roof and roof_2 taken, the two roof
// meshes move on to roof_3 and roof_4.
TEST(DxfConversion, NamesTakenElsewhereAreAvoided) {
  std::istringstream in(Header("roof") + kSquare + Face(1, 2, 3, 0) + kEnd + Header("roof") + kSquare +
                        Face(1, 2, 3, 4) + kEnd);
  const DxfConversion result =
      ConvertDxf(in, DxfOptions{}, "house", [](const std::string& name) { return name == "roof" || name == "roof_2"; });
  ASSERT_EQ(result.meshes.size(), 2U);
  EXPECT_EQ(result.meshes[0].name, "roof_3");
  EXPECT_EQ(result.meshes[1].name, "roof_4");
}

// Equal points merge in first-seen order, so the seven points become four and face 4 5 6 becomes 1
// 3 2. Face 1 4 2 7 keeps only two distinct corners, so it is dropped and written stays 2. Numbers
// print in their shortest exact form: 0.30000000000000004 survives and -7e-9 prints as -7e-09.
TEST(DxfConversion, EqualVerticesBecomeOneAndCoordinatesStayExact) {
  // Two triangles whose corners are written apart, far from the origin.
  DxfPolyline polyline;
  polyline.vertices = {{512345.25, 0.1, -7e-9}, {512345.75, 0.1, -7e-9}, {512345.25, 0.30000000000000004, -7e-9},
                       {512345.75, 0.1, -7e-9}, {512345.75, 0.30000000000000004, -7e-9},
                       {512345.25, 0.30000000000000004, -7e-9}, {512345.25, 0.1, -7e-9}};
  polyline.faces = {{1, 2, 3, 0}, {4, 5, 6, 0}, {1, 4, 2, 7}};
  long written = 0;
  EXPECT_EQ(DxfPbrepText(polyline, written),
            "{ pbrep\nvertices\n\n4\n512345.25  0.1  -7e-09\n512345.75  0.1  -7e-09\n"
            "512345.25  0.30000000000000004  -7e-09\n512345.75  0.30000000000000004  -7e-09\n\nfaces\n2\n\n"
            "{ 1\n  {  3  0 1 2  }\n}\n{ 1\n  {  3  1 3 2  }\n}\n}\n");
  EXPECT_EQ(written, 2);
}

// A base name is cleaned like a layer name: the blank becomes an underscore, the leading digit
// gets one in front, and the running number 1 follows.
TEST(DxfConversion, BaseNamesBecomeIdentifiers) {
  std::istringstream in(Header("x") + kSquare + Face(1, 2, 3, 0) + kEnd);
  DxfOptions options;
  options.useOriginalNames = 0;
  const DxfConversion result = ConvertDxf(in, options, "3d part");
  ASSERT_EQ(result.meshes.size(), 1U);
  EXPECT_EQ(result.meshes[0].name, "_3d_part1");
}

// Faces keep their order and drop their hidden-edge signs. Face 1 2 7 is left out because only
// four vertices exist, so the face count reads 2.
TEST(DxfConversion, PbrepTextIsWholeWithTwoBlanksBetweenCoordinates) {
  DxfPolyline polyline;
  polyline.vertices = {{0.5, 0, 1.25}, {2.75, 0, 1.25}, {2.75, 3.1, 1.25}, {0.5, 3.1, 1.25}};
  polyline.faces = {{-1, 2, -3, 4}, {1, 2, 3, 0}, {1, 2, 7, 0}};
  long written = 0;
  EXPECT_EQ(DxfPbrepText(polyline, written),
            "{ pbrep\nvertices\n\n4\n0.5  0  1.25\n2.75  0  1.25\n2.75  3.1  1.25\n0.5  3.1  1.25\n\nfaces\n2\n\n"
            "{ 1\n  {  4  0 1 2 3  }\n}\n{ 1\n  {  3  0 1 2  }\n}\n}\n");
  EXPECT_EQ(written, 2);
}

// The angle text is read in degrees up to its first non-number and printed to six digits. So 30
// gives about 0.523599, "45 deg" still gives 0.785398, and "steep" gives 0. With interpolation 0,
// both interp lines are left out.
TEST(DxfConversion, ObjectBlockWritesTheAngleInRadians) {
  struct AngleCase {
    int interpolation;
    const char* angle;
    const char* lines;
  } const cases[] = {
      {1, "30.0", "\t\tinterp 1;\n\t\tinterp_ang 0.523599;\n"},
      {1, "45 deg", "\t\tinterp 1;\n\t\tinterp_ang 0.785398;\n"},
      {1, "steep", "\t\tinterp 1;\n\t\tinterp_ang 0;\n"},
      {0, "30.0", ""},
  };
  for (const AngleCase& c : cases) {
    SCOPED_TRACE(c.angle);
    DxfOptions options;
    options.interpolation = c.interpolation;
    options.interpolationAngle = c.angle;
    EXPECT_EQ(DxfObjectBlock("roof", options),
              std::string("{ object \n\tname roof;\n\tmaterial standard;\n\tmodel { brep\n\tname roof;\n") + c.lines +
                  "\t\tcostr 1.3;\n\t}\n}\n");
  }
}

// The number of lines of a text whose last line ends with a line end.
long Lines(const std::string& text) { return static_cast<long>(std::count(text.begin(), text.end(), '\n')); }

TEST(DxfConversion, ATextCutShortIsAnErrorAtItsLastLine) {
  const std::string section = "  0\nSECTION\n  2\nENTITIES\n";
  const std::string whole = Header("roof") + kSquare + Face(1, 2, 3, 4) + kEnd;
  struct CutCase {
    const char* what;
    std::string dxf;
    std::string error;
  } const cases[] = {
      {"cut after the last pair of a vertex", section + Header("roof") + kSquare,
       "the text ends before the SEQEND of the POLYLINE at line 6: the file is cut short"},
      {"cut after the code of the next vertex", Header("roof") + kSquare + Face(1, 2, 3, 4) + "  0\n",
       "the text ends before the SEQEND of the POLYLINE at line 2: the file is cut short"},
      {"cut in a polyline's header", section + whole + Header("wall"),
       "the text ends before the SEQEND of the POLYLINE at line " + std::to_string(Lines(section + whole) + 2) +
           ": the file is cut short"},
      {"cut between two polylines", section + whole + whole,
       "the text ends before the ENDSEC of the SECTION at line 2: the file is cut short"},
      {"cut in the header section", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n",
       "the text ends before the ENDSEC of the SECTION at line 2: the file is cut short"},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.dxf);
    const DxfConversion result = ConvertDxf(in, DxfOptions{}, "house");
    EXPECT_TRUE(result.meshes.empty());
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.errorLine, Lines(c.dxf));
  }
}

// The text may end after ENDSEC with no EOF or with a lone 0 code, or it may carry anything after
// EOF, here words and a control byte, without error.
TEST(DxfConversion, AWholeTextNeedsNoEofAndNothingAfterItIsRead) {
  const std::string entities = "  0\nSECTION\n  2\nENTITIES\n" + Header("roof") + kSquare + Face(1, 2, 3, 4) + kEnd +
                               "  0\nENDSEC\n";
  for (const std::string& dxf : {entities, entities + "  0\nEOF\n", entities + "  0\nEOF\nnot a DXF text\n\x1a",
                                 entities + "  0\n"}) {
    std::istringstream in(dxf);
    const DxfConversion result = ConvertDxf(in, DxfOptions{}, "house");
    EXPECT_EQ(result.error, "");
    ASSERT_EQ(result.meshes.size(), 1U);
    EXPECT_EQ(result.meshes[0].name, "roof");
  }
}

// Two of these nine faces are written. The bad indices are a 0 before the fourth corner (twice)
// and 5 and -9 beyond four vertices. The degenerate faces keep fewer than three distinct corners,
// as 2 -2 2 2 does once its sign is dropped.
TEST(DxfConversion, FacesLeftOutAreCountedByWhy) {
  DxfPolyline polyline;
  polyline.vertices = {{0.5, 0, 1.25}, {2.75, 0, 1.25}, {2.75, 3.1, 1.25}, {0.5, 3.1, 1.25}};
  polyline.faces = {{1, 2, 3, 0},  {0, 2, 3, 0}, {1, 0, 3, 4},   {1, 2, 5, 0}, {1, 2, 3, -9},
                    {-1, 2, -3, 4}, {1, 1, 2, 0}, {2, -2, 2, 2}, {4, 3, 3, 4}};
  long written = 0;
  DxfFacesLeftOut leftOut;
  DxfPbrepText(polyline, written, &leftOut);
  EXPECT_EQ(written, 2);
  EXPECT_EQ(leftOut.badIndex, 4);
  EXPECT_EQ(leftOut.degenerate, 3);

  // A polyface mesh with no face left makes no mesh and is counted, its
  // faces with it.
  std::istringstream in(Header("a") + kSquare + Face(1, 2, 3, 0) + Face(1, 2, 0, 3) + kEnd + Header("b") + kSquare +
                        Face(7, 2, 3, 0) + Face(1, 1, 2, 2) + kEnd + Header("c") + kSquare + kEnd);
  // Polyline a keeps its triangle and counts its 1 2 0 3 face. Polyline b loses both faces and c
  // has none, so both count in emptyMeshes, and b's faces go to emptyMeshFaces.
  const DxfConversion result = ConvertDxf(in, DxfOptions{}, "house");
  ASSERT_EQ(result.meshes.size(), 1U);
  EXPECT_EQ(result.meshes[0].leftOut.badIndex, 1);
  EXPECT_EQ(result.meshes[0].leftOut.degenerate, 0);
  EXPECT_EQ(result.emptyMeshes, 2);
  EXPECT_EQ(result.emptyMeshFaces.badIndex, 1);
  EXPECT_EQ(result.emptyMeshFaces.degenerate, 1);
}

// Each name takes the first free suffix, where free means not yet given out in this drawing and
// not taken elsewhere. The third roof skips roof_2, given to layer roof_2, and roof_3, taken
// elsewhere, to land on roof_4; the second roof_2 layer becomes roof_2_2.
TEST(DxfConversion, NamesAreTheFirstFreeSuffixes) {
  std::istringstream in(Header("roof") + kSquare + Face(1, 2, 3, 0) + kEnd + Header("roof_2") + kSquare +
                        Face(1, 2, 3, 0) + kEnd + Header("roof") + kSquare + Face(1, 2, 3, 0) + kEnd + Header("roof") +
                        kSquare + Face(1, 2, 3, 0) + kEnd + Header("roof_2") + kSquare + Face(1, 2, 3, 0) + kEnd +
                        Header("roof") + kSquare + Face(1, 2, 3, 0) + kEnd);
  const DxfConversion result =
      ConvertDxf(in, DxfOptions{}, "house", [](const std::string& name) { return name == "roof_3"; });
  std::vector<std::string> names;
  for (const DxfMesh& mesh : result.meshes) names.push_back(mesh.name);
  EXPECT_EQ(names, (std::vector<std::string>{"roof", "roof_2", "roof_4", "roof_5", "roof_2_2", "roof_6"}));
}

// The fence posts drawn by a CAD program, their polylines repeated until the
// drawing holds more than 10 000 polyface meshes on one layer, imported a
// second time: the scene holds the objects of the first import but one the
// user deleted.
TEST(DxfConversion, ManyPolylinesOfOneLayerAskForEachNameOnce) {
  const std::string drawing = ReadFile(DataPath("import/dxf/fence_posts.dxf"));
  // Start of the 0 code before the first POLYLINE.
  const std::size_t first = drawing.rfind("  0\n", drawing.find("\nPOLYLINE\n"));
  // Start of the first 0 code after the pairs of the last SEQEND, so [first, end) holds whole
  // entities only and the copies stay well-formed.
  const std::size_t end = drawing.find("\n  0\n", drawing.rfind("\nSEQEND\n") + 1) + 1;
  ASSERT_LT(first, end);
  // 834 copies of the drawing's 12 polyface meshes make 10 008 meshes on one layer.
  const int times = 834;
  std::string dxf = drawing.substr(0, first);
  for (int i = 0; i < times; ++i) dxf.append(drawing, first, end - first);
  dxf.append(drawing, end, std::string::npos);
  const std::size_t count = 12 * times;

  // The scene holds the name and its suffixes 2 to count, all but 7. So the first mesh takes the
  // gap at 7, the next takes count + 1, and each later one takes the next number, up to 2 * count
  // - 1.
  std::unordered_set<std::string> scene{"Fence_posts"};
  for (std::size_t k = 2; k <= count; ++k) scene.insert("Fence_posts_" + std::to_string(k));
  scene.erase("Fence_posts_7");
  long asked = 0;
  std::istringstream in(dxf);
  // asked counts every question, so the bound below checks how often names are tried.
  const DxfConversion result = ConvertDxf(in, DxfOptions{}, "fence", [&](const std::string& name) {
    ++asked;
    return scene.count(name) != 0;
  });
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(result.meshes.size(), count);
  EXPECT_EQ(result.meshes[0].name, "Fence_posts_7");
  EXPECT_EQ(result.meshes[1].name, "Fence_posts_" + std::to_string(count + 1));
  EXPECT_EQ(result.meshes[count - 1].name, "Fence_posts_" + std::to_string(2 * count - 1));
  // Each polyline asks about its layer's name and the suffixes after the
  // last one found: a number of questions linear in the number of
  // polylines, where asking about every suffix from 2 again for each
  // polyline would ask some fifty million.
  EXPECT_LE(asked, static_cast<long>(3 * count));
}

}  // namespace
}  // namespace zavo::test
