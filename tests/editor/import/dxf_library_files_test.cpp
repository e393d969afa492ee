// DXF files as CAD programs write them (made by ezdxf, see
// tests/data/import/dxf/make_fixtures.py): R12 with and without handles,
// R2000 with subclass markers, CR-LF line ends, layers with blanks, two
// polyfaces on one layer. Every unit cube comes through whole; a torus cut
// short and a cube with bad vertex numbers say what they lose.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/brep_model3.h"
#include "geometry/geo_scanner.h"
#include "import_fixture.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

struct Corner {
  double x, y, z;
};

// The mesh of a pbrep file; its vertices, face count and enclosed volume.
struct ReadMesh {
  std::vector<Point3D> vertices;
  std::size_t faces = 0;
  double volume = 0;
  bool read = false;
};

ReadMesh ReadPbrep(const std::string& text) {
  std::istringstream in(text);
  GeoScanner scanner(in);
  scanner.Next();
  BRepModel3 mesh("m");
  ReadMesh result;
  result.read = mesh.Read(scanner) == 1;
  for (std::uint32_t i = 0; i < mesh.vertices.Count(); ++i) result.vertices.push_back(mesh.vertices[i]);
  result.faces = mesh.faces.Count();
  // The volume of the closed mesh, the faces fanned from their first
  // corner, measured from the first vertex so that far coordinates cancel.
  const Point3D o = result.vertices.empty() ? Point3D{} : result.vertices.front();
  for (std::uint32_t f = 0; f < mesh.faces.Count(); ++f) {
    const ContourEntries& loop = mesh.faces[f].contours.First()->vertices;
    const Point3D a = mesh.vertices[ContourFace3::VertexIndex(loop[0])] - o;
    for (std::uint32_t i = 1; i + 1 < loop.Count(); ++i) {
      const Point3D b = mesh.vertices[ContourFace3::VertexIndex(loop[i])] - o;
      const Point3D c = mesh.vertices[ContourFace3::VertexIndex(loop[i + 1])] - o;
      result.volume += Dot(a, Cross(b, c)) / 6.0;
    }
  }
  return result;
}

struct Fixture {
  const char* file;
  std::vector<std::string> meshes;
  std::vector<Corner> corners;  // the lowest corner of each cube
};

class DxfLibraryFiles : public ImportDocument, public ::testing::WithParamInterface<Fixture> {};

const Fixture kFixtures[] = {
      {"cube_r12.dxf", {"Wall_A"}, {{1234.1, 567.3, 0.7}}},
      {"cube_r12_plain.dxf", {"Wall_A"}, {{1234.1, 567.3, 0.7}}},
      {"cubes_r2000.dxf", {"Wall_A", "Wall_A_2", "Roof_B"},
       {{1234.1, 567.3, 0.7}, {1234.1 + 2.5, 567.3, 0.7}, {1234.1, 567.3, 0.7 + 3.25}}},
      {"cubes_r2000_crlf.dxf", {"Wall_A", "Wall_A_2", "Roof_B"},
       {{1234.1, 567.3, 0.7}, {1234.1 + 2.5, 567.3, 0.7}, {1234.1, 567.3, 0.7 + 3.25}}},
};

