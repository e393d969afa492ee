/*
 * Tests for the scene object GBRep. They cover reading a brep block from scene text and finding
 * its mesh file, first in the working directory and then along the model path. They also check
 * read errors reported with file and line, which settings are written back, and building and
 * caching the face hierarchy in a .br_ file. Last come the object's own mesh, edge, description,
 * clone and update operations. The BRepFiles fixture gives each test a temporary working directory
 * holding a cube file and a models subdirectory, plus a scene whose interface records statuses and
 * messages; BRepFileObject builds objects directly from a description against that same directory.
 */
#include "models/core/brep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_dir.h"
#include "foundation/parallel_for.h"
#include "geometry/geo_scanner.h"
#include "geometry/bounding_object.h"
#include "model_scene.h"
#include "scene/fakes.h"
#include "scene/material.h"

namespace {

namespace fs = std::filesystem;

using zavo::test::Entries;
using zavo::test::ModelScene;
using zavo::test::ReadFile;
using zavo::test::RecordingInterface;
using zavo::test::ScopedCwd;
using zavo::test::TempDir;
using zavo::test::WriteFile;
using zavo::test::Written;

// Read once when the test binary starts; the tests below expect 8 vertices and 12 triangles
// spanning 0..1 on each axis, and each fixture copies this text into its directory.
const std::string kCube = ReadFile(zavo::test::DataPath("models/core/cube.brp"));

// A pbrep block of one face, a triangle or a quadrilateral.
const char kTriangle[] = "{ pbrep vertices 3 0 0 0 1 0 0 0 1 0 faces 1 { 1 { 3 0 1 2 } } }";
// Vertex numbers in a pbrep text count from 0; the object's index queries return them counted from
// 1, so the text's 0 1 2 comes back as 1 2 3.
const char kQuad[] = "{ pbrep vertices 4 0 0 0 1 0 0 1 1 0 0 1 0 faces 1 { 1 { 4 0 1 2 3 } } }";

// The status texts of face-hierarchy builds among those shown.
std::vector<std::string> HierarchyTexts(const std::vector<std::string>& shown) {
  std::vector<std::string> texts;
  for (const std::string& s : shown) {
    // rfind with start position 0 can only match at position 0, so each test is a prefix check.
    if (s.rfind("Loading hierarchy", 0) == 0 || s.rfind("Creating hierarchy", 0) == 0 ||
        s.rfind("Saving hierarchy", 0) == 0) {
      texts.push_back(s);
    }
  }
  return texts;
}

// The scene text of one brep object "b" with the given body.
std::string BRepObject(const std::string& body) { return "brep " + body; }

// Loads in a temporary working directory that holds cube.brp, and
// models/other.brp along the model path.
class BRepFiles : public ::testing::Test {
protected:
  // dir_ is declared before cwd_, so the directory exists before ScopedCwd moves into it; "models"
  // is then a model path relative to that directory.
  BRepFiles() : cwd_(dir_.path()) {
    WriteFile(dir_ / "cube.brp", kCube);
    fs::create_directory(dir_ / "models");
    WriteFile(dir_ / "models" / "other.brp", kCube);
    scene_.scene().SetModelPath("models");
    scene_.scene().SetInterface(&shown_);
  }

  // Returns nullptr when the scene refuses the object, leaving Code() and Message() for the
  // caller; the dynamic_cast also yields nullptr for an object that is not a GBRep.
  GBRep* Load(const std::string& body) {
    if (!scene_.LoadObject(BRepObject(body), "b")) return nullptr;
    return dynamic_cast<GBRep*>(scene_.Find("b"));
  }

  TempDir dir_;
  ScopedCwd cwd_;
  ModelScene scene_;
  RecordingInterface shown_;
};

// Each case is a body, the error code and the exact message. A missing file gives 4, a missing ';'
// gives 2 and an unreadable number gives 1; semantic errors give 5, including a body with neither
// name nor model. Attribute names are case sensitive, so "Name" is unknown. The pbrep cases fail
// on vertex 7 of 3 and on zero faces.
TEST_F(BRepFiles, ReaderCases) {
  struct Case {
    const char* body;
    int code;
    const char* message;
  };
  const std::vector<Case> failures = {
      {"name missing;", 4, "file \"missing.brp\" not found in model path"},
      {"costr 1;", 5, "Model name missing"},
      {"", 5, "Model name missing"},
      {"5 name cube;", 5, "attribute or '}' waited"},
      {"name cube; foo 1;", 5, "Unknown attribute"},
      {"name cube; Name cube;", 5, "Unknown attribute"},
      {"name cube costr 1;", 2, "Caracter ';' not found"},
      {"name cube; costr 1", 2, "Caracter ';' not found"},
      {"name cube; costr x;", 1, "Generic Error"},
      {"name cube; interp ;", 1, "Generic Error"},
      {"model { pbrep vertices 3 0 0 0 1 0 0 0 1 0 faces 1 { 1 { 3 0 1 7 } } }", 5, "Error in pbrep model"},
      {"model { pbrep vertices 3 0 0 0 1 0 0 0 1 0 faces 0 }", 5, "Error in pbrep model"},
  };
  // All cases share one fixture scene; each Load overwrites the code and message checked below.
  for (const Case& c : failures) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(Load(c.body), nullptr);
    EXPECT_EQ(scene_.Code(), c.code);
    EXPECT_EQ(scene_.Message(), c.message);
  }
}

