// Meshes as users bring them: pbrep files (the examples and test data),
// DXF polyface meshes and RAW triangle lists imported as the import tools
// do, RAW text written with six digits by another program; inputs that are
// open or of no volume (no result, and the CSG says which child is not
// closed); the CSG mesh cache read back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "common/temp_dir.h"
#include "editor/import/dxf_import.h"
#include "editor/import/raw_reader.h"
#include "verify_support.h"

namespace zavo::cgal_test {
namespace {

// The three boolean operations, run in this order for each pair that is verified.
constexpr Op kOps[] = {Op::kUnion, Op::kIntersection, Op::kDifference};

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

// Turns a path relative to the source tree into an absolute one, using ZAVO_SOURCE_DIR.
std::string Data(const char* relative) { return std::string(ZAVO_SOURCE_DIR) + "/" + relative; }

// The pbrep block of a file (from its "{ pbrep").
std::string PbrepBlock(const std::string& text) {
  const auto at = text.find("{ pbrep");
  // Gives an empty string when the text has no pbrep block.
  return at == std::string::npos ? std::string() : text.substr(at);
}

// A torus as another program would write it: RAW triangles, each corner
// written with the digits given.
std::string TorusRaw(double big, double small, int n, int m, int digits) {
  std::ostringstream os;
  char text[64];
  // Writes one corner as three %g numbers with the given precision. At i = n or j = m the angle is
  // 2π, and it is computed afresh rather than reused from index 0, so the seam corners agree with
  // the first ring only as far as sin and cos round.
  const auto point = [&](int i, int j) {
    const double u = 2 * std::numbers::pi * i / n, v = 2 * std::numbers::pi * j / m;
    const double x = (big + small * std::cos(v)) * std::cos(u), y = (big + small * std::cos(v)) * std::sin(u);
    const double z = small * std::sin(v);
    for (const double c : {x, y, z}) {
      std::snprintf(text, sizeof text, "%.*g ", digits, c);
      os << text;
    }
  };
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      // Each grid cell becomes two triangles split along the diagonal from (i, j) to (i + 1, j +
      // 1), with one line of nine numbers per triangle.
      point(i, j), point(i + 1, j), point(i + 1, j + 1);
      os << "\n";
      point(i, j), point(i + 1, j + 1), point(i, j + 1);
      os << "\n";
    }
  }
  return os.str();
}

// Reads RAW text, expects no read error, writes the mesh as pbrep and reads that pbrep block back,
// so the model has passed through the same text form as an imported file.
std::unique_ptr<BRepModel3> RawImport(const std::string& text) {
  std::istringstream in(text);
  RawError error;
  const RawMesh mesh = ReadRawMesh(in, error);
  EXPECT_TRUE(error.what.empty()) << error.what;
  std::ostringstream os;
  WriteRawPbrep(os, mesh);
  return ReadPbrep(PbrepBlock(os.str()));
}

std::vector<std::unique_ptr<BRepModel3>> DxfImport(const char* file) {
  std::ifstream in(Data(file));
  // Uses the default options with the name "d". Each mesh in the conversion becomes one model, so
  // one file can give several.
  const DxfConversion c = ConvertDxf(in, DxfOptions{}, "d");
  EXPECT_TRUE(c.error.empty()) << c.error;
  std::vector<std::unique_ptr<BRepModel3>> out;
  for (const DxfMesh& m : c.meshes) out.push_back(ReadPbrep(PbrepBlock(m.pbrep)));
  return out;
}

// The mesh turned and moved by the transf of a brep object holding it.
std::unique_ptr<BRepModel3> Turned(const BRepModel3& mesh, const Point3D& turn, const Point3D& shift) {
  // Wraps the mesh's pbrep text in a brep object placed by the turn and the shift, and meshes that
  // object again.
  return MeshOfObject(Placed("t", BrepText("t_", PbrepOf(mesh)), turn, shift));
}

TEST(VerifyInputs, PbrepFilesOfTheExamplesAndTestData) {
  std::vector<std::pair<std::string, std::unique_ptr<BRepModel3>>> meshes;
  for (const char* file : {"tests/data/geometry/box.brp", "tests/data/geometry/old_cylinder32.brp",
                           "tests/data/models/core/cube.brp", "tests/data/apps/tetra.brp", "examples/models/brep.qz"}) {
    auto mesh = ReadPbrep(PbrepBlock(ReadAll(Data(file))));
    ASSERT_TRUE(mesh) << file;
    meshes.emplace_back(file, std::move(mesh));
  }
  const auto sphere = MeshOfObject(SphereText("s", 0.8, 19, {0.2, 0.1, 0.05}));
  int n = 0;
  for (const auto& [fa, a] : meshes) {
    for (const auto& [fb, b] : meshes) {
      // Every ordered pair is run, each file against itself included. n grows by one per pair, so
      // each pair's second mesh is turned by a different x angle.
      const auto tb = Turned(*b, {0.3 + 0.1 * n, -0.7, 1.1}, {0.21, -0.13, 0.08});
      for (const Op op : kOps) Verify("pbrep files", fa + " and " + fb, op, *a, *tb);
      ++n;
    }
    for (const Op op : kOps) Verify("pbrep files", fa + " and a sphere", op, *a, *sphere);
  }
}

