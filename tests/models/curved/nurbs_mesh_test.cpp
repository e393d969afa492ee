/*
 * Checks how CG_NURBSMesh reads and writes NURBS patch text, how patches are evaluated, and how
 * the mesh behaves as a scene object. Patch text is built by PatchText and Knots, wrapped by
 * NURBSText and parsed through ReadText. The NURBSFiles fixture writes net.nrb and hull.nrb before
 * each of its tests. Those tests load object blocks with LoadObject and inspect the result through
 * Find, Error and shown_.messages.
 */
#include "models/curved/nurbs_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "curved_scene.h"
#include "geometry/geo_scanner.h"
#include "patch_text.h"

namespace {

namespace fs = std::filesystem;

using zavo::test::BilinearNURBSPatch;
using zavo::test::Converted;
using zavo::test::CurvedFiles;
using zavo::test::NURBSText;
using zavo::test::ReadFile;
using zavo::test::WriteFile;

// Parses text into patches and returns the reader's result: 1 on success, 0 on failure, as the
// cases below expect. The scanner is advanced once before ReadPatches so that the reader starts on
// the first token.
int ReadText(const std::string& text, List<CG_NURBSPatch>& patches) {
  std::istringstream in(text);
  GeoScanner scanner(in);
  scanner.Next();
  return CG_NURBSMesh::ReadPatches(scanner, patches);
}

// Counts by walking the list from begin to end.
int Count(const List<CG_NURBSPatch>& patches) {
  int n = 0;
  for (auto it = patches.begin(); it != patches.end(); ++it) ++n;
  return n;
}

// A patch text: header numbers as given, knots as given, dimx * dimy
// controls (c outer, r inner) at (r, c, r * c) with weight 1.
std::string PatchText(const std::string& header, const std::string& knotsU, const std::string& knotsV,
                      int dimx, int dimy) {
  // Header and knot strings go in unchanged, so malformed values reach the reader as written. Each
  // knot vector sits in its own braces.
  std::string text = "{ patch " + header + "\n{ " + knotsU + " }\n{ " + knotsV + " }\n";
  for (int c = 0; c < dimy; ++c) {
    for (int r = 0; r < dimx; ++r) {
      // With dimx = dimy = 2 this writes (0,0,0), (1,0,0), (0,1,0), (1,1,1), in that order. At r =
      // c = 1 the line is "( 1 , 1 , 1 ) , 1;".
      text += "( " + std::to_string(r) + " , " + std::to_string(c) + " , " + std::to_string(r * c) + " ) , 1;\n";
    }
  }
  return text + "}\n";
}

// Each value is followed by "; ", so {0, 0, 1, 1} becomes "0; 0; 1; 1; ". Default stream
// formatting is used.
std::string Knots(const std::vector<double>& values) {
  std::ostringstream os;
  for (double v : values) os << v << "; ";
  return os.str();
}

TEST(NURBSText, Cases) {
  const std::string k4 = Knots({0, 0, 1, 1});
  const std::string header = "orderx 2; ordery 2; dimx 2; dimy 2;";
  // ok is the reader's expected return. patches is how many patches the list holds afterwards,
  // even on failure. In the "controls missing" case the first, complete patch stays in the list.
  struct Case {
    std::string text;
    int ok;
    int patches;
  } cases[] = {
      {NURBSText(""), 1, 0},
      {NURBSText(BilinearNURBSPatch()), 1, 1},
      {NURBSText(BilinearNURBSPatch() + BilinearNURBSPatch(2)), 1, 2},
      {NURBSText(PatchText("a 2 , b 2 , c 2 , d 2 ,", k4, k4, 2, 2)), 1, 1},  // words and separators not looked at
      {NURBSText(PatchText("orderx 2.9; ordery 2; dimx 2.5; dimy 2;", k4, k4, 2, 2)), 1, 1},
      {NURBSText(PatchText("orderx 1; ordery 1; dimx 1; dimy 1;", Knots({0, 1}), Knots({0, 1}), 1, 1)), 1, 1},
      {"{ nurbs\n}\n", 0, 0},
      {NURBSText("{ " + BilinearNURBSPatch().substr(2)).replace(8, 1, "{ { "), 0, 0},
      {NURBSText("{ surface }"), 0, 0},
      {NURBSText(PatchText("orderx 0; ordery 2; dimx 2; dimy 2;", Knots({0, 1}), k4, 2, 2)), 0, 0},
      {NURBSText(PatchText("orderx 17; ordery 2; dimx 17; dimy 2;", Knots(std::vector<double>(34, 0.0)), k4, 17, 2)), 0, 0},
      {NURBSText(PatchText("orderx 3; ordery 2; dimx 2; dimy 2;", Knots({0, 0, 0, 1, 1}), k4, 2, 2)), 0, 0},
      {NURBSText(PatchText("orderx 2; ordery 2; dimx -2; dimy 2;", k4, k4, 2, 2)), 0, 0},
      {NURBSText(PatchText("orderx 1; ordery 1; dimx 10001; dimy 1;", k4, k4, 0, 0)), 0, 0},
      {NURBSText(PatchText("orderx 1; ordery 1; dimx 2000; dimy 501;", k4, k4, 0, 0)), 0, 0},
      {NURBSText(PatchText("orderx 2; ordery 2; dimx two; dimy 2;", k4, k4, 2, 2)), 0, 0},
      {NURBSText(PatchText(header, Knots({0, 1, 0.5, 1}), k4, 2, 2)), 0, 0},
      {NURBSText(PatchText(header, "0; 0; one; 1;", k4, 2, 2)), 0, 0},
      {NURBSText(BilinearNURBSPatch() + PatchText(header, k4, k4, 2, 1)), 0, 1},  // controls missing
      {NURBSText(BilinearNURBSPatch()).substr(0, 60), 0, 0},
      {"{ NURBS\n" + BilinearNURBSPatch(), 0, 1},
  };
  // The rejected cases include order 0, order 17, order 3 over 2 controls, negative dimx, 10001
  // controls, 2000 x 501 = 1002000 controls, decreasing knots, non-numeric header and knot values,
  // truncated text and an unclosed outer block. Header values such as 2.9 and 2.5 are accepted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 200));
    List<CG_NURBSPatch> patches;
    EXPECT_EQ(ReadText(c.text, patches), c.ok);
    EXPECT_EQ(Count(patches), c.patches);
  }
  // A weight that is no number, a point that does not read.
  std::string badWeight = NURBSText(BilinearNURBSPatch());
  // Only the first control's weight is replaced, because find returns the first match.
  badWeight.replace(badWeight.find(") , 1;"), 6, ") , w;");
  std::string badPoint = NURBSText(BilinearNURBSPatch());
  // The point loses a coordinate, leaving two numbers inside the parentheses.
  badPoint.replace(badPoint.find("( 1 , 0 , 0 )"), 13, "( 1 , 0 )");
  for (const std::string& text : {badWeight, badPoint}) {
    List<CG_NURBSPatch> patches;
    EXPECT_EQ(ReadText(text, patches), 0) << text;
  }
}