TEST_F(BRepFiles, FindsTheFileInTheWorkingDirectoryThenAlongTheModelPath) {
  // "cube" lies in the working directory, so its path stays "cube"; "other" is found only under
  // models, so its path gains the "models/" prefix.
  GBRep* here = Load("name cube; costr 0;");
  ASSERT_NE(here, nullptr);
  EXPECT_EQ(std::string(here->ModelPath()), "cube");
  EXPECT_EQ(std::string(here->ModelName()), "cube");
  EXPECT_EQ(here->IsInline(), 0);
  EXPECT_EQ(here->FaceCount(), 12);
  EXPECT_EQ(here->VertexCount(), 8);
  EXPECT_EQ(here->IsTriangleMesh(), 1);
  EXPECT_EQ(here->IsIndexedMesh(), 1);
  EXPECT_EQ(here->Costr(), 0.0);
  GEO_Box box;
  ASSERT_EQ(CG_GraphicObject::GetBox(here, box), 1);
  // The cube spans 0..1 on each axis, so its box is 0..1 on x, y and z.
  EXPECT_EQ(box, (GEO_Box{0, 1, 0, 1, 0, 1}));

  GBRep* there = Load("name other; costr 0;");
  ASSERT_NE(there, nullptr);
  EXPECT_EQ(std::string(there->ModelPath()), "models/other");
  EXPECT_EQ(std::string(there->ModelName()), "other");
  // A file-backed brep writes only name, costr and interp, never the mesh itself.
  EXPECT_EQ(Written(*there),
            "{ object\n\tname b;\n\tmodel { brep\n\t\tname other;\n\t\tcostr 0;\n\t\tinterp 0;\n\t}\n}\n");
}

TEST_F(BRepFiles, AFileThatDoesNotReadFailsTheLoad) {
  WriteFile(dir_ / "broken.brp", "{ pbrep vertices 3 0 0 0 1 0 0 0 1 0 faces 1 { 1 { 3 0 1 9 } } }");
  EXPECT_EQ(Load("name broken;"), nullptr);
  EXPECT_EQ(scene_.Code(), 5);
  // Errors inside the mesh file carry the file's path as found, relative to the working directory,
  // and the line of the fault.
  EXPECT_EQ(scene_.Message(), "broken.brp:1: vertex number 9 names no vertex (there are 3)");
  // Half the cube text ends in the middle of the face list, so the reader meets the end of the
  // text inside a face.
  WriteFile(dir_ / "models" / "cut.brp", kCube.substr(0, kCube.size() / 2));
  EXPECT_EQ(Load("name cut;"), nullptr);
  EXPECT_EQ(scene_.Message(), "models/cut.brp:8: '}' after the contours of a face expected, found the end of the text");
}

// What is wrong with a mesh file, and where, as a user's editor shows it.
TEST_F(BRepFiles, AFileThatDoesNotReadSaysWhatAndWhere) {
  struct Case {
    const char* text;
    const char* message;
  } const cases[] = {
      {"{ pbrep\nvertices\n1000000000\n0 0 0\n1 0 0\n0 1 0\nfaces\n1\n{ 1 { 3 0 1 2 } }\n}\n",
       "mesh.brp:3: 1000000000 vertices announced, 3 found"},
      {"{ pbrep\nvertices\n3\n0 0 0\n1 0 0\n0 1 0\nfaces\n7\n{ 1 { 3 0 1 2 } }\n}\n",
       "mesh.brp:8: 7 faces announced, 1 found"},
      {"{ pbrep\nvertices\n2\n0 0 0\n1 0 0\n0 1 0\nfaces\n1\n{ 1 { 3 0 1 2 } }\n}\n",
       "mesh.brp:3: more vertices than the 2 announced"},
      {"{ pbrep\nvertices\n3\n0 0 0\n1 0 0\n0 1 0\nfaces\n1\n{ 1 { 3 0 1 2 } }\n{ 1 { 3 0 2 1 } }\n}\n",
       "mesh.brp:10: more faces than the 1 announced"},
      {"{ pbrep\nvertices\n3\n0 0 0\n1 0 0 /* the last corner\n0 1 0\nfaces\n1\n{ 1 { 3 0 1 2 } }\n}\n",
       "mesh.brp:5: comment never closed"},
      {"{ pbrep\nvertices\n3\n0 0 0\n1 zero 0\n0 1 0\nfaces\n1\n{ 1 { 3 0 1 2 } }\n}\n",
       "mesh.brp:5: a coordinate expected, found 'zero'"},
      {"{ pbrep\nvertices\n3\n0 0 0\n1 0 0\n0 1 0\nfaces\n0\n}\n", "mesh.brp:8: a mesh without faces"},
      {"{ brep\n}\n", "mesh.brp:1: 'pbrep' expected, found 'brep'"},
  };
  // Each case rewrites mesh.brp, so the same "name mesh;" body reads a different text every time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    WriteFile(dir_ / "mesh.brp", c.text);
    EXPECT_EQ(Load("name mesh;"), nullptr);
    EXPECT_EQ(scene_.Code(), 5);
    EXPECT_EQ(scene_.Message(), c.message);
  }
}

