// What the cylinder and the cone share: text body, writer, bounding box,
// copies and tessellation; each case runs for both keywords.

#include "models/core/axial_solid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/solid_mesh.h"
#include "model_scene.h"
#include "models/core/brep.h"
#include "models/core/cone.h"
#include "models/core/cylinder.h"
#include "scene/mapping.h"
#include "scene/material.h"

namespace {

using zavo::test::ModelScene;
using zavo::test::Written;

// Builds a cone for the keyword "cone" and a cylinder for any other string, with name "s", IDname
// "A" and toll 0.25 set so the writer and Clone tests can see which fields are carried over.
std::unique_ptr<zavo::AxialSolid> Make(const std::string& keyword, double radius, double high, int div,
                                       CG_NamedMaterial* material = nullptr) {
  CG_GraphicObjectCommData data;
  data.name = "s";
  data.IDname = "A";
  data.toll = 0.25;
  data.material = material;
  zavo::AxialSolidDescription d;
  d.radius = radius;
  d.high = high;
  d.div = div;
  if (keyword == "cone") return std::make_unique<CG_Cone>(data, d);
  return std::make_unique<GCylinder>(data, d);
}

// The object must be a cone or a cylinder, since the static_cast checks nothing.
zavo::AxialSolidDescription DescriptionOf(const CG_GraphicObject* object) {
  zavo::AxialSolidDescription d;
  static_cast<const zavo::AxialSolid*>(object)->GetDescription(d);
  return d;
}

class AxialSolids : public ::testing::TestWithParam<std::string> {};

// Every TEST_P below runs twice, with GetParam() "cylinder" and then "cone", and each case's text
// is prefixed with that keyword.
INSTANTIATE_TEST_SUITE_P(CylinderAndCone, AxialSolids, ::testing::Values("cylinder", "cone"));

TEST_P(AxialSolids, ReaderCases) {
  struct Case {
    const char* body;
    int loads;
    double radius, high;
    int div;
    int code;
    const char* message;
  };
  // An empty body gives the defaults radius 0.5, high 0.5, div 10. The cases show that div 7.9
  // reads as 7, a repeated attribute keeps its last value (radius 4), a negative div is kept,
  // attribute names are case-sensitive, and a failed load leaves no object but reports its code
  // and message.
  const std::vector<Case> cases = {
      {"", 1, 0.5, 0.5, 10, 0, ""},
      {"high 2; radius 3; div 7.9;", 1, 3, 2, 7, 0, ""},
      {"div -2; radius 1e-1; radius 4;", 1, 4, 0.5, -2, 0, ""},
      {"radius x;", 0, 0, 0, 0, 5, "Number wanted"},
      {"high ;", 0, 0, 0, 0, 5, "Number wanted"},
      {"div 1e10;", 0, 0, 0, 0, 5, "Number wanted"},
      {"heigh 1;", 0, 0, 0, 0, 5, "Unknown attribute"},
      {"Radius 1;", 0, 0, 0, 0, 5, "Unknown attribute"},
      {"radius 1 high 2;", 0, 0, 0, 0, 2, "Caracter ';' not found"},
      {"7;", 0, 0, 0, 0, 1, "Generic Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ModelScene scene;
    EXPECT_EQ(scene.LoadObject(GetParam() + " " + c.body), c.loads);
    EXPECT_EQ(scene.Code(), c.code);
    EXPECT_EQ(scene.Message(), c.message);
    CG_GraphicObject* object = scene.Find();
    ASSERT_EQ(object != nullptr, c.loads == 1);
    if (object == nullptr) continue;
    EXPECT_EQ(std::string(object->Keyword()), GetParam());
    if (GetParam() == "cone") {
      EXPECT_NE(dynamic_cast<CG_Cone*>(object), nullptr);
    } else {
      EXPECT_NE(dynamic_cast<GCylinder*>(object), nullptr);
    }
    const zavo::AxialSolidDescription d = DescriptionOf(object);
    EXPECT_EQ(d.radius, c.radius);
    EXPECT_EQ(d.high, c.high);
    EXPECT_EQ(d.div, c.div);
    // Each loaded description points its progress at the scene's interface.
    EXPECT_EQ(d.progress, &scene.scene().GetInterface());
  }
}

TEST_P(AxialSolids, WritesHighBeforeRadiusAndReadsBack) {
  CG_NamedMaterial gold("gold", new CG_MaterialPhong());
  auto solid = Make(GetParam(), 1.0 / 3.0, 2, 3, &gold);
  const std::string text = Written(*solid);
  // high is written before radius, 1/3 comes out with six significant digits as 0.333333, and the
  // material is written by its name.
  EXPECT_EQ(text, "{ object\n\tname s;\n\tIDname A;\n\ttoll 0.25;\n\tmaterial gold;\n\tmodel { " + GetParam() +
                      "\n\t\thigh 2;\n\t\tradius 0.333333;\n\t\tdiv 3;\n\t}\n}\n");
  ModelScene scene;
  // The material gold is declared in the text before the object so its name resolves on reading,
  // and the object read back writes the same text.
  ASSERT_EQ(scene.Load("{ material name gold; model { phong } }\n" + text + ".\n"), 1);
  ASSERT_NE(scene.Find(), nullptr);
  EXPECT_EQ(Written(*scene.Find()), text);
}

TEST_P(AxialSolids, BoundingBoxCoversBothHalvesAndFollowsTheDescription) {
  auto solid = Make(GetParam(), 2, 3, 10);
  GEO_Box box;
  ASSERT_EQ(CG_GraphicObject::GetBox(solid.get(), box), 1);
  // Radius 2 and high 3 give -2..2 across x and y and -3..3 along z, so high is measured from the
  // centre both ways.
  EXPECT_EQ(box, (GEO_Box{-2, 2, -2, 2, -3, 3}));

  zavo::AxialSolidDescription d = DescriptionOf(solid.get());
  // A negative radius is taken by its size, giving -1..1 across.
  d.radius = -1;  // still a proper box
  d.high = 0.5;
  solid->SetDescription(d);
  ASSERT_EQ(CG_GraphicObject::GetBox(solid.get(), box), 1);
  EXPECT_EQ(box, (GEO_Box{-1, 1, -1, 1, -0.5, 0.5}));
}

TEST_P(AxialSolids, CloneCopiesTheShapeButNotIDnameOrToll) {
  auto solid = Make(GetParam(), 2, 3, 12);
  solid->mapping = std::make_unique<CG_CilindricMapping>(Point3D{}, Point3D{1, 0, 0}, Point3D{0, 1, 0}, 1, 1);
  std::unique_ptr<CG_GraphicObject> clone = solid->Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(std::string(clone->Keyword()), GetParam());
  // The clone has no IDname and a toll of 0.01 instead of 0.25, while keyword, mapping and the
  // written shape match the original.
  EXPECT_EQ(clone->IDname.Text(), nullptr);
  EXPECT_EQ(clone->toll, 0.01);
  EXPECT_EQ(clone->MappingTest(typeid(CG_CilindricMapping)), 1);
  EXPECT_EQ(Written(*clone), zavo::test::WithoutIDnameAndToll(Written(*solid)));
  EXPECT_EQ(clone->IsRayTraceable(), 1);
  EXPECT_NE(clone->NewIntrInfo(), nullptr);
}

// The mesh's vertex of table point [row][col] of an n x n grid.
Point3D VertexOf(const GBRep& mesh, int k) {
  // Vertex numbers start at 1 in these calls, and 1 is the top point.
  Point3D p;
  mesh.MeshVertex(k, p);
  return p;
}

TEST_P(AxialSolids, TessellationIsAClosedSolidWithEachPointOnce) {
  const bool cone = GetParam() == "cone";
  struct Case {
    int div;
    int n;  // the div used
  };
  // Each div below 4 (3, 0 and -7) builds the same mesh as div 4. n is the div the mesh is built
  // with.
  for (const Case& c : std::vector<Case>{{10, 10}, {4, 4}, {3, 4}, {0, 4}, {-7, 4}}) {
    SCOPED_TRACE(c.div);
    auto solid = Make(GetParam(), 2, 3, c.div);
    zavo::DeclassedParts parts;
    ASSERT_EQ(solid->DeclassToIndexedMesh(parts, 0), 1);
    ASSERT_EQ(parts.Size(), 1);
    EXPECT_EQ(parts[0].owned, 1);
    auto* mesh = dynamic_cast<GBRep*>(parts[0].object);
    ASSERT_NE(mesh, nullptr);
    // n - 1 points a ring: the top point, the top rim (not the cone's), the
    // bottom rim, the bottom centre.
    const int around = c.n - 1, rings = cone ? 1 : 2;
    // Worked: a cylinder with div 10 has around 9, so 2 + 2*9 = 20 vertices and 2*2*9 = 36
    // triangles; a cone with div 4 has 2 + 3 = 5 vertices and 6 triangles.
    EXPECT_EQ(mesh->MeshVertexCount(), 2 + rings * around);
    EXPECT_EQ(mesh->MeshTriangleCount(), 2 * rings * around);
    EXPECT_EQ(mesh->IsInline(), 1);
    EXPECT_EQ(mesh->Costr(), 0.0);
    EXPECT_EQ(mesh->IDname.Text(), nullptr);
    EXPECT_TRUE(zavo::IsClosedSolid(mesh->Mesh()));
    // The cone's first point is at the origin, and the cylinder's is the top centre at z 3.
    EXPECT_EQ(VertexOf(*mesh, 1), cone ? (Point3D{0, 0, 0}) : (Point3D{0, 0, 3}));
    const double step = 2 * std::numbers::pi / around;
    for (int k = 0; k < around; ++k) {
      const Point3D rim{2 * std::cos(k * step), 2 * std::sin(k * step), 0};
      if (!cone) {
        EXPECT_EQ(VertexOf(*mesh, 2 + k), (Point3D{rim.x, rim.y, 3}));
      }
      // Rim point k sits at radius 2 and angle 2*pi*k/around, starting on +x. The cylinder's
      // bottom rim follows its top rim, and the cone's follows vertex 1 directly.
      EXPECT_EQ(VertexOf(*mesh, 2 + (rings - 1) * around + k), (Point3D{rim.x, rim.y, -3}));
    }
    // The bottom centre is the last vertex, numbered 2 + rings*around: 20 for a cylinder with div
    // 10.
    EXPECT_EQ(VertexOf(*mesh, 2 + rings * around), (Point3D{0, 0, -3}));
    // Clockwise seen from outside, as the box's and the sphere's meshes run:
    // the right-hand normal of the top points down, the bottom's up.
    const Face3& top = mesh->Mesh().faces[0];
    // Face 0 is the top and the last face is the bottom. The top's normal is checked only for the
    // cylinder.
    const Face3& bottom = mesh->Mesh().faces[mesh->Mesh().faces.Count() - 1];
    if (!cone) {
      EXPECT_LT(top.UnitNormal().z, -0.99);
    }
    EXPECT_GT(bottom.UnitNormal().z, 0.99);
    // The parts are owned by the caller and are released before the next case.
    zavo::ReleaseDeclassedParts(parts);
    // The div kept and written is the one given.
    EXPECT_EQ(DescriptionOf(solid.get()).div, c.div);
    EXPECT_NE(Written(*solid).find("\t\tdiv " + std::to_string(c.div) + ";\n"), std::string::npos);
  }
}

TEST_P(AxialSolids, EveryDeclassGivesTheSameMesh) {
  auto solid = Make(GetParam(), 1, 1, 6);
  zavo::DeclassedParts faced, triangles;
  ASSERT_EQ(solid->DeclassToFaced(faced, 0), 1);
  ASSERT_EQ(solid->DeclassToTriangleMesh(triangles), 1);
  ASSERT_EQ(faced.Size(), 1);
  ASSERT_EQ(triangles.Size(), 1);
  EXPECT_EQ(Written(*faced[0].object), Written(*triangles[0].object));
  // Div 6 gives around 5, so the cone has 2*1*5 = 10 triangles and the cylinder 2*2*5 = 20,
  // matching the indexed mesh's formula.
  EXPECT_EQ(faced[0].object->TriangleCount(), GetParam() == "cone" ? 10 : 20);
  zavo::ReleaseDeclassedParts(faced);
  zavo::ReleaseDeclassedParts(triangles);
}

}  // namespace