TEST(VerifyInputs, DxfAndRawImports) {
  std::vector<std::pair<std::string, std::unique_ptr<BRepModel3>>> meshes;
  for (const char* file : {"tests/data/import/dxf/torus.dxf", "tests/data/import/dxf/cube_r12.dxf",
                           "tests/data/import/dxf/cubes_r2000.dxf", "tests/data/import/dxf/cube_r12_plain.dxf"}) {
    auto list = DxfImport(file);
    for (auto& m : list) {
      ASSERT_TRUE(m) << file;
      meshes.emplace_back(file, std::move(m));
    }
  }
  // Seventeen significant digits give back every double exactly, while six and nine digits move
  // the vertices by rounding.
  for (const int digits : {6, 9, 17}) {
    meshes.emplace_back("raw torus " + std::to_string(digits) + " digits", RawImport(TorusRaw(1.3, 0.45, 48, 24, digits)));
  }
  const auto sphere = MeshOfObject(SphereText("s", 0.9, 23, {0.6, 0.1, 0.05}));
  const auto box = MeshOfObject(Placed("b", BoxText("b_", -0.4, 0.5, -0.3, 0.6, -0.5, 0.4), {0.4, 0.2, 0.9}, {0.9, 0.3, 0}));
  for (const auto& [name, m] : meshes) {
    ASSERT_TRUE(m) << name;
    std::printf("%s: %u vertices, %u faces\n", name.c_str(), m->vertices.Count(), m->faces.Count());
    // CGAL's refusal to build an exact solid from the welded, outward-facing soup is what decides
    // that a model is no solid.
    if (!ExactSolid::From(Outward(Welded(SoupOf(*m))))) {
      // A piece of a solid (the torus file holds four quarters): no result.
      for (const Op op : kOps) {
        // The && stops early, so the box-first order is run only when the mesh-first order gave no
        // result.
        const bool none = !Function(op)(*m, *sphere) && !Function(op)(*box, *m);
        Count("imports that are no solids", none, "a result");
        EXPECT_TRUE(none) << name;
      }
      continue;
    }
    for (const Op op : kOps) {
      Verify("imports", name + " and a sphere", op, *m, *sphere);
      Verify("imports", name + " and a box", op, *m, *box);
      Verify("imports", "a box and " + name, op, *box, *m);
    }
    // The model against itself, turned and moved by a small amount.
    const auto turned = Turned(*m, {0.3, 0.5, 0.7}, {0.05, 0.1, 0.02});
    for (const Op op : kOps) Verify("imports", name + " and itself turned", op, *m, *turned);
  }
}