// With both a name and a model, the inline mesh is used: one face rather than the cube's 12. The
// written text then holds the mesh and no name.
TEST_F(BRepFiles, AnInlineMeshWinsAndRoundTrips) {
  GBRep* both = Load(std::string("name cube; model ") + kTriangle + " costr 0;");
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->IsInline(), 1);
  EXPECT_EQ(both->FaceCount(), 1);
  const std::string text = Written(*both);
  EXPECT_EQ(text,
            "{ object\n\tname b;\n\tmodel { brep\n\t\tmodel { pbrep\n\nvertices\n\n3\n\n0 0 0\n1 0 0\n0 1 0\n\n"
            "faces\n\n1\n\n\t{\t1\n\t\t{ 3    0 1 2 }\n\t}\n\n }\n\n\t\tcostr 0;\n\t\tinterp 0;\n\t}\n}\n");
  ModelScene again;
  // The written object is followed by the ".\n" that ends a scene text; reloading must reproduce
  // the text exactly.
  ASSERT_EQ(again.Load(text + ".\n"), 1);
  ASSERT_NE(again.Find("b"), nullptr);
  EXPECT_EQ(Written(*again.Find("b")), text);
}

// With costr absent the reader's 1.2 applies. The object reports algorithm 3 although algoritm 2
// is given.
TEST_F(BRepFiles, SettingsAreWrittenOnlyWhenTheyDifferFromTheDefaults) {
  // interp_ang pi/6 and interp_hold 0 are left out; abspos and algoritm never written.
  GBRep* plain = Load(std::string("model ") + kTriangle + " interp_ang 0.5235987755982988; interp_hold 0;"
                      " abspos 3; algoritm 2;");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Costr(), 1.2);  // the reader's default
  EXPECT_EQ(plain->Algorithm(), 3);  // the "auto" build
  const std::string plainText = Written(*plain);
  // Only costr and interp appear at the end, and no interp_ setting appears anywhere.
  EXPECT_NE(plainText.find("\n\t\tcostr 1.2;\n\t\tinterp 0;\n\t}\n}\n"), std::string::npos);
  EXPECT_EQ(plainText.find("interp_"), std::string::npos);

  // With smoothing held, the corner normals travel with the inline mesh.
  GBRep* held = Load(std::string("model ") + kTriangle + " interp 1; interp_ang 0.5; interp_hold 2;");
  // interp_hold 2 keeps the smoothed corner normals in the written mesh.
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->Interp(), 1);
  EXPECT_EQ(held->InterpHold(), 2);
  const std::string heldText = Written(*held);
  // The triangle (0,0,0), (1,0,0), (0,1,0) in that order has the normal (1,0,0) x (0,1,0) =
  // (0,0,1) at each corner.
  EXPECT_NE(heldText.find("{ 3    0 1 2 ( 0 , 0 , 1 ) ( 0 , 0 , 1 ) ( 0 , 0 , 1 ) }"), std::string::npos);
  EXPECT_NE(heldText.find("\n\t\tcostr 1.2;\n\t\tinterp 1;\n\t\tinterp_ang 0.5;\n\t\tinterp_hold 2;\n\t}\n}\n"),
            std::string::npos);
  // Reloading the held text reads the normals back and writes the same text again.
  ModelScene again;
  ASSERT_EQ(again.Load(heldText + ".\n"), 1);
  EXPECT_EQ(Written(*again.Find("b")), heldText);
}

// A quad makes the mesh neither a triangle mesh nor indexed, and every smoothing setting returns
// to its default: interp 0, the default crease angle and hold 0.
TEST_F(BRepFiles, AMeshThatIsNotAllTrianglesHasNoSmoothing) {
  GBRep* quad = Load(std::string("model ") + kQuad + " interp 1; interp_ang 1; interp_hold 1;");
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->IsTriangleMesh(), 0);
  EXPECT_EQ(quad->IsIndexedMesh(), 0);
  EXPECT_EQ(quad->Interp(), 0);
  EXPECT_EQ(quad->InterpAngle(), zavo::kDefaultCreaseAngle);
  EXPECT_EQ(quad->InterpHold(), 0);
  const std::string text = Written(*quad);
  EXPECT_NE(text.find("{ 4    0 1 2 3 }"), std::string::npos);
  EXPECT_NE(text.find("\n\t\tinterp 0;\n\t}\n}\n"), std::string::npos);
}