TEST(NURBSText, HeaderValuesAndTheWrittenForm) {
  List<CG_NURBSPatch> patches;
  // BilinearNURBSPatch(3) puts weight 3 on the (1,1,1) corner and weight 1 on the other three.
  ASSERT_EQ(ReadText(NURBSText(BilinearNURBSPatch(3)), patches), 1);
  const CG_NURBSPatch& p = *patches.First();
  EXPECT_EQ(p.orderx, 2);
  EXPECT_EQ(p.dimy, 2);
  EXPECT_EQ(p.controls(1, 0), (Point3D{1, 0, 0}));  // r runs along the text's inner loop
  EXPECT_EQ(p.controls(0, 1), (Point3D{0, 1, 0}));
  EXPECT_EQ(p.weights(1, 1), 3.0);
  std::ostringstream os;
  CG_NURBSMesh::WritePatches(os, patches);
  // The writer indents the header and knots with tabs but not the control lines. It lists controls
  // c outer, r inner, which is the same order the reader takes.
  EXPECT_EQ(os.str(),
            "{ NURBS\n\n\t{ patch\n\t\torderx 2;\n\t\tordery 2;\n\t\tdimx 2;\n\t\tdimy 2;\n"
            "\t\t{\n\t\t\t0;\n\t\t\t0;\n\t\t\t1;\n\t\t\t1;\n\t\t}\n\t\t{\n\t\t\t0;\n\t\t\t0;\n\t\t\t1;\n\t\t\t1;\n\t\t}\n"
            "( 0 , 0 , 0 ) , 1;\n( 1 , 0 , 0 ) , 1;\n( 0 , 1 , 0 ) , 1;\n( 1 , 1 , 1 ) , 3;\n\t}\n\n}\n");
}

