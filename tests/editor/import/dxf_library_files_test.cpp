// DXF files as CAD programs write them (made by ezdxf, see
// tests/data/import/dxf/make_fixtures.py): R12 with and without handles,
// R2000 with subclass markers, CR-LF line ends, layers with blanks, two
// polyfaces on one layer. Every unit cube comes through whole.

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

}  // namespace
}  // namespace zavo::test