// Vertex counts from 0 and MeshVertex from 1, so Vertex(0) equals MeshVertex(1) and MeshVertex(8)
// is the last of the cube's 8 vertices.
TEST_F(BRepFiles, MeshQueries) {
  GBRep* cube = Load("name cube; costr 0;");
  ASSERT_NE(cube, nullptr);
  Point3D first, meshFirst;
  cube->Vertex(0, first);
  cube->MeshVertex(1, meshFirst);
  EXPECT_EQ(first, (Point3D{0, 0, 0}));
  EXPECT_EQ(meshFirst, first);
  Point3D last;
  cube->MeshVertex(8, last);
  EXPECT_EQ(last, (Point3D{0, 1, 1}));

  EXPECT_EQ(cube->FaceLoopCount(3), 1);
  Seq<int> indices;
  // Face 3 lists 1-based vertices 5, 7, 8, which MeshTriangle returns unchanged and Triangle turns
  // into the points (0,0,1), (1,1,1), (0,1,1).
  cube->FaceIndices(3, 0, indices);
  EXPECT_EQ(Entries(indices), (std::vector<int>{5, 7, 8}));
  int a = 0, b = 0, c = 0;
  cube->MeshTriangle(3, a, b, c);
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{5, 7, 8}));
  EXPECT_EQ(cube->TriangleCount(), 12);
  EXPECT_EQ(cube->MeshTriangleCount(), 12);
  Point3D pa, pb, pc, colour;
  cube->Triangle(3, pa, pb, pc, colour);
  EXPECT_EQ(pa, (Point3D{0, 0, 1}));
  EXPECT_EQ(pb, (Point3D{1, 1, 1}));
  EXPECT_EQ(pc, (Point3D{0, 1, 1}));
  // No material: the default Phong colour, and no material to hand out.
  EXPECT_EQ(colour, (Point3D{0.5, 0.5, 0.5}));
  cube->FaceColour(0, colour);
  EXPECT_EQ(colour, (Point3D{0.5, 0.5, 0.5}));
  EXPECT_EQ(cube->MeshMaterial(), nullptr);
  EXPECT_EQ(cube->HasMaterialOfClass(CG_MaterialPhong()), 1);

  // 12 sides of the cube and 6 diagonals.
  EXPECT_EQ(cube->HasEdges(), 1);
  // A triangulated cube with 8 vertices and 12 faces has 8 + 12 - 2 = 18 edges by Euler's formula.
  EXPECT_EQ(cube->EdgeCount(), 18);
  cube->Edge(0, a, b);
  // Edge ends count from 1, so 0 is no valid end.
  EXPECT_NE(a, 0);
  EXPECT_NE(b, 0);
}

TEST_F(BRepFiles, HiddenEdgesKeepTheirSign) {
  // The '*' before the second entry marks it: 0-based 1 becomes 1-based 2 and is stored as -2.
  GBRep* mesh = Load("model { pbrep vertices 3 0 0 0 1 0 0 0 1 0 faces 1 { 1 { 3 0 *1 2 } } } costr 0;");
  ASSERT_NE(mesh, nullptr);
  Seq<int> indices;
  mesh->FaceIndices(0, 0, indices);
  EXPECT_EQ(Entries(indices), (std::vector<int>{1, -2, 3}));
  int a = 0, b = 0, c = 0;
  mesh->MeshTriangle(0, a, b, c);
  EXPECT_EQ(b, -2);
  Point3D pa, pb, pc, colour;
  mesh->Triangle(0, pa, pb, pc, colour);
  // Triangle looks up the absolute index, so the negative entry still gives vertex (1,0,0).
  EXPECT_EQ(pb, (Point3D{1, 0, 0}));
}

TEST_F(BRepFiles, AContourTheFaceDoesNotHaveIsAnInternalError) {
  GBRep* cube = Load("name cube; costr 0;");
  ASSERT_NE(cube, nullptr);
  Seq<int> indices;
  // Asking for contour 1 of a face with one contour ends the process with code 1 and that text;
  // the death test runs it in a child process.
  EXPECT_EXIT(cube->FaceIndices(0, 1, indices), ::testing::ExitedWithCode(1), "Runtime Error: CF == NULL in GBrep");
}