// At u = v = 0.5 each corner has basis 0.25. With w = 3, x = 0.25*(0+1+0+3) / (0.25*(1+1+1+3)) =
// 1/1.5 = 4/6, and z = 0.75/1.5 = 3/6.
TEST(NURBSEvaluation, BilinearPatchGivesTheWeightedMeanOfItsCorners) {
  for (const auto& [w, expected] : {std::pair{1.0, Point3D{0.5, 0.5, 0.25}},
                                    std::pair{3.0, Point3D{4.0 / 6, 4.0 / 6, 3.0 / 6}}}) {
    List<CG_NURBSPatch> patches;
    ASSERT_EQ(ReadText(NURBSText(BilinearNURBSPatch(w)), patches), 1);
    const Point3D p = patches.First()->PointAt(0.5, 0.5);
    EXPECT_NEAR(p.x, expected.x, 1e-12);
    EXPECT_NEAR(p.y, expected.y, 1e-12);
    EXPECT_NEAR(p.z, expected.z, 1e-12);
  }
}

TEST(NURBSEvaluation, MultipleKnotsAndZeroWeightsGiveFinitePoints) {
  List<CG_NURBSPatch> patches;
  // Eight knots for order 3 and five controls (5 + 3). The doubled 0.5 splits each direction into
  // two spans.
  const std::string k = Knots({0, 0, 0, 0.5, 0.5, 1, 1, 1});
  ASSERT_EQ(ReadText(NURBSText(PatchText("orderx 3; ordery 3; dimx 5; dimy 5;", k, k, 5, 5)), patches), 1);
  CG_NURBSPatch& p = *patches.First();
  for (int i = 0; i <= 10; ++i) {
    for (int j = 0; j <= 10; ++j) {
      const Point3D q = p.PointAt(i / 10.0, j / 10.0);
      EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z)) << i << " " << j;
    }
  }
  // The clamped ends are the corner control points (the limit from below at the top).
  EXPECT_EQ(p.PointAt(1, 1), (Point3D{4, 4, 16}));
  EXPECT_EQ(p.PointAt(0, 0), (Point3D{0, 0, 0}));
  for (std::uint32_t r = 0; r < 5; ++r) {
    // Every weight becomes zero, so the rational denominator sums to zero. The test expects a
    // finite point anyway.
    for (std::uint32_t c = 0; c < 5; ++c) p.weights(r, c) = 0.0;
  }
  const Point3D q = p.PointAt(0.25, 0.75);
  EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
  // At u = 0.25 the span [0, 0.5] gives basis 0.25, 0.5, 0.25 on r = 0, 1, 2, so x = 0.5 + 0.5 =
  // 1.0.
  EXPECT_NEAR(q.x, 1.0, 1e-12);  // the unweighted point
}

// Gives each test a net.nrb and a truncated hull.nrb in the scene directory.
class NURBSFiles : public CurvedFiles, public ::testing::Test {
protected:
  NURBSFiles() {
    // Seven knots suit order 3 with four controls (4 + 3).
    const std::string k = Knots({0, 0, 0, 1, 2, 2, 2});
    // net.nrb holds two patches: a 4 x 4 order-3 net, then a bilinear patch with corner weight 2.
    // The trailing ".\n" follows the NURBS block.
    WriteFile(dir_ / "net.nrb",
              NURBSText(PatchText("orderx 3; ordery 3; dimx 4; dimy 4;", k, k, 4, 4) + BilinearNURBSPatch(2)) +
                  ".\n");
    // hull.nrb is cut to 80 characters, so reading it fails and the load reports an error naming
    // the file.
    WriteFile(dir_ / "hull.nrb", NURBSText(BilinearNURBSPatch()).substr(0, 80));
  }
};

