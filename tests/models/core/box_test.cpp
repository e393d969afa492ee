/*
 * Tests the axis-aligned box model GBox end to end. It covers reading a "box" body and its errors,
 * writing it back, and the vertex, face, triangle and edge tables of its mesh interface. It also
 * covers face colours, ray intersection with hit details, the opaque-box shortcut of a trace
 * entry, toll handling, description updates and cloning. Last comes the box factory the registry
 * uses for objects that have no conversion of their own. Boxes are built directly with MakeBox or
 * loaded through ModelScene, and the written text is compared through Written.
 */
#include "models/core/box.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "geometry/bounding_object.h"
#include "hit_geometry_check.h"
#include "model_scene.h"
#include "scene/material.h"

namespace {

using zavo::test::ModelScene;
using zavo::test::Written;

// Only the name and an optional material are set, so the written text has no IDname or toll lines.
std::unique_ptr<GBox> MakeBox(const GEO_Box& b, CG_NamedMaterial* material = nullptr) {
  CG_GraphicObjectCommData data;
  data.name = "b";
  data.material = material;
  return std::make_unique<GBox>(data, b);
}

// GetBox must succeed. A failure is recorded inside the helper, which then returns b as GetBox
// left it.
GEO_Box BoxOf(const GBox& box) {
  GEO_Box b;
  EXPECT_EQ(CG_GraphicObject::GetBox(&box, b), 1);
  return b;
}

TEST(BoxReader, BodiesAndErrors) {
  struct Case {
    const char* body;
    int loads;
    GEO_Box box;
    int code;
    const char* message;
  };
  // All six attributes are required, in any order. Missing any one of them, zmax in the fourth
  // case or xmin in the fifth, gives code 1. Reversed bounds are swapped: xmin 1 and xmax -1 read
  // as -1..1.
  const std::vector<Case> cases = {
      {"xmin 0; xmax 1; ymin 2; ymax 3; zmin 4; zmax 5;", 1, {0, 1, 2, 3, 4, 5}, 0, ""},
      {"zmax 5; ymin 2; xmax 1; zmin 4; ymax 3; xmin 0;", 1, {0, 1, 2, 3, 4, 5}, 0, ""},
      {"xmin 1; xmax -1; ymin 0; ymax 1; zmin 0; zmax 1;", 1, {-1, 1, 0, 1, 0, 1}, 0, ""},
      {"xmin 0; xmax 1; ymin 2; ymax 3; zmin 4;", 0, {}, 1, "Generic Error"},
      {"xmax 1; ymin 2; ymax 3; zmin 4; zmax 5;", 0, {}, 1, "Generic Error"},
      {"xmin 0; xmax a; ymin 2; ymax 3; zmin 4; zmax 5;", 0, {}, 5, "Number wanted"},
      {"xmin 0; xmax 1; ymin 2; ymax 3; zmin 4; zmax 5; wmin 0;", 0, {}, 5, "Unknown attribute"},
      {"xmin 0 xmax 1;", 0, {}, 2, "Caracter ';' not found"},
      {"xmin 0; 1;", 0, {}, 1, "Generic Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ModelScene scene;
    EXPECT_EQ(scene.LoadObject(std::string("box ") + c.body), c.loads);
    EXPECT_EQ(scene.Code(), c.code);
    EXPECT_EQ(scene.Message(), c.message);
    auto* box = dynamic_cast<GBox*>(scene.Find());
    ASSERT_EQ(box != nullptr, c.loads == 1);
    if (box == nullptr) continue;
    CG_BoxDescription d;
    box->GetDescription(d);
    // After reading, the description and the bounding box agree.
    EXPECT_EQ((GEO_Box{d.xmin, d.xmax, d.ymin, d.ymax, d.zmin, d.zmax}), c.box);
    EXPECT_EQ(BoxOf(*box), c.box);
  }
}

TEST(BoxWriter, WritesTheBlockExactlyAndReadsItBack) {
  auto box = MakeBox({-1, 1, 0.5, 2.25, -1e-9, 1e9});
  const std::string text = Written(*box);
  // Numbers are written in default stream form: -1e-9 as -1e-09 and 1e9 as 1e+09.
  EXPECT_EQ(text,
            "{ object\n\tname b;\n\tmodel { box\n\t\txmin -1;\n\t\txmax 1;\n\t\tymin 0.5;\n\t\tymax 2.25;\n"
            "\t\tzmin -1e-09;\n\t\tzmax 1e+09;\n\t}\n}\n");
  ModelScene scene;
  ASSERT_EQ(scene.Load(text + ".\n"), 1);
  ASSERT_NE(scene.Find("b"), nullptr);
  EXPECT_EQ(Written(*scene.Find("b")), text);
}

TEST(BoxMesh, AnswersTheMeshTables) {
  auto box = MakeBox({0, 1, 0, 2, 0, 3});
  // The bottom corners at z 0 go around (0,0), (1,0), (1,2), (0,2), followed by the same four at z
  // 3.
  const std::array<Point3D, 8> corners = {
      Point3D{0, 0, 0}, Point3D{1, 0, 0}, Point3D{1, 2, 0}, Point3D{0, 2, 0},
      Point3D{0, 0, 3}, Point3D{1, 0, 3}, Point3D{1, 2, 3}, Point3D{0, 2, 3}};
  ASSERT_EQ(box->VertexCount(), 8);
  ASSERT_EQ(box->MeshVertexCount(), 8);
  for (int i = 0; i < 8; ++i) {
    Point3D v, m;
    box->Vertex(i, v);
    // Vertex counts from 0 and MeshVertex from 1, and both give the same corner.
    box->MeshVertex(i + 1, m);
    EXPECT_EQ(v, corners[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(m, corners[static_cast<std::size_t>(i)]) << i;
  }

  EXPECT_EQ(box->IsFaced(0), 1);
  ASSERT_EQ(box->FaceCount(), 6);
  // Face indices are 1-based corner numbers: bottom, top, then the four sides.
  const std::vector<std::vector<int>> faces = {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 5, 8, 4},
                                               {4, 8, 7, 3}, {3, 7, 6, 2}, {2, 6, 5, 1}};
  for (int f = 0; f < 6; ++f) {
    EXPECT_EQ(box->FaceLoopCount(f), 1);
    Seq<int> indices;
    box->FaceIndices(f, 0, indices);
    EXPECT_EQ(zavo::test::Entries(indices), faces[static_cast<std::size_t>(f)]) << f;
  }

  // Triangle and MeshTriangle each answer their own table: they differ in
  // rows 2, 3, 4, 6 and 7.
  const std::vector<std::array<int, 3>> triangles = {{1, 2, 3}, {3, 4, 1}, {5, 6, 7}, {7, 8, 5},
                                                     {1, 5, 8}, {1, 4, 8}, {4, 8, 7}, {7, 3, 4},
                                                     {3, 2, 6}, {6, 7, 3}, {5, 6, 2}, {2, 1, 5}};
  // Each row that differs from Triangle's table holds the same three corners in reverse order, for
  // example {5, 6, 7} against {5, 7, 6}, so only the winding differs.
  const std::vector<std::array<int, 3>> meshTriangles = {{1, 2, 3}, {3, 4, 1}, {5, 7, 6}, {7, 5, 8},
                                                         {1, 8, 5}, {1, 4, 8}, {4, 7, 8}, {7, 4, 3},
                                                         {3, 2, 6}, {6, 7, 3}, {5, 6, 2}, {2, 1, 5}};
  EXPECT_EQ(box->IsTriangleMesh(), 1);
  EXPECT_EQ(box->IsIndexedMesh(), 1);
  ASSERT_EQ(box->TriangleCount(), 12);
  ASSERT_EQ(box->MeshTriangleCount(), 12);
  for (int t = 0; t < 12; ++t) {
    const auto& expected = triangles[static_cast<std::size_t>(t)];
    Point3D a, b, c, colour;
    box->Triangle(t, a, b, c, colour);
    EXPECT_EQ(a, corners[static_cast<std::size_t>(expected[0] - 1)]) << t;
    EXPECT_EQ(b, corners[static_cast<std::size_t>(expected[1] - 1)]) << t;
    EXPECT_EQ(c, corners[static_cast<std::size_t>(expected[2] - 1)]) << t;
    int i = 0, j = 0, k = 0;
    box->MeshTriangle(t, i, j, k);
    EXPECT_EQ((std::array<int, 3>{i, j, k}), meshTriangles[static_cast<std::size_t>(t)]) << t;
  }

  // The edges are 1-based: the bottom loop, the top loop, then the four verticals, the last listed
  // as {6, 2}.
  const std::vector<std::array<int, 2>> edges = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7},
                                                 {7, 8}, {8, 5}, {1, 5}, {4, 8}, {3, 7}, {6, 2}};
  EXPECT_EQ(box->HasEdges(), 1);
  ASSERT_EQ(box->EdgeCount(), 12);
  for (int e = 0; e < 12; ++e) {
    int a = 0, b = 0;
    box->Edge(e, a, b);
    EXPECT_EQ((std::array<int, 2>{a, b}), edges[static_cast<std::size_t>(e)]) << e;
  }
}

TEST(BoxMesh, ColoursComeFromTheMaterialOrTheDefault) {
  auto* model = new CG_MaterialPhong();
  model->Od = {1, 0, 0};
  CG_NamedMaterial red("red", model);
  auto coloured = MakeBox({0, 1, 0, 1, 0, 1}, &red);
  auto plain = MakeBox({0, 1, 0, 1, 0, 1});
  Point3D colour, a, b, c;
  coloured->FaceColour(3, colour);
  // The material's Od is the colour of both faces and triangles.
  EXPECT_EQ(colour, (Point3D{1, 0, 0}));
  coloured->Triangle(5, a, b, c, colour);
  EXPECT_EQ(colour, (Point3D{1, 0, 0}));
  EXPECT_EQ(coloured->MeshMaterial(), model);

  // Without a material: the default Phong colour; no material to hand out.
  plain->FaceColour(3, colour);
  // Without a material the colour is the default grey (0.5, 0.5, 0.5).
  EXPECT_EQ(colour, (Point3D{0.5, 0.5, 0.5}));
  // colour is cleared first so the check proves that Triangle writes it.
  colour = {};
  plain->Triangle(5, a, b, c, colour);
  EXPECT_EQ(colour, (Point3D{0.5, 0.5, 0.5}));
  EXPECT_EQ(plain->MeshMaterial(), nullptr);
  // Even without a named material, HasMaterialOfClass still reports a Phong material.
  EXPECT_EQ(plain->HasMaterialOfClass(CG_MaterialPhong()), 1);
}

TEST(BoxGeometry, RayIntersections) {
  auto box = MakeBox({-1, 1, -1, 1, -1, 1});
  struct Case {
    const char* what;
    Point3D origin, direction;
    std::vector<double> hits;
    std::vector<Point3D> normals;
  };
  // The box spans -1..1. In the first case, from x -5 along +x, the ray enters at t 4 through x =
  // -1 with normal -x and leaves at t 6 with normal +x. A ray starting inside gets only its exit,
  // and a ray pointing away gets none, because nothing behind the origin counts. Normals always
  // face outward.
  const std::vector<Case> cases = {
      {"through along x", {-5, 0, 0}, {1, 0, 0}, {4, 6}, {{-1, 0, 0}, {1, 0, 0}}},
      {"through backwards", {5, 0.5, 0.5}, {-1, 0, 0}, {4, 6}, {{1, 0, 0}, {-1, 0, 0}}},
      {"from inside, leaving through ymax", {0, 0, 0}, {0, 1, 0}, {1}, {{0, 1, 0}}},
      {"from inside, leaving through zmin", {0.2, 0.3, 0.4}, {0, 0, -1}, {1.4}, {{0, 0, -1}}},
      {"parallel to four sides", {0.5, 0.5, -3}, {0, 0, 1}, {2, 4}, {{0, 0, -1}, {0, 0, 1}}},
      {"missing", {3, 3, -3}, {0, 0, 1}, {}, {}},
      {"pointing away", {0, 0, 3}, {0, 0, 1}, {}, {}},
  };
  // One record is reused for every case, and each Intersect leaves only its own hits in it, with
  // Count equal to the return value.
  std::unique_ptr<CG_GraphicObjectIntrInfo> record = box->NewIntrInfo();
  ASSERT_NE(dynamic_cast<CG_BoxIntrInfo*>(record.get()), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Ray ray = Ray::FromDirection(c.origin, c.direction);
    ASSERT_EQ(box->Intersect(ray, *record), static_cast<int>(c.hits.size()));
    ASSERT_EQ(record->Count(), static_cast<int>(c.hits.size()));
    for (std::size_t i = 0; i < c.hits.size(); ++i) {
      EXPECT_NEAR(record->Value(static_cast<int>(i)), c.hits[i], 1e-12);
      CG_MaterialPhong material;
      Point3D point, normal;
      box->HitDetails(ray, *record, static_cast<int>(i), material, point, normal);
      EXPECT_EQ(normal, c.normals[i]);
      // The point from HitDetails lies on the ray at the hit distance.
      EXPECT_NEAR(Distance3D(point, ray.PointAt(c.hits[i])), 0, 1e-12);
    }
    // The nearest hit alone.
    ASSERT_EQ(box->IntersectAny(ray, *record), c.hits.empty() ? 0 : 1);
    if (!c.hits.empty()) {
      EXPECT_NEAR(record->Value(0), c.hits[0], 1e-12);
      CG_MaterialPhong material;
      Point3D point, normal;
      box->HitDetails(ray, *record, 0, material, point, normal);
      EXPECT_EQ(normal, c.normals[0]);
    }
  }
}

// The shadow search tests an opaque box's entries through PlainBox straight:
// the box gives its own, a trace entry keeps it only for an opaque material
// and forgets it once another object is put in.
TEST(BoxObject, PlainBoxForTheBoxItselfAndItsOpaqueEntry) {
  auto box = MakeBox({-1, 2, -3, 4, -5, 6});
  ASSERT_NE(box->PlainBox(), nullptr);
  EXPECT_EQ(*box->PlainBox(), (GEO_Box{-1, 2, -3, 4, -5, 6}));
  CG_GraphicObjectQZData entry(box.get(), 0, box->NewIntrInfo());
  // For a box without a material, the entry's opaque box is the box's own PlainBox.
  EXPECT_EQ(entry.OpaqueBox(), box->PlainBox());

  auto* glass = new CG_MaterialPhong();
  glass->Kt = 0.5;
  CG_NamedMaterial named("glass", glass);
  auto clear = MakeBox({0, 1, 0, 1, 0, 1}, &named);
  ASSERT_NE(clear->PlainBox(), nullptr);
  entry.object = clear.get();
  // Pointing the entry at another object clears the box it remembered.
  EXPECT_EQ(entry.OpaqueBox(), nullptr);
  entry.NoteOpaque();
  // With Kt 0.5 the material is not opaque, so NoteOpaque keeps nothing.
  EXPECT_EQ(entry.OpaqueBox(), nullptr);
  glass->Kt = 0;
  entry.NoteOpaque();
  // With Kt 0, NoteOpaque takes the new object's PlainBox.
  EXPECT_EQ(entry.OpaqueBox(), clear->PlainBox());
}

TEST(BoxGeometry, HitGeometryIsHitDetailsWithoutTheCopy) {
  // The helper builds a box with the factory and compares HitGeometry with HitDetails along each
  // ray. The second ray starts at y 7 and runs slightly off the -y axis, so it enters through
  // ymax.
  zavo::test::ExpectHitGeometryIsHitDetails(
      [](CG_GraphicObjectCommData& data) { return std::make_unique<GBox>(data, GEO_Box{-1, 1, -1, 1, -1, 1}); },
      // Every side, from outside (two crossings) and from inside (one).
      {Ray::FromDirection({-5, 0.25, 0.5}, {1, 0, 0}),
                      Ray::FromDirection({0.3, 7, -0.2}, Point3D{0.01, -1, 0.02}),
                      Ray::FromDirection({0.1, 0.2, 0.3}, {0, 0, -1}),
                      Ray::FromDirection({0.1, 0.2, 0.3}, {0, 0, 1})});
}

TEST(BoxGeometry, HitsAtExactlyTollDoNotCount) {
  auto box = MakeBox({-1, 1, -1, 1, -1, 1});
  box->toll = 0.5;
  CG_BoxIntrInfo record;
  // The box starts at z -1 and the ray at z -1.5, so the entry at t 0.5 equals toll and is
  // dropped; the exit at t 2.5 is the single hit.
  ASSERT_EQ(box->Intersect(Ray::FromDirection({0, 0, -1.5}, {0, 0, 1}), record), 1);
  EXPECT_EQ(record.hits[0].t, 2.5);
}

TEST(BoxGeometry, SetDescriptionRenewsTheBoundingVolume) {
  auto box = MakeBox({0, 1, 0, 1, 0, 1});
  CG_BoxDescription d;
  box->GetDescription(d);
  d.xmax = 5;
  d.zmin = 3;  // above zmax: the box still comes out proper
  box->SetDescription(d);
  // zmin 3 and zmax 1 are swapped, giving 1..3 along z, and xmax 5 widens x to 0..5.
  EXPECT_EQ(BoxOf(*box), (GEO_Box{0, 5, 0, 1, 1, 3}));
  Point3D corner;
  // Vertex 6, counted from 0, is the corner at xmax, ymax and the top z, here (5, 1, 3).
  box->Vertex(6, corner);
  EXPECT_EQ(corner, (Point3D{5, 1, 3}));
}

TEST(BoxObject, CloneAndTheStandInFactory) {
  CG_GraphicObjectCommData data;
  data.name = "part";
  data.IDname = "B";
  data.mapping = std::make_unique<CG_PlanarMapping>(Point3D{}, Point3D{1, 0, 0}, Point3D{0, 1, 0}, 1, 1);
  // The factory swaps xmin 2 and xmax -2 into -2..2, keeps IDname "B" and moves the mapping out of
  // data.
  std::unique_ptr<CG_GraphicObject> standIn = zavo::NewStandInBox(data, GEO_Box{2, -2, 0, 1, 0, 1});
  auto* box = dynamic_cast<GBox*>(standIn.get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(data.mapping, nullptr);  // taken over
  EXPECT_EQ(box->IDname, "B");
  EXPECT_EQ(box->MappingTest(typeid(CG_PlanarMapping)), 1);
  EXPECT_EQ(BoxOf(*box), (GEO_Box{-2, 2, 0, 1, 0, 1}));

  std::unique_ptr<CG_GraphicObject> copy = box->Clone();
  ASSERT_NE(dynamic_cast<GBox*>(copy.get()), nullptr);
  // Clone drops IDname but keeps the mapping, and its written text matches apart from IDname and
  // toll.
  EXPECT_EQ(copy->IDname.Text(), nullptr);
  EXPECT_EQ(copy->MappingTest(typeid(CG_PlanarMapping)), 1);
  EXPECT_EQ(Written(*copy), zavo::test::WithoutIDnameAndToll(Written(*box)));
}

// Every object without a conversion of its own stands in the views as the
// box of its bounding volume, made by the factory that BuildRegistry installs.
class Unconvertible : public zavo::UniformModelObject {
public:
  // The bounding box is fixed at x 1..2, y 3..4, z 5..6, and Write writes nothing.
  explicit Unconvertible(CG_GraphicObjectCommData& data) : UniformModelObject(data), bound_({1, 2, 3, 4, 5, 6}) {}
  void Write(std::ostream&) const override {}
  const BoundingObject* GetBoundingObject() const override { return &bound_; }

private:
  BoundingBox bound_;
};

TEST(BoxObject, StandsInForObjectsWithoutAConversion) {
  CG_ModelRegistry& registry = ModelScene::Registry();
  // The registry's box factory is the NewStandInBox function itself.
  EXPECT_EQ(registry.GetBoxFactory(), &zavo::NewStandInBox);
  auto* model = new CG_MaterialPhong();
  CG_NamedMaterial grey("grey", model);
  CG_GraphicObjectCommData data;
  data.name = "u";
  data.material = &grey;
  Unconvertible object(data);
  zavo::DeclassedParts parts;
  // With no conversion of its own, DeclassToIndexedMesh yields one owned GBox that carries the
  // object's name, its material model and its bounding box.
  ASSERT_EQ(object.DeclassToIndexedMesh(parts, 0), 1);
  ASSERT_EQ(parts.Size(), 1);
  EXPECT_EQ(parts[0].owned, 1);
  auto* box = dynamic_cast<GBox*>(parts[0].object);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->name, "u");
  EXPECT_EQ(box->MeshMaterial(), model);
  EXPECT_EQ(BoxOf(*box), (GEO_Box{1, 2, 3, 4, 5, 6}));
  // The owned box is released through ReleaseDeclassedParts.
  zavo::ReleaseDeclassedParts(parts);
}

}  // namespace