// The param block chooses the hierarchy kind. "hier" and the unknown "whatever" build with
// algorithm 1 and write cube.br_; "fasthier" builds with 1 and writes no cache; "auto" and
// "median" give 3 and no cache. With costr 0 there is no hierarchy at all, and even "auto" reports
// 1.
TEST_F(BRepFiles, HierarchyKindsAndTheirCacheFiles) {
  struct Case {
    const char* kind;
    const char* costr;
    bool cacheWritten;
    int algorithm;
  };
  const std::vector<Case> cases = {
      // The grid build of so small a mesh gives way to the median build,
      // which keeps no cache for it.
      {"hier", "1.2", true, 1},     {"fasthier", "1.2", false, 1}, {"whatever", "1.2", true, 1},
      {"auto", "1.2", false, 3},    {"median", "1.2", false, 3},  {"hier", "0", false, 1},
      {"auto", "0", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " costr " + c.costr);
    // Removes any cache left by the previous case; each case also uses a fresh scene.
    fs::remove(dir_ / "cube.br_");
    ModelScene scene;
    ASSERT_EQ(scene.Load(std::string("{ param _brep_optimiz ") + c.kind + "; _brep_grid_dim 4; }\n"
                         "{ object name b; model { brep name cube; costr " + c.costr + "; } }\n.\n"),
              1);
    auto* cube = dynamic_cast<GBRep*>(scene.Find("b"));
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(fs::exists(dir_ / "cube.br_"), c.cacheWritten);
    EXPECT_EQ(cube->Algorithm(), c.algorithm);
    // A hierarchy exists exactly when costr is not 0.
    EXPECT_EQ(cube->Mesh().hierarchy != nullptr, std::string(c.costr) != "0");
  }
}

TEST_F(BRepFiles, AStaleCacheIsRebuilt) {
  const std::string scene = "{ param _brep_optimiz hier; }\n{ object name b; model { brep name cube; } }\n.\n";
  // The first load finds no cache, so it builds one and ends by saving it.
  ASSERT_EQ(scene_.Load(scene), 1) << scene_.Message() << " " << scene_.scene().GetErrorLine();
  ASSERT_TRUE(fs::exists(dir_ / "cube.br_"));
  EXPECT_EQ(shown_.statuses.back(), "Saving hierarchy cube.br_");

  shown_.statuses.clear();
  ASSERT_EQ(scene_.Load(scene), 1);
  // An unchanged mesh only loads the cache: no build and no save.
  EXPECT_EQ(HierarchyTexts(shown_.statuses), std::vector<std::string>{"Loading hierarchy cube.br_"});

  // Fewer faces, then moved vertices: the cache no longer fits.
  std::string fewer = kCube;
  // "faces 12" is 8 characters. The erase below matches the last two faces of the cube file
  // exactly as spaced there.
  fewer.replace(fewer.find("faces 12"), 8, "faces 10");
  const std::string lastTwo = "{ 1 { 3  3 0 4 } }  { 1 { 3  3 4 7 } }\n";
  fewer.erase(fewer.find(lastTwo), lastTwo.size());
  const std::vector<std::string> edits = {
      fewer,
      std::string(kCube).replace(kCube.find("1 1 1"), 5, "9 9 9"),
  };
  for (const std::string& edit : edits) {
    WriteFile(dir_ / "cube.brp", edit);
    const std::string before = ReadFile(dir_ / "cube.br_");
    shown_.statuses.clear();
    ASSERT_EQ(scene_.Load(scene), 1);
    // Each time the old cache is loaded, found not to fit the mesh, rebuilt and saved with new
    // content.
    EXPECT_EQ(HierarchyTexts(shown_.statuses), (std::vector<std::string>{"Loading hierarchy cube.br_", "Creating hierarchy",
                                                   "Saving hierarchy cube.br_"}));
    EXPECT_NE(ReadFile(dir_ / "cube.br_"), before);
  }
}

// ---- The object's own operations ----

std::unique_ptr<GBRep> InlineBRep(const char* pbrep, double costr = 0.0, GeoInterface* progress = nullptr) {
  std::istringstream in(pbrep);
  GeoScanner scanner(in);
  scanner.Next();
  CG_BRepDescription d;
  d.isInline = 1;
  d.mesh = std::make_unique<BRepModel3>("mod");
  EXPECT_EQ(d.mesh->Read(scanner), 1);
  d.costr = costr;
  d.progress = progress;
  CG_GraphicObjectCommData data;
  data.name = "b";
  return std::make_unique<GBRep>(data, d);
}