// With only a name, div defaults to 5 and cache to 1. div 2.9 reads as 2 and "cache yes" as 0. A
// missing semicolon, an unknown key such as weight, a body with neither name nor model, or an
// empty patch each give "1 Generic Error".
TEST_F(NURBSFiles, BodyCases) {
  const std::string inlineText = NURBSText(BilinearNURBSPatch());
  struct Case {
    std::string body;
    std::string error;
    int embedded, div, cache;
  } cases[] = {
      {"NURBSmesh name net; }", "", 0, 5, 1},
      {"NURBSmesh model " + inlineText + " div 4; cache 0; }", "", 1, 4, 0},
      {"NURBSmesh model " + inlineText + " name net; div 2.9; cache yes; }", "", 1, 2, 0},
      {"NURBSmesh name net; cache 1 }", "1 Generic Error", 0, 0, 0},
      {"NURBSmesh name net; weight 1; }", "1 Generic Error", 0, 0, 0},
      {"NURBSmesh cache 1; }", "1 Generic Error", 0, 0, 0},
      {"NURBSmesh model { NURBS { patch } } }", "1 Generic Error", 0, 0, 0},
      {"NURBSmesh name nowhere; }", "4 file \"nowhere.nrb\" not found in model path", 0, 0, 0},
      {"NURBSmesh name hull; }", "5 Error in NURBS model hull.nrb", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.substr(0, 100));
    const int loaded = LoadObject(c.body);
    if (!c.error.empty()) {
      EXPECT_EQ(loaded, 0);
      EXPECT_EQ(Error(), c.error);
      continue;
    }
    ASSERT_EQ(loaded, 1) << Error();
    CG_NURBSMesh* m = Find<CG_NURBSMesh>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Embedded(), c.embedded);
    EXPECT_EQ(m->Div(), c.div);
    EXPECT_EQ(m->Cache(), c.cache);
    // An embedded model has no file, so its model path stays null.
    if (c.embedded) {
      EXPECT_EQ(m->ModelPath(), nullptr);
    }
  }
}

TEST_F(NURBSFiles, ObjectBlocksAreExactAndEmbeddedOnesReadBack) {
  ASSERT_EQ(LoadObject("NURBSmesh name net; div 3; }", "n"), 1);
  // A file-backed model writes its name and always writes div and cache, even when cache holds its
  // default of 1.
  EXPECT_EQ(zavo::test::Written(*Find<CG_NURBSMesh>("n")),
            "{ object\n\tname n;\n\tmodel { NURBSmesh\n\t\tname net;\n\t\tdiv 3;\n\t\tcache 1;\n\t}\n}\n");
  ASSERT_EQ(LoadObject("NURBSmesh model " + NURBSText(BilinearNURBSPatch(2)) + " div 4; }", "e"), 1);
  const std::string written = zavo::test::Written(*Find<CG_NURBSMesh>("e"));
  std::ostringstream text;
  CG_NURBSMesh::WritePatches(text, Find<CG_NURBSMesh>("e")->Patches());
  // An embedded model writes the keyword model followed by the exact WritePatches text, then div
  // and cache.
  EXPECT_EQ(written,
            "{ object\n\tname e;\n\tmodel { NURBSmesh\n\t\tmodel " + text.str() + "\t\tdiv 4;\n\t\tcache 1;\n\t}\n}\n");
  // Reloading the written block must reproduce it character for character.
  ASSERT_EQ(Load(written + ".\n"), 1) << Error();
  EXPECT_EQ(zavo::test::Written(*Find<CG_NURBSMesh>("e")), written);
}