TEST_P(DxfLibraryFiles, EveryPolyfaceCubeArrivesWhole) {
  const Fixture& fixture = GetParam();
  {
    const fs::path folder = dir.path();
    fs::copy_file(DataPath(std::string("import/dxf/") + fixture.file), folder / fixture.file);
    fakes.dialog.Answer({});
    ASSERT_EQ(driver.Request(70, fs::path(fixture.file).stem().c_str()).result, 1);
    std::string files;
    for (std::size_t i = 0; i < fixture.meshes.size(); ++i) files += (i > 0 ? ", " : "") + fixture.meshes[i] + ".brp";
    const std::string count = fixture.meshes.size() == 1 ? "Mesh written: " : "3 meshes written: ";
    EXPECT_EQ(fakes.system.messages,
              (std::vector<std::string>{count + files + ".\nInsert the scene __ZAVO__.qz to add them to the scene."}));
    for (std::size_t i = 0; i < fixture.meshes.size(); ++i) {
      SCOPED_TRACE(fixture.meshes[i]);
      const ReadMesh mesh = ReadPbrep(ReadFile(folder / (fixture.meshes[i] + ".brp")));
      ASSERT_TRUE(mesh.read);
      EXPECT_EQ(mesh.vertices.size(), 8U);
      EXPECT_EQ(mesh.faces, 6U);
      EXPECT_NEAR(std::fabs(mesh.volume), 1.0, 1e-9);
      // The corners as the drawing gives them, to the last bit.
      Point3D low = mesh.vertices.front();
      for (const Point3D& p : mesh.vertices) {
        low = Point3D{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      }
      EXPECT_EQ(low.x, fixture.corners[i].x);
      EXPECT_EQ(low.y, fixture.corners[i].y);
      EXPECT_EQ(low.z, fixture.corners[i].z);
    }
    // The scene text brings them into the scene.
    driver.Request(69, "__ZAVO__.qz");
    for (const std::string& name : fixture.meshes) EXPECT_NE(editor->scene.FindObject(name.c_str()), nullptr) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, DxfLibraryFiles, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                           return fs::path(info.param.file).stem().string();
                         });

class DxfLibraryFile : public ImportDocument {
protected:
  // Imports the fixture under its own name; the request's answer.
  int Import(const char* file) {
    fs::copy_file(DataPath(std::string("import/dxf/") + file), dir.path() / file);
    fakes.dialog.Answer({});
    return driver.Request(70, fs::path(file).stem().c_str()).result;
  }
};

TEST_F(DxfLibraryFile, ATorusOfFourQuartersArrivesAsFourOpenMeshes) {
  ASSERT_EQ(Import("torus.dxf"), 1);
  EXPECT_EQ(fakes.system.messages,
            (std::vector<std::string>{"4 meshes written: Torus.brp, Torus_2.brp, Torus_3.brp, Torus_4.brp.\n"
                                      "Insert the scene __ZAVO__.qz to add them to the scene."}));
  for (const char* name : {"Torus", "Torus_2", "Torus_3", "Torus_4"}) {
    SCOPED_TRACE(name);
    const ReadMesh mesh = ReadPbrep(Read(std::string(name) + ".brp"));
    ASSERT_TRUE(mesh.read);
    EXPECT_EQ(mesh.vertices.size(), 5U * 8U);
    EXPECT_EQ(mesh.faces, 4U * 8U);
  }
}

// The same torus as an interrupted copy leaves it: cut at the end of a line
// in the vertex list of the third quarter, every pair whole. Half a torus
// is no import: the file and its last line are named, and nothing is
// written, neither a mesh nor the scene text.
TEST_F(DxfLibraryFile, ATorusCutInAVertexListIsAnErrorAndWritesNothing) {
  EXPECT_EQ(Import("torus_cut.dxf"), 0);
  EXPECT_EQ(fakes.system.messages,
            (std::vector<std::string>{
                "torus_cut.dxf:3750: the text ends before the SEQEND of the POLYLINE at line 3592: the file is cut "
                "short"}));
  EXPECT_TRUE(fakes.system.statuses.empty());
  for (const char* file : {"__ZAVO__.qz", "Torus.brp", "Torus_2.brp", "Torus_3.brp"}) EXPECT_FALSE(Exists(file)) << file;
}

// A cube whose exporter wrote the vertex number 0 in one face and 9 (of 8
// vertices) in another: the four good faces are written and the two others
// are counted in the message.
TEST_F(DxfLibraryFile, FacesWithBadVertexNumbersAreLeftOutAndCounted) {
  ASSERT_EQ(Import("bad_indices.dxf"), 1);
  EXPECT_EQ(fakes.system.messages,
            (std::vector<std::string>{"Mesh written: Crate.brp.\nInsert the scene __ZAVO__.qz to add them to the scene."
                                      "\nLeft out: 2 faces with a vertex number 0 or beyond the vertices of the "
                                      "polyline (Crate.brp)."}));
  const ReadMesh mesh = ReadPbrep(Read("Crate.brp"));
  ASSERT_TRUE(mesh.read);
  EXPECT_EQ(mesh.vertices.size(), 8U);
  EXPECT_EQ(mesh.faces, 4U);
}

}  // namespace
}  // namespace zavo::test