// A large mesh's edges, found on a worker while its hierarchy is built, are
// those one loading thread finds: every edge once, hidden ones signed, in the
// order met.
TEST(BRepObject, EdgesOfALargeMeshAreTheSameOnEveryNumberOfThreads) {
  // A grid of 182 x 182 cells, two triangles a cell, the diagonals hidden.
  constexpr int kCells = 182;
  // 183 x 183 = 33489 vertices and 2 x 182 x 182 = 66248 triangles.
  constexpr int kSide = kCells + 1;
  std::ostringstream text;
  text << "{ pbrep vertices " << kSide * kSide;
  for (int j = 0; j < kSide; ++j) {
    // The z value varies with (i*j) % 7, so the grid is not flat.
    for (int i = 0; i < kSide; ++i) text << ' ' << i * 0.37 << ' ' << j * 0.29 << ' ' << ((i * j) % 7) * 0.013;
  }
  text << " faces " << 2 * kCells * kCells;
  for (int j = 0; j < kCells; ++j) {
    for (int i = 0; i < kCells; ++i) {
      // a, b, c, d are the cell's corners: lower left, lower right, upper right, upper left. The
      // starred third entry of each triangle is stored negative.
      const int a = j * kSide + i, b = a + 1, c = a + kSide + 1, d = a + kSide;
      text << " { 1 { 3 " << a << ' ' << b << " *" << c << " } } { 1 { 3 " << c << ' ' << d << " *" << a << " } }";
    }
  }
  text << " }";
  const int before = zavo::LoadingThreads();
  std::vector<std::vector<int>> found;
  // The same text is loaded on one thread and then on four; costr 1.2 makes each load build a
  // hierarchy.
  for (const int threads : {1, 4}) {
    zavo::SetLoadingThreads(threads);
    const auto brep = InlineBRep(text.str().c_str(), 1.2);
    ASSERT_EQ(brep->FaceCount(), 2 * kCells * kCells);
    std::vector<int> edges;
    for (int e = 0; e < brep->EdgeCount(); ++e) {
      int from = 0, to = 0;
      brep->Edge(e, from, to);
      edges.push_back(from);
      edges.push_back(to);
    }
    found.push_back(edges);
  }
  zavo::SetLoadingThreads(before);
  // 182 x 183 edges in each direction plus 182 x 182 diagonals make 3k² + 2k = 99736 edges for k =
  // 182, each giving two ends.
  EXPECT_EQ(found[0].size(), 2u * (3 * kCells * kCells + 2 * kCells));
  EXPECT_EQ(found[1], found[0]);
  // Some edges are hidden, so their stored ends must be negative.
  EXPECT_TRUE(std::any_of(found[0].begin(), found[0].end(), [](int v) { return v < 0; }));
}

// A mesh is a triangle mesh when every face is one contour of three
// entries: a single other face anywhere (first, at either side of a block of
// faces looked at together, last), be it a quad, a triangle with a hole or a
// contour of two entries, makes it none, on one loading thread and on four.
TEST(BRepObject, EveryFaceDecidesWhetherTheMeshIsOfTriangles) {
  // Entries f+1..f+n use up to 1-based vertex kFaces+3, so kFaces+3 vertices cover the last face
  // even when it is a quad.
  constexpr std::uint32_t kFaces = 140000;
  Seq<Point3D> vertices(kFaces + 3);
  for (std::uint32_t i = 0; i < vertices.Count(); ++i) vertices[i] = {i * 0.5, (i % 3) * 0.25, (i % 5) * 0.125};
  // odd is the index of the one differing face, or -1 for none. kind 0 makes it a quad, 1 a
  // triangle with a reversed three-entry hole, and 2 a contour of two entries.
  const auto isTriangleMesh = [&](std::int64_t odd, int kind) {
    Seq<Face3> faces(kFaces);
    for (std::uint32_t f = 0; f < kFaces; ++f) {
      auto* contour = new ContourFace3;
      // Comparing the 32-bit unsigned f with the 64-bit signed odd widens f, so -1 equals no face.
      const std::uint32_t n = f == odd ? (kind == 0 ? 4 : (kind == 2 ? 2 : 3)) : 3;
      contour->vertices.SetSize(n);
      for (std::uint32_t i = 0; i < n; ++i) contour->vertices[i] = static_cast<int>(f + i) + 1;
      faces[f].contours.Append(contour);
      if (f == odd && kind == 1) {
        auto* hole = new ContourFace3;
        hole->vertices.SetSize(3);
        for (std::uint32_t i = 0; i < 3; ++i) hole->vertices[i] = static_cast<int>(f + 2 - i) + 1;
        faces[f].contours.Append(hole);
      }
    }
    CG_BRepDescription d;
    d.isInline = 1;
    d.mesh = std::make_unique<BRepModel3>("mod", vertices, faces);
    CG_GraphicObjectCommData data;
    data.name = "b";
    return GBRep(data, d).IsTriangleMesh();
  };
  const int before = zavo::LoadingThreads();
  for (const int threads : {1, 4}) {
    zavo::SetLoadingThreads(threads);
    EXPECT_EQ(isTriangleMesh(-1, 0), 1) << threads;
    for (const std::int64_t odd : {0, 65535, 65536, 139999}) {
      for (const int kind : {0, 1, 2}) EXPECT_EQ(isTriangleMesh(odd, kind), 0) << threads << " " << odd << " " << kind;
    }
  }
  zavo::SetLoadingThreads(before);
}

// GetDescription moves the inline mesh into d and leaves the object empty. SetDescription takes it
// back, clears d.mesh and applies d.algorithm 2; the written text is unchanged.
TEST(BRepObject, TheDescriptionHandsTheInlineMeshOverAndBack) {
  auto brep = InlineBRep(kTriangle);
  const std::string text = Written(*brep);
  CG_BRepDescription d;
  brep->GetDescription(d);
  ASSERT_NE(d.mesh, nullptr);
  EXPECT_EQ(d.mesh->vertices.Count(), 3u);
  EXPECT_EQ(brep->VertexCount(), 0);  // the object keeps no mesh meanwhile
  EXPECT_EQ(brep->FaceCount(), 0);
  d.algorithm = 2;
  ASSERT_EQ(brep->SetDescription(d), 1);
  EXPECT_EQ(d.mesh, nullptr);
  EXPECT_EQ(brep->VertexCount(), 3);
  EXPECT_EQ(brep->Algorithm(), 2);
  EXPECT_EQ(Written(*brep), text);
  EXPECT_EQ(brep->Clone(), nullptr);  // an inline mesh cannot be cloned
}