TEST_F(NURBSFiles, UpdateModelWritesAFileThatReadsBackTheSame) {
  ASSERT_EQ(LoadObject("NURBSmesh name net; }"), 1);
  CG_NURBSMesh* m = Find<CG_NURBSMesh>();
  ASSERT_EQ(Count(m->Patches()), 2);
  // The 4 x 4 net gives 16 records. The bilinear patch's corners (0,0,0), (1,0,0), (0,1,0),
  // (1,1,1) coincide with net points (r, c, r*c) and add no records.
  EXPECT_EQ(m->PointCount(), 16);  // the corners of the second patch are points of the first
  Point3D p;
  ASSERT_EQ(m->GetPoint(5, p), 1);
  // With four columns, record 5 = 1*4 + 1 is r = 1, c = 1.
  EXPECT_EQ(p, (Point3D{1, 1, 1}));  // r outer, c inner: record 5 is (1, 1)
  ASSERT_EQ(m->SetPoint(5, Point3D{1.5, 1.25, 7}), 1);
  EXPECT_EQ(m->Patches().First()->weights(1, 1), 1.0);  // weights stay
  // UpdateModel rewrites net.nrb. The file must end in "}\n.\n" and read back to the same written
  // text.
  ASSERT_EQ(m->UpdateModel(), 1);
  const std::string file = ReadFile(dir_ / "net.nrb");
  ASSERT_GE(file.size(), 4u);
  EXPECT_EQ(file.substr(file.size() - 4), "}\n.\n");
  List<CG_NURBSPatch> again;
  ASSERT_EQ(ReadText(file, again), 1);
  std::ostringstream a, b;
  CG_NURBSMesh::WritePatches(a, again);
  CG_NURBSMesh::WritePatches(b, m->Patches());
  EXPECT_EQ(a.str(), b.str());
  EXPECT_EQ(m->Patches().First()->controls(1, 1), (Point3D{1.5, 1.25, 7}));
  EXPECT_EQ(m->Patches().First()->knotsU[3], 1.0);
  // The second patch's weight of 2 survives the rewrite.
  EXPECT_EQ(List<CG_NURBSPatch>::Next(m->Patches().First())->weights(1, 1), 2.0);
  EXPECT_FALSE(m->DiffersFromFile());
}

TEST_F(NURBSFiles, ANetOfFiveBySixPointsHasThirtyRecords) {
  // Nine knots for order 4 and five controls, ten for order 4 and six controls.
  const std::string ku = Knots({0, 0, 0, 0, 1, 2, 2, 2, 2});
  const std::string kv = Knots({0, 0, 0, 0, 1, 2, 3, 3, 3, 3});
  ASSERT_EQ(LoadObject("NURBSmesh model " + NURBSText(PatchText("orderx 4; ordery 4; dimx 5; dimy 6;", ku, kv, 5, 6)) +
                       " }"), 1) << Error();
  // The reader accepts both knot counts, and the 5 x 6 net gives 30 records.
  EXPECT_EQ(Find<CG_NURBSMesh>()->PointCount(), 30);
}

TEST_F(NURBSFiles, BilinearTessellationEndsExactlyOnTheCorner) {
  ASSERT_EQ(LoadObject("NURBSmesh model " + NURBSText(BilinearNURBSPatch()) + " div 4; }"), 1);
  Converted mesh;
  // div 4 samples four points a side, giving 4 * 4 = 16 vertices and 2 * 3 * 3 = 18 triangles.
  ASSERT_EQ(Find<CG_NURBSMesh>()->DeclassToIndexedMesh(mesh.parts, 0), 1);
  GBRep* brep = mesh.brep();
  ASSERT_NE(brep, nullptr);
  ASSERT_EQ(brep->VertexCount(), 16);
  EXPECT_EQ(brep->FaceCount(), 18);
  Point3D last;
  brep->Vertex(15, last);
  // The last sample lands exactly on the far corner (1,1,1), not merely near it.
  EXPECT_EQ(last, (Point3D{1, 1, 1}));
}

TEST_F(NURBSFiles, AMissingFileOutsideTheReaderEmptiesTheModel) {
  ASSERT_EQ(LoadObject("NURBSmesh name net; }"), 1);
  CG_NURBSMesh* m = Find<CG_NURBSMesh>();
  // Removing the file after loading makes the description round trip reload from a missing file.
  fs::remove(dir_ / "net.nrb");
  EXPECT_EQ(m->Clone(), nullptr);
  CG_NURBSMeshDescription d;
  m->GetDescription(d);
  m->SetDescription(d);
  // That reload shows one message and leaves the model with no patches and no records.
  EXPECT_EQ(shown_.messages, std::vector<std::string>{"NURBS model not found!"});
  EXPECT_EQ(Count(m->Patches()), 0);
  EXPECT_EQ(m->PointCount(), 0);
}

}  // namespace