// Meshes that are no closed solids.
TEST(VerifyInputs, OpenOrFlatInputsGiveNoResult) {
  const struct {
    const char* what;
    std::string object;
  } cases[] = {
      {"a flat square", BrepText("o", "{ pbrep vertices 4 0 0 0.1 1 0 0.1 1 1 0.1 0 1 0.1 faces 1 { 1 { 4 0 1 2 3 } } }")},
      {"a square both ways", BrepText("o", "{ pbrep vertices 4 0 0 0.1 1 0 0.1 1 1 0.1 0 1 0.1 faces 2 { 1 { 4 0 1 2 3 } } { 1 { 4 3 2 1 0 } } }")},
      {"an open box", BrepText("o", "{ pbrep vertices 8 -0.5 -0.5 -0.5 0.5 -0.5 -0.5 0.5 0.5 -0.5 -0.5 0.5 -0.5 "
                                    "-0.5 -0.5 0.5 0.5 -0.5 0.5 0.5 0.5 0.5 -0.5 0.5 0.5 faces 5 { 1 { 4 0 1 2 3 } } "
                                    "{ 1 { 4 4 7 6 5 } } { 1 { 4 0 3 7 4 } } { 1 { 4 1 5 6 2 } } { 1 { 4 3 2 6 7 } } }")},
      {"a box with one face turned", BrepText("o", "{ pbrep vertices 8 -0.5 -0.5 -0.5 0.5 -0.5 -0.5 0.5 0.5 -0.5 -0.5 0.5 -0.5 "
                                    "-0.5 -0.5 0.5 0.5 -0.5 0.5 0.5 0.5 0.5 -0.5 0.5 0.5 faces 6 { 1 { 4 0 1 2 3 } } "
                                    "{ 1 { 4 4 7 6 5 } } { 1 { 4 0 3 7 4 } } { 1 { 4 1 5 6 2 } } { 1 { 4 3 2 6 7 } } "
                                    "{ 1 { 4 0 1 5 4 } } }")},
      {"one triangle", BrepText("o", "{ pbrep vertices 3 0 0 0 1 0 0 0 1 0 faces 1 { 1 { 3 0 1 2 } } }")},
      {"a box of no thickness", BoxText("o", -0.5, 0.5, -0.5, 0.5, 0.2, 0.2)},
      {"a sphere of div 2", SphereText("o", 0.5, 2)},
      {"a cylinder of radius 0", CylinderText("o", 0.0, 0.5, 12)},
      {"a cone of height 0", ConeText("o", 0.5, 0.0, 12)},
      {"a RAW wing", BrepText("o", "{ pbrep vertices 4 0 0 0 1.5 0 0 0 1.5 0 1.5 1.5 0 faces 2 { 1 { 3 0 1 2 } } { 1 { 3 1 3 2 } } }")},
  };
  // Kept as text as well as a mesh, because the CSG runs need the object text.
  const std::string box = BoxText("box", -0.7, 0.9, -0.8, 0.6, -0.6, 0.75);
  const auto boxMesh = MeshOfObject(box);
  for (const auto& c : cases) {
    const auto open = MeshOfObject(c.object);
    for (const Op op : kOps) {
      for (const bool openFirst : {false, true}) {
        const std::string what = std::string(c.what) + (openFirst ? " first" : " second") + " " + OpName(op);
        // Some cases, such as the degenerate primitives, may yield no mesh at all; the direct
        // boolean is then skipped, but the CSG scene is still run.
        if (open) {
          const auto direct = openFirst ? Function(op)(*open, *boxMesh) : Function(op)(*boxMesh, *open);
          Count("open inputs", direct == nullptr, "a result");
          EXPECT_EQ(direct, nullptr) << what;
        }
        // The CSG path is run with the case object as first and then as second child, and must
        // load the scene and still give no mesh.
        const CsgRun run = RunCsg(openFirst ? CsgText("c", Keyword(op), c.object, box) : CsgText("c", Keyword(op), box, c.object));
        const std::string want = "CSG c: the mesh of o is not closed: the boolean needs closed solids";
        const bool told = std::find(run.messages.begin(), run.messages.end(), want) != run.messages.end();
        // This passes when the scene loads and gives no mesh, with the message about the open
        // child required only when that child did mesh.
        Count("open inputs (CSG path)", run.loaded && !run.mesh && (told || !open), "no message or a mesh");
        EXPECT_TRUE(run.loaded) << what;
        EXPECT_FALSE(run.mesh) << what;
        if (open) {
          EXPECT_TRUE(told) << what << ": " << (run.messages.empty() ? "no message" : run.messages[0]);
        }
      }
    }
  }
}

TEST(VerifyInputs, TheCsgCacheReadsBackTheSameMesh) {
  test::TempDir dir;
  const std::string scene = (dir.path() / "cached").string();
  const std::string text = CsgText("c", "subtract", Placed("a", SphereText("a_", 0.9, 31), {0.3, 0.2, 0.1}, {0.01, 0.02, 0.03}),
                                   Placed("b", CylinderText("b_", 0.37, 1.3, 29), {1.1, 0.2, 0}, {0.1, 0, 0}));
  // Computed, then read from the cache: the same doubles.
  std::string first, second;
  for (std::string* out : {&first, &second}) {
    // The scene file is written before each run, and each run reads it under the same scene name,
    // so the second run finds what the first one stored.
    std::ofstream(scene + ".qz") << "{ param _csg_convert 1; }\n" << text << "\n.\n";
    const CsgRun run = RunCsgNamed(text, scene);
    ASSERT_TRUE(run.mesh);
    *out = PbrepOf(*run.mesh);
  }
  bool cached = false;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    // Any file named model.brp anywhere under the directory counts as the cache.
    cached = cached || entry.path().filename() == "model.brp";
  }
  // The two meshes are compared as pbrep text, so a doubles difference in any coordinate fails the
  // test.
  Count("CSG cache", first == second && cached, "different mesh read back");
  EXPECT_EQ(first, second);
  EXPECT_TRUE(cached);
}

}  // namespace
}  // namespace zavo::cgal_test