// With costr 1.2 and no hierarchy kind the constructor keeps 3. A later SetDescription with
// algorithm 1 replaces it.
TEST(BRepObject, SetDescriptionReplacesTheAlgorithmOfTheAutoBuild) {
  auto brep = InlineBRep(kTriangle, 1.2);
  EXPECT_EQ(brep->Algorithm(), 3);  // the constructor keeps the 3 of the "auto" build
  CG_BRepDescription d;
  brep->GetDescription(d);
  d.algorithm = 1;
  ASSERT_EQ(brep->SetDescription(d), 1);
  EXPECT_EQ(brep->Algorithm(), 1);
}

TEST(BRepObject, PatchPointsAndCurveControlsStayApart) {
  auto brep = InlineBRep(kTriangle);
  // Through CG_PatchModelBased the controls are the mesh vertices, counted from 0, so control 1 is
  // (1,0,0) and control 3 of 3 is refused.
  CG_PatchModelBased* patch = brep.get();
  CG_GraphicObject* object = brep.get();
  Point3D p;
  EXPECT_EQ(patch->ControlCount(), 3);
  EXPECT_EQ(patch->GetControl(1, p), 1);
  EXPECT_EQ(p, (Point3D{1, 0, 0}));
  EXPECT_EQ(patch->GetControl(3, p), 0);
  // The object's curve operations keep their defaults.
  EXPECT_EQ(object->ControlCount(), 0);
  EXPECT_EQ(object->GetControl(1, p), 0);
  EXPECT_EQ(object->SetControl(1, Point3D{5, 5, 5}), 0);
  brep->Vertex(1, p);
  EXPECT_EQ(p, (Point3D{1, 0, 0}));
  // Points move through the patch interface and are committed by UpdateModel.
  EXPECT_EQ(patch->SetControl(1, Point3D{4, 0, 0}), 1);
  EXPECT_EQ(patch->UpdateModel(), 1);
  brep->Vertex(1, p);
  EXPECT_EQ(p, (Point3D{4, 0, 0}));
  GEO_Box box;
  ASSERT_EQ(CG_GraphicObject::GetBox(brep.get(), box), 1);
  EXPECT_EQ(box.xmax, 4);
  EXPECT_EQ(brep->Mesh().faces[0].UnitNormal().z, 1.0);  // the faces were recomputed
}

class BRepFileObject : public BRepFiles {
protected:
  // A file-backed object with the "hier" kind and costr 1.2, so its load writes a .br_ cache. Its
  // progress messages go to the recorder.
  std::unique_ptr<GBRep> FileBRep(const char* path, const char* name) {
    CG_BRepDescription d;
    d.name = name;
    d.path = path;
    d.costr = 1.2;
    d.hierKind = "hier";
    d.progress = &shown_;
    CG_GraphicObjectCommData data;
    data.name = "f";
    auto brep = std::make_unique<GBRep>(data, d);
    EXPECT_EQ(brep->Loaded(), 1);
    return brep;
  }
};

// Clone reads the file again; once the file is removed, Clone returns nullptr.
TEST_F(BRepFileObject, CloneLoadsTheFileAgain) {
  auto brep = FileBRep("models/other", "other");
  std::unique_ptr<CG_GraphicObject> copy = brep->Clone();
  ASSERT_NE(dynamic_cast<GBRep*>(copy.get()), nullptr);
  EXPECT_EQ(Written(*copy), Written(*brep));
  EXPECT_EQ(copy->FaceCount(), 12);
  fs::remove(dir_ / "models" / "other.brp");
  EXPECT_EQ(brep->Clone(), nullptr);
}

// A failing reload returns 0, reports why and leaves the 12 faces in place. UpdateModel can then
// write the kept mesh back to the missing file.
TEST_F(BRepFileObject, AFileGoneAtALaterLoadKeepsTheMesh) {
  auto brep = FileBRep("models/other", "other");
  fs::remove(dir_ / "models" / "other.brp");
  CG_BRepDescription d;
  brep->GetDescription(d);
  EXPECT_EQ(brep->SetDescription(d), 0);
  EXPECT_EQ(shown_.messages, std::vector<std::string>{"cannot find the model models/other.brp"});
  EXPECT_EQ(brep->FaceCount(), 12);
  EXPECT_EQ(brep->UpdateModel(), 1);  // writes the file anew, then reads it back
  EXPECT_TRUE(fs::exists(dir_ / "models" / "other.brp"));

  WriteFile(dir_ / "models" / "other.brp", "{ pbrep");
  EXPECT_EQ(brep->SetDescription(d), 0);
  EXPECT_EQ(shown_.messages.back(), "models/other.brp:1: 'vertices' expected, found the end of the text");
  EXPECT_EQ(brep->FaceCount(), 12);
}

TEST_F(BRepFileObject, UpdateModelRewritesTheFileAndDropsTheCache) {
  auto brep = FileBRep("cube", "cube");
  ASSERT_TRUE(fs::exists(dir_ / "cube.br_"));
  const std::string oldCache = ReadFile(dir_ / "cube.br_");
  // SetPoint counts from 0. Vertex 6 is (1,1,1), so moving it to (2,2,2) grows the box to 0..2 on
  // each axis.
  ASSERT_EQ(brep->SetPoint(6, Point3D{2, 2, 2}), 1);
  shown_.statuses.clear();
  ASSERT_EQ(brep->UpdateModel(), 1);
  const std::string text = ReadFile(dir_ / "cube.brp");
  // The rewritten file ends with the ".\n" terminator and holds the new point on its own line.
  EXPECT_EQ(text.substr(text.size() - 3), "\n.\n");
  EXPECT_NE(text.find("\n2 2 2\n"), std::string::npos);
  // The cache was removed, so the reload built and saved a new one.
  EXPECT_EQ(shown_.statuses.front(), "Creating hierarchy");
  EXPECT_NE(ReadFile(dir_ / "cube.br_"), oldCache);
  GEO_Box box;
  ASSERT_EQ(CG_GraphicObject::GetBox(brep.get(), box), 1);
  EXPECT_EQ(box, (GEO_Box{0, 2, 0, 2, 0, 2}));
}

// The edge table of a file mesh, asked for from several threads at once, is
// the one the same mesh inline has from its load: made from the faces when
// the text lists no edges, the text's own list otherwise.
TEST_F(BRepFileObject, AFileMeshHasTheEdgesOfTheSameMeshInline) {
  // A 9 x 9 grid: 81 vertices and 2 x 8 x 8 = 128 triangles, with the diagonal entries starred.
  std::ostringstream grid;
  constexpr int kSide = 9;
  grid << "{ pbrep vertices " << kSide * kSide;
  for (int j = 0; j < kSide; ++j) {
    for (int i = 0; i < kSide; ++i) grid << ' ' << i << ' ' << j << ' ' << (i * j) % 3;
  }
  grid << " faces " << 2 * (kSide - 1) * (kSide - 1);
  for (int j = 0; j + 1 < kSide; ++j) {
    for (int i = 0; i + 1 < kSide; ++i) {
      const int a = j * kSide + i, b = a + 1, c = a + kSide + 1, d = a + kSide;
      grid << " { 1 { 3 " << a << ' ' << b << " *" << c << " } } { 1 { 3 " << c << ' ' << d << " *" << a << " } }";
    }
  }
  const std::string faces = grid.str();
  // Collects every edge's two ends and then the HasEdges flag, so the flag is compared too.
  const auto edgesOf = [](const GBRep& brep) {
    std::vector<int> ends;
    const int count = brep.EdgeCount();
    for (int e = 0; e < count; ++e) {
      int from = 0, to = 0;
      brep.Edge(e, from, to);
      ends.push_back(from);
      ends.push_back(to);
    }
    ends.push_back(brep.HasEdges());
    return ends;
  };
  // The first text lists no edges, so they come from the faces; the second ends with an edge list
  // of its own.
  for (const std::string& text : {faces + " }", faces + " edges 2 3 *4 0 1 }"}) {
    SCOPED_TRACE(text.substr(text.size() - 20));
    WriteFile(dir_ / "grid.brp", text);
    const auto file = FileBRep("grid", "grid");
    const std::vector<int> inlineEdges = edgesOf(*InlineBRep(text.c_str()));
    // At least one edge end beyond the trailing flag, so an empty table cannot pass.
    ASSERT_GT(inlineEdges.size(), 1u);
    std::vector<std::vector<int>> seen(4);
    std::vector<std::thread> askers;
    // Four threads ask the file object for its edges at once; each must see the inline object's
    // table.
    for (auto& s : seen) askers.emplace_back([&s, &file, &edgesOf] { s = edgesOf(*file); });
    for (auto& t : askers) t.join();
    for (const auto& s : seen) EXPECT_EQ(s, inlineEdges);
  }
}

TEST_F(BRepFileObject, UpdateModelThatCannotWriteKeepsTheOldFile) {
  auto brep = FileBRep("models/other", "other");
  // With models renamed away the directory is gone, so writing models/other.brp fails.
  fs::rename(dir_ / "models", dir_ / "elsewhere");
  brep->SetPoint(0, Point3D{-1, -1, -1});
  EXPECT_EQ(brep->UpdateModel(), 0);
  EXPECT_EQ(shown_.messages, std::vector<std::string>{"cannot write the model models/other.brp"});
  // The old file under its new directory keeps the original cube text, and no models directory is
  // made.
  EXPECT_EQ(ReadFile(dir_ / "elsewhere" / "other.brp"), kCube);
  EXPECT_FALSE(fs::exists(dir_ / "models"));
}

}  // namespace
