/*
 * Exercises the CSG model through scenes loaded from text and through descriptions built by hand.
 * It covers how the union, intersect and subtract rules merge the two children's ray hits, the
 * bounding boxes those rules give, the exact written block and its IDname, ownership of children
 * on errors, replacement and cloning, and the conversion to a mesh with its file cache. Every
 * CsgScene is built on one registry, filled once, whose CSG modules route their mesh booleans
 * through Logged or NoResult so the tests can count and inspect boolean calls in the global
 * booleanLog. That log is cumulative, so the mesh fixture clears it in its constructor and several
 * loops clear it again before each case. Mesh tests run in a fresh temporary directory with a
 * named scene, because the cache lives under "<scene>.qzd/object/<IDname>/model.brp" and an
 * unnamed scene writes nothing.
 */
#include "models/core/csg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "common/temp_dir.h"
#include "geometry/bounding_module.h"
#include "geometry/clean_solid.h"
#include "geometry/geo_scanner.h"
#include "geometry/ray.h"
#include "geometry/solid_meshes.h"
#include "model_scene.h"
#include "models/core/box.h"
#include "models/core/brep.h"
#include "models/core/brep_from_mesh.h"
#include "models/core/quadric.h"
#include "models/core/sphere.h"
#include "models/core/transf.h"
#include "scene/fakes.h"
#include "scene/material.h"

namespace {

namespace fs = std::filesystem;

using zavo::test::FakeObject;
using zavo::test::ReadFile;
using zavo::test::RecordingInterface;
using zavo::test::TempDir;
using zavo::test::WriteFile;
using zavo::test::Written;

// What the mesh booleans of the test registry saw.
struct BooleanLog {
  // Counts every entry into Logged or NoResult since the last reset, across all scenes a test
  // loads, so expectations such as 2 after a second load are running totals.
  int calls = 0;
  // Overwritten on each call, so after nested CSGs it holds the first operand of the last boolean
  // run, which is the outer one.
  std::uint32_t firstVertices = 0;
  std::uint32_t firstFaces = 0;
  // Read inside the call, so it shows which progress interface was installed while the boolean ran
  // rather than what is installed afterwards.
  GeoInterface* progress = nullptr;
};
// A global, because the boolean is passed as a plain function pointer that cannot capture a log of
// its own.
BooleanLog booleanLog;

// Instantiating this template with a real boolean gives a plain function of the same signature,
// which can then stand in the module table where the boolean is expected.
template <std::unique_ptr<BRepModel3> (*Op)(const BRepModel3&, const BRepModel3&)>
std::unique_ptr<BRepModel3> Logged(const BRepModel3& first, const BRepModel3& second) {
  // The log is written before the real boolean runs, so a call that yields no mesh still counts.
  ++booleanLog.calls;
  booleanLog.firstVertices = first.vertices.Count();
  booleanLog.firstFaces = first.faces.Count();
  // Captures the progress interface in effect during the boolean call.
  booleanLog.progress = zavo::MeshBooleanProgress();
  return Op(first, second);
}

// A boolean that always yields no mesh, yet still counts its call, so a test can tell "run and
// gave nothing" from "never run".
std::unique_ptr<BRepModel3> NoResult(const BRepModel3&, const BRepModel3&) {
  ++booleanLog.calls;
  return nullptr;
}

// The core model modules, the three CSG modules with booleans that log
// their calls, and the fake objects ("fake": fixed hits, optional box).
CG_ModelRegistry& Registry() {
  // One registry for the whole test binary: each CsgScene points at it, so it must outlive every
  // scene, which a function-local static does.
  static CG_ModelRegistry registry;
  // The static initialiser runs the lambda exactly once, so repeated calls to Registry never
  // append the modules twice.
  static const bool filled = [] {
    BoundingObjectModule::CreateDefaultList(registry.boundingModules);
    registry.materialModules.Append(new CG_MaterialPhongModule());
    registry.mappingModules.Append(new CG_PlanarMappingModule());
    registry.modelModules.Append(new CG_SphereModule());
    registry.modelModules.Append(new CG_BRepModule());
    registry.modelModules.Append(new CG_BoxModule());
    registry.modelModules.Append(new CG_QuadModule());
    registry.modelModules.Append(new CG_TransfModule());
    // Each CSG module pairs a keyword with an interval rule for rays, a bound rule for the box,
    // and the mesh boolean used when conversion is on.
    registry.modelModules.Append(
        new CG_CSGModule("intersect", CSGIntersectIntervals, zavo::CSGIntersectBound, Logged<MeshIntersect>));
    registry.modelModules.Append(
        new CG_CSGModule("subtract", CSGSubtractIntervals, zavo::CSGSubtractBound, Logged<MeshSubtract>));
    registry.modelModules.Append(new CG_CSGModule("union", CSGUnionIntervals, zavo::CSGUnionBound, Logged<MeshUnion>));
    // "none" traces and bounds like a union but its boolean gives no result, for the test where
    // the boolean is run and yields nothing.
    registry.modelModules.Append(new CG_CSGModule("none", CSGUnionIntervals, zavo::CSGUnionBound, NoResult));
    // Parses the "fake" model blocks, with fixed hits and an optional box, used where a child must
    // behave in a chosen way.
    registry.modelModules.Append(new zavo::test::FakeModelModule());
    registry.SetBoxFactory(zavo::NewStandInBox);
    return true;
  }();
  (void)filled;
  return registry;
}

// A scene on the test registry, loaded from a text.
class CsgScene {
public:
  CsgScene() : scene_(Registry()) {}
  // The scene name decides the cache directory "<name>.qzd"; the default constructor leaves the
  // scene unnamed, and then no cache is read or written.
  explicit CsgScene(const fs::path& name) : CsgScene() { scene_.SetName(name.string().c_str()); }

  // Returns 1 when the whole text loads and 0 on an error, with the code, message and line then
  // available from the scene.
  int Load(const std::string& text) {
    std::istringstream in(text);
    return scene_.Load(in);
  }
  CG_GraphicScene& scene() { return scene_; }
  // The dynamic_cast gives null both for a missing name and for an object that is not a CSG; the
  // default "c" matches the default name of Csg.
  GCSG* Find(const char* name = "c") const { return dynamic_cast<GCSG*>(scene_.FindObject(name)); }
  int Code() const { return scene_.GetErrorCode(); }
  // The scene may report no message, and building a std::string from a null pointer is undefined,
  // hence the empty string.
  std::string Message() const { return scene_.GetErrorMessage() != nullptr ? scene_.GetErrorMessage() : ""; }

private:
  CG_GraphicScene scene_;
};

// A sphere centred on the x axis, so a ray along +x from far left hits it at x - radius and x +
// radius; Sphere("b", 1) is hit at 0 and 2.
std::string Sphere(const char* name, double x, double radius = 1) {
  std::ostringstream os;
  os << "{ object name " << name << "; model { sphere center ( " << x << " , 0 , 0 ); radius " << radius
     << "; } }";
  return os.str();
}

// The header is placed before the model block, for attributes such as "material red;" or "IDname
// A;".
std::string Box(const char* name, const char* bounds, const char* header = "") {
  return std::string("{ object name ") + name + "; " + header + " model { box " + bounds + " } }";
}

// kBoxA is the cube from 0 to 2 on each axis; kBoxB runs from x 1 to 3 and lies inside A in y and
// z, so their union's box is {0, 3, 0, 2, 0, 2} and A less B stays within A's box.
const char kBoxA[] = "xmin 0; xmax 2; ymin 0; ymax 2; zmin 0; zmax 2;";
const char kBoxB[] = "xmin 1; xmax 3; ymin 0.5; ymax 1.5; zmin 0.5; zmax 1.5;";

// The object block of a CSG named c.
std::string Csg(const std::string& keyword, const std::string& first, const std::string& second,
                const std::string& header = "", const char* name = "c") {
  // The children are separated by newlines and the block ends with ";" after the second child; the
  // written form read back in the text test shows that this ";" may be left out.
  return std::string("{ object name ") + name + "; " + header + " model { " + keyword + "\nfirst " + first +
         "\nsecond " + second + ";\n} }\n";
}

std::string SceneText(const std::string& objects, int convert) {
  // The param block comes first so its _csg_convert value (1 to build meshes, 0 not, in these
  // tests) is set before any CSG is read; the closing "." ends the scene text.
  return "{ param _csg_convert " + std::to_string(convert) + "; }\n" + objects + ".\n";
}

// The x of the merged hits, their children and signs, for a ray along +x.
struct Hits {
  // The x coordinate of each merged hit, in ray order.
  std::vector<double> x;
  // Which child gave each hit: 1 for the first, 2 for the second.
  std::vector<int> child;
  // The sign the hit's normal is multiplied by: -1 where a surface of the second child bounds a
  // difference.
  std::vector<double> sign;
};

// Runs one Intersect and reads both the public parameters and the merged entries; the static_cast
// relies on a GCSG's NewIntrInfo making a CG_CSGIntrInfo.
Hits Trace(const GCSG& csg, const Point3D& origin, const Point3D& direction = {1, 0, 0}) {
  std::unique_ptr<CG_GraphicObjectIntrInfo> record = csg.NewIntrInfo();
  const Ray ray = Ray::FromDirection(origin, direction);
  const int n = csg.Intersect(ray, *record);
  const auto& merged = static_cast<CG_CSGIntrInfo&>(*record);
  Hits hits;
  for (int i = 0; i < n; ++i) {
    // Value(i) is a ray parameter; PointAt turns it into the point whose x the tests compare.
    hits.x.push_back(ray.PointAt(record->Value(i)).x);
    hits.child.push_back(merged.merged[static_cast<unsigned>(i)].child);
    hits.sign.push_back(merged.merged[static_cast<unsigned>(i)].sign);
  }
  // The record's own count must match the number Intersect returned, so readers of the record see
  // the same hits.
  EXPECT_EQ(record->Count(), n);
  return hits;
}

// A failed ASSERT here ends only this helper, so the caller's later checks still run and report.
void ExpectNear(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "entry " << i;
}

// Two unit spheres, a over x in [-1, 1] and b over [0, 2], hit by a ray along +x from x = -5.
// Union enters a at -1 and leaves b at 2; intersect enters b at 0 and leaves a at 1; a less b
// enters a at -1 and leaves where b begins at 0.
TEST(CsgIntervals, TheThreeRulesOnTwoSpheres) {
  struct Case {
    const char* keyword;
    std::vector<double> x;
    std::vector<int> child;
    std::vector<double> sign;
    std::vector<double> normalX;
  };
  const std::vector<Case> cases = {
      {"union", {-1, 2}, {1, 2}, {1, 1}, {-1, 1}},
      {"intersect", {0, 1}, {2, 1}, {1, 1}, {-1, 1}},
      {"subtract", {-1, 0}, {1, 2}, {1, -1}, {-1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    CsgScene scene;
    // Convert 0, so the CSG is traced by its rule and no mesh or cache is involved.
    ASSERT_EQ(scene.Load(SceneText(Csg(c.keyword, Sphere("a", 0), Sphere("b", 1)), 0)), 1) << scene.Message();
    const GCSG* csg = scene.Find();
    ASSERT_NE(csg, nullptr);
    EXPECT_STREQ(csg->Keyword(), c.keyword);
    const Hits hits = Trace(*csg, {-5, 0, 0});
    ExpectNear(hits.x, c.x);
    EXPECT_EQ(hits.child, c.child);
    EXPECT_EQ(hits.sign, c.sign);

    // The child's hit details, the normal turned by the sign.
    std::unique_ptr<CG_GraphicObjectIntrInfo> record = csg->NewIntrInfo();
    // HitDetails reads a record filled by Intersect for the same ray, so a fresh record is
    // intersected again before asking for details.
    const Ray ray = Ray::FromDirection({-5, 0, 0}, {1, 0, 0});
    ASSERT_EQ(csg->Intersect(ray, *record), 2);
    for (int i = 0; i < 2; ++i) {
      CG_MaterialPhong material;
      Point3D point, normal;
      // Index i is a position among the merged hits, which HitDetails maps back to the child and
      // its own hit.
      csg->HitDetails(ray, *record, i, material, point, normal);
      EXPECT_NEAR(point.x, c.x[static_cast<std::size_t>(i)], 1e-9);
      EXPECT_NEAR(normal.x, c.normalX[static_cast<std::size_t>(i)], 1e-9);
      EXPECT_NEAR(normal.y, 0, 1e-12);
    }
  }
}

TEST(CsgIntervals, StartInsideEqualParametersAndNesting) {
  CsgScene scene;
  // The inner CSG "i" intersects the same spheres, giving [0, 1] along the axis; "n" unites it
  // with a sphere of radius 0.5 at x = 3, giving [2.5, 3.5].
  const std::string inner = Csg("intersect", Sphere("a", 0), Sphere("b", 1), "", "i");
  ASSERT_EQ(scene.Load(SceneText(Csg("intersect", Sphere("a", 0), Sphere("b", 1)) +
                                     Csg("union", inner, Sphere("d", 3, 0.5), "", "n"),
                                 0)),
            1)
      << scene.Message();

  // Inside both children: one hit, where the ray first leaves either.
  const Hits inside = Trace(*scene.Find(), {0.5, 0, 0});
  // From x = 0.5 the ray starts inside a ([-1, 1]) and inside b ([0, 2]); the intersection ends
  // when a is left at 1, and no entry is reported.
  ExpectNear(inside.x, {1});
  EXPECT_EQ(inside.child, std::vector<int>{1});

  // A CSG as the child of a CSG.
  const Hits nested = Trace(*scene.Find("n"), {-5, 0, 0});
  // The nested CSG answers like any child: its two hits at 0 and 1 are child 1, the sphere's at
  // 2.5 and 3.5 child 2.
  ExpectNear(nested.x, {0, 1, 2.5, 3.5});
  EXPECT_EQ(nested.child, (std::vector<int>{1, 1, 2, 2}));

  // Equal parameters: the second child's hit is taken first. The first child
  // is hit at 1 and 3, the second at 1 and 2.
  CG_CSGDescription d;
  // The 1 hands the child to the description; the fake reports the ray parameters given here as
  // its hits.
  d.SetFirst(new FakeObject("f", {1, 3}), 1);
  d.SetSecond(new FakeObject("s", {1, 2}), 1);
  d.intervals = CSGUnionIntervals;
  d.keyword = "union";
  CG_GraphicObjectCommData data;
  data.name = "u";
  // Built from the description directly, with no scene: no IDname, no cache and no mesh.
  const GCSG csg(data, d);
  std::unique_ptr<CG_GraphicObjectIntrInfo> record = csg.NewIntrInfo();
  ASSERT_EQ(csg.Intersect(Ray::FromDirection({0, 0, 0}, {1, 0, 0}), *record), 2);
  const auto& merged = static_cast<CG_CSGIntrInfo&>(*record).merged;
  // Union of [1, 3] and [1, 2]: the entry at t = 1 comes from the second child's hit index 0,
  // taken first at equal parameters, and the exit at t = 3 from the first child's hit index 1.
  EXPECT_EQ(merged[0].child, 2);
  EXPECT_EQ(merged[0].index, 0);
  EXPECT_EQ(merged[0].t, 1);
  EXPECT_EQ(merged[1].child, 1);
  EXPECT_EQ(merged[1].index, 1);
  EXPECT_EQ(merged[1].t, 3);
}

// Spheres a over [-1, 1] and b over [0, 2] on the axis; "touched" is grazed at x = 0 by rays along
// y = 1, "around" spans x [-0.5, 1.5] on that line and "beyond" spans [2, 4].
TEST(CsgIntervals, RaysStartingInsideAndTangentGrazes) {
  // A graze of a sphere gives two equal hits: the ray enters and leaves at
  // once, and what is inside around it stays as it was.
  struct Case {
    const char* keyword;
    std::string first;
    std::string second;
    Point3D origin;
    std::vector<double> x;
    std::vector<int> child;
  };
  const std::string a = Sphere("a", 0);
  const std::string b = Sphere("b", 1);
  const std::string touched = Sphere("a", 0);  // grazed at x = 0 by rays along y = 1
  const std::string around = "{ object name b; model { sphere center ( 0.5 , 1 , 0 ); radius 1; } }";
  const std::string beyond = "{ object name b; model { sphere center ( 3 , 1 , 0 ); radius 1; } }";
  const std::vector<Case> cases = {
      // Starting inside.
      {"union", a, b, {0.5, 0, 0}, {2}, {2}},
      {"union", a, b, {-0.5, 0, 0}, {2}, {2}},
      {"subtract", a, b, {-0.5, 0, 0}, {0}, {2}},
      {"union", a, b, {1.5, 0, 0}, {2}, {2}},
      {"subtract", a, b, {1.5, 0, 0}, {}, {}},
      {"intersect", a, b, {-0.5, 0, 0}, {0, 1}, {2, 1}},
      {"intersect", a, b, {1.5, 0, 0}, {}, {}},
      // Grazing the first child inside the second.
      {"union", touched, around, {-5, 1, 0}, {-0.5, 1.5}, {2, 2}},
      {"intersect", touched, around, {-5, 1, 0}, {0, 0}, {1, 1}},
      {"subtract", touched, around, {-5, 1, 0}, {}, {}},
      // Grazing the first child outside the second.
      {"union", touched, beyond, {-5, 1, 0}, {0, 0, 2, 4}, {1, 1, 2, 2}},
      {"intersect", touched, beyond, {-5, 1, 0}, {}, {}},
      {"subtract", touched, beyond, {-5, 1, 0}, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    // The label carries the origin, since several cases share keyword and children.
    SCOPED_TRACE(std::string(c.keyword) + " from x = " + std::to_string(c.origin.x) +
                 ", y = " + std::to_string(c.origin.y));
    CsgScene scene;
    ASSERT_EQ(scene.Load(SceneText(Csg(c.keyword, c.first, c.second), 0)), 1) << scene.Message();
    const Hits hits = Trace(*scene.Find(), c.origin);
    ExpectNear(hits.x, c.x);
    EXPECT_EQ(hits.child, c.child);
  }
}

// A sphere cut by the half-space z < 0.47, a quadric without a bounding
// volume that a ray meets once or never: where the ray starts comes from the
// sign of the plane's function, not from the parity of its hits. From above
// the cut disc is seen, from the side the lower part of the sphere.
TEST(CsgIntervals, AHalfSpaceChildStartsInsideByItsFunction) {
  const std::string ball = "{ object name a; model { sphere center ( 0.3 , 0 , 0 ); radius 1.3; } }";
  const std::string below = "{ object name h; model { quad i 1; j -0.47; } }";
  // sqrt(1.69 - 0.04) = sqrt(1.65), about 1.285, so the side ray at z = -0.2 meets the sphere at x
  // near -0.985 and 1.585.
  const double side = std::sqrt(1.3 * 1.3 - 0.2 * 0.2);  // the sphere's x at z = -0.2
  struct Case {
    const char* what;
    std::string first, second;
    Point3D origin, direction;
    std::vector<double> z, x;  // of the hits
  };
  const std::vector<Case> cases = {
      {"from above", ball, below, {0.3, 0, 4.1}, {0, 0, -1}, {0.47, -1.3}, {0.3, 0.3}},
      {"from below", ball, below, {0.3, 0, -4.1}, {0, 0, 1}, {-1.3, 0.47}, {0.3, 0.3}},
      {"from the side, below the cut", ball, below, {-3.7, 0, -0.2}, {1, 0, 0}, {-0.2, -0.2}, {0.3 - side, 0.3 + side}},
      {"from the side, above the cut", ball, below, {-3.7, 0, 0.9}, {1, 0, 0}, {}, {}},
      {"the half-space first", below, ball, {0.3, 0, 4.1}, {0, 0, -1}, {0.47, -1.3}, {0.3, 0.3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CsgScene scene;
    ASSERT_EQ(scene.Load(SceneText(Csg("intersect", c.first, c.second), 0)), 1) << scene.Message();
    const GCSG* csg = scene.Find();
    std::unique_ptr<CG_GraphicObjectIntrInfo> record = csg->NewIntrInfo();
    const Ray ray = Ray::FromDirection(c.origin, c.direction);
    const int n = csg->Intersect(ray, *record);
    // ASSERT, because the loop below indexes the expected vectors by the returned count.
    ASSERT_EQ(n, static_cast<int>(c.z.size()));
    for (int i = 0; i < n; ++i) {
      const Point3D p = ray.PointAt(record->Value(i));
      EXPECT_NEAR(p.z, c.z[static_cast<std::size_t>(i)], 1e-9);
      EXPECT_NEAR(p.x, c.x[static_cast<std::size_t>(i)], 1e-9);
    }
  }
}

// A ray inside a solid (the fake's interval from t = 1 to 5) that only
// touches an edge of a box at t = 3: the box gives an entry and an exit at
// the edge, so the intersection shows nothing outside the box (a single
// crossing made the ray start inside the box), and the difference keeps the
// whole interval but for the touched point.
TEST(CsgIntervals, ARayTouchingAnEdgeOfABoxShowsNothingOutsideIt) {
  const GEO_Box bounds{0.2, 2.3, 0.3, 4.6, 0.1, 1.9};
  // Through the edge x = 2.3, y = 4.6 at t = 3, exactly: the origin is 3 away
  // on each axis.
  const Ray ray{{2.3 - 3, 4.6 + 3, 1}, {1, -1, 0}};
  struct Case {
    const char* keyword;
    zavo::CSGIntervalRule rule;
    std::vector<double> t;
  };
  const std::vector<Case> cases = {
      {"intersect", CSGIntersectIntervals, {3, 3}},
      // The touched edge is a boundary point of the difference: out and in again.
      {"subtract", CSGSubtractIntervals, {1, 3, 3, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    CG_GraphicObjectCommData boxData;
    boxData.name = "b";
    CG_CSGDescription d;
    d.SetFirst(new FakeObject("f", {1, 5}), 1);
    // The box child is built directly from bounds, with no scene, so only its own intersection
    // code takes part.
    d.SetSecond(new GBox(boxData, bounds), 1);
    d.intervals = c.rule;
    d.keyword = c.keyword;
    CG_GraphicObjectCommData data;
    data.name = "c";
    const GCSG csg(data, d);
    std::unique_ptr<CG_GraphicObjectIntrInfo> record = csg.NewIntrInfo();
    // Both rules run on the same ray and fake, so only the rule differs between the cases.
    const int n = csg.Intersect(ray, *record);
    std::vector<double> t;
    for (int i = 0; i < n; ++i) t.push_back(record->Value(i));
    // Exact equality: the merged parameters are copied from the children's hits, with no
    // arithmetic in between.
    EXPECT_EQ(t, c.t);
  }
}

TEST(CsgIntervals, TheMergedSequenceGrowsByBlocksAndNeverShrinks) {
  std::vector<double> many;
  // Enough hits to need a second block of merged entries.
  for (int i = 1; i <= 150; ++i) many.push_back(i);
  CG_CSGDescription d;
  d.SetFirst(new FakeObject("f", many), 1);
  // An empty second child, so the union returns the first child's 150 hits unchanged.
  d.SetSecond(new FakeObject("s", {}), 1);
  d.intervals = CSGUnionIntervals;
  CG_GraphicObjectCommData data;
  GCSG csg(data, d);
  std::unique_ptr<CG_GraphicObjectIntrInfo> record = csg.NewIntrInfo();
  auto& merged = static_cast<CG_CSGIntrInfo&>(*record);
  EXPECT_EQ(csg.Intersect(Ray::FromDirection({0, 0, 0}, {1, 0, 0}), *record), 150);
  EXPECT_EQ(merged.merged.NBlocks(), 2u);
  // First gives a const pointer; the cast lets the test change the fake's hits between two
  // intersections with the same record.
  auto* first = const_cast<FakeObject*>(static_cast<const FakeObject*>(csg.First()));
  first->hits = {1, 2};
  EXPECT_EQ(csg.Intersect(Ray::FromDirection({0, 0, 0}, {1, 0, 0}), *record), 2);
  EXPECT_EQ(merged.merged.NBlocks(), 2u);
  // Neither the blocks nor Size drop back after a smaller answer, so readers must use the returned
  // count (2), never Size, as the number of valid entries.
  EXPECT_EQ(merged.merged.Size(), 150u);
}

// Fake bodies give a box (x, y and z limits in that order) or, when empty, no volume; a is the
// cube [0, 2] on each axis and b spans x [1, 3], y [-1, 1], z [0.5, 4].
TEST(CsgBounds, TheThreeRulesAndChildrenWithoutAVolume) {
  struct Case {
    const char* keyword;
    const char* first;   // "fake" bodies: a box or none
    const char* second;
    bool bounded;
    GEO_Box box;
  };
  const char* a = "box 0 2 0 2 0 2;";
  const char* b = "box 1 3 -1 1 0.5 4;";
  const char* far = "box 5 6 5 6 5 6;";
  const std::vector<Case> cases = {
      {"intersect", a, b, true, {1, 2, 0, 1, 0.5, 2}},
      {"intersect", a, far, false, {}},
      {"subtract", a, b, true, {0, 2, 0, 2, 0, 2}},
      {"union", a, b, true, {0, 3, -1, 2, 0, 4}},
      {"union", a, "", false, {}},
      {"subtract", a, "", false, {}},
      {"intersect", "", a, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + c.first + " / " + c.second);
    CsgScene scene;
    const std::string first = std::string("{ object name f; model { fake ") + c.first + " } }";
    const std::string second = std::string("{ object name s; model { fake ") + c.second + " } }";
    ASSERT_EQ(scene.Load(SceneText(Csg(c.keyword, first, second), 0)), 1) << scene.Message();
    const BoundingObject* volume = scene.Find()->GetBoundingObject();
    // Compares presence of a box with the expectation before looking at its value.
    ASSERT_EQ(volume != nullptr, c.bounded);
    if (volume != nullptr) {
      EXPECT_EQ(volume->GetBox(), c.box);
    }
  }
}

TEST(CsgBounds, SetDescriptionWithOtherChildrenRenewsTheBound) {
  CsgScene scene;
  ASSERT_EQ(scene.Load(SceneText(Csg("union", Box("a", kBoxA), Box("b", kBoxB)), 0)), 1) << scene.Message();
  GCSG* csg = scene.Find();
  EXPECT_EQ(csg->GetBoundingObject()->GetBox(), (GEO_Box{0, 3, 0, 2, 0, 2}));
  CG_CSGDescription d;
  // GetDescription hands out the CSG's children without ownership (owns 0), so the copy in d must
  // not delete them.
  csg->GetDescription(d);
  EXPECT_EQ(d.first, csg->First());
  EXPECT_EQ(d.ownsFirst, 0);
  // Handing a child with ownership and replacing it before use destroys it, as the existing
  // comment says, so this one cannot leak.
  d.SetSecond(new FakeObject("s"), 1);  // destroyed when replaced below
  auto far = std::make_unique<FakeObject>("far");
  far->WithBound(GEO_Box{-4, -3, 0, 1, 0, 1});
  d.SetSecond(far.release(), 1);
  // SetDescription takes ownership of the owned child and clears the flag in d, so d's destructor
  // does not free the new second child.
  csg->SetDescription(d);
  EXPECT_EQ(d.ownsSecond, 0);
  EXPECT_EQ(std::string(csg->Second()->name.Text()), "far");
  // The box is recomputed from the new children: A's [0, 2] united with x [-4, -3] gives {-4, 2,
  // 0, 2, 0, 2}.
  EXPECT_EQ(csg->GetBoundingObject()->GetBox(), (GEO_Box{-4, 2, 0, 2, 0, 2}));
}

TEST(CsgText, WritesTheBlockExactlyAndKeepsTheIDname) {
  CsgScene scene;
  const std::string text =
      "{ material name gold; model { phong Od (1,0.8,0); } }\n" +
      Csg("subtract", Box("a", "xmin 0; xmax 1; ymin 0; ymax 1; zmin 0; zmax 1;"), Sphere("b", 1),
          "IDname Q7; material gold;");
  ASSERT_EQ(scene.Load(SceneText(text, 0)), 1) << scene.Message();
  const GCSG* csg = scene.Find();
  ASSERT_NE(csg, nullptr);
  const std::string written = Written(*csg);
  // Attributes are written before the model in the order name, IDname, material, and each child is
  // written as a full object block followed by ";". The sphere gets a "div 6" the text never gave.
  EXPECT_EQ(written,
            "{ object\n\tname c;\n\tIDname Q7;\n\tmaterial gold;\n\tmodel { subtract\n"
            "first { object\n\tname a;\n\tmodel { box\n\t\txmin 0;\n\t\txmax 1;\n\t\tymin 0;\n\t\tymax 1;\n"
            "\t\tzmin 0;\n\t\tzmax 1;\n\t}\n}\n;\n"
            "second { object\n\tname b;\n\tmodel { sphere\n\t\tcenter ( 1 , 0 , 0 );\n\t\tradius 1;\n"
            "\t\tdiv 6;\n\t}\n}\n;\n}\n}\n");

  // Read back (the ";" after a child is optional), and written again alike.
  CsgScene again;
  // The material block must precede the CSG, since the CSG refers to gold by name.
  ASSERT_EQ(again.Load("{ material name gold; model { phong Od (1,0.8,0); } }\n" + written + ".\n"), 1)
      << again.Message();
  EXPECT_STREQ(again.Find()->IDname.Text(), "Q7");
  // Reading and writing again must yield the same bytes, so the format is stable under a round
  // trip.
  EXPECT_EQ(Written(*again.Find()), written);
}

// Free IDnames are handed out in reading order: "c" gets A, "d" keeps its own B, the inner CSG
// gets C before its parent finishes, and the parent gets D.
TEST(CsgText, WithoutAnIDnameTheSceneGivesAFreeOne) {
  CsgScene scene;
  const std::string inner = Csg("union", Sphere("a", 0), Sphere("b", 1), "", "i");
  ASSERT_EQ(scene.Load(SceneText(Csg("union", Sphere("a", 0), Sphere("b", 1), "", "c") +
                                     Csg("union", Sphere("a", 0), Sphere("b", 1), "IDname B;", "d") +
                                     Csg("union", inner, Sphere("e", 3), "", "n"),
                                 0)),
            1)
      << scene.Message();
  EXPECT_STREQ(scene.Find("c")->IDname.Text(), "A");
  EXPECT_STREQ(scene.Find("d")->IDname.Text(), "B");
  // The inner CSG is named while the outer one is read; the outer one avoids
  // its child's name.
  const auto* outer = scene.Find("n");
  EXPECT_STREQ(static_cast<const GCSG*>(outer->First())->IDname.Text(), "C");
  EXPECT_STREQ(outer->IDname.Text(), "D");
  // ContainsIDname searches the CSG's own subtree: it finds the child's C but not A, which belongs
  // to another object.
  EXPECT_EQ(outer->ContainsIDname("C"), 1);
  EXPECT_EQ(outer->ContainsIDname("A"), 0);
}

// SceneText puts the param block on the first text line and the CSG header on the second; each
// body's leading newline moves its start to the third, so the token that stops it is on the
// fourth.
TEST(CsgText, BodyErrorsDestroyTheChildrenReadSoFar) {
  // Each body stops at a token on line 4 of the scene text.
  const std::string f = "\nfirst { object name f; model { fake box 0 1 0 1 0 1; } }\n";
  const std::string s = "{ object name s; model { fake hit 1; } }";
  struct Case {
    std::string body;
    int code;
    const char* message;
  };
  const std::vector<Case> cases = {
      {f + "}", 5, "Object block missing"},
      {"\nsecond " + s + "\n}", 5, "Object block missing"},
      {"\n\n}", 5, "Object block missing"},
      {f + "second object name s; model { fake } } }", 2, "Caracter '{' not found"},
      {f + "second { name s; model { fake } } }", 3, "Word \"object\" not found"},
      {f + "third " + s + " }", 5, "Unknown attribute"},
      {f + "second { object name s; model { fake hit 1; } ; }", 2, "Caracter '}' not found"},
      {f + "second { object name s; model { fake bad; } } }", 5, "Unknown attribute"},
      {f + "second { object name s; colour 3; model { fake } } }", 1, "Generic Error"},
      {f + "7 }", 1, "Generic Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // FakeObject::alive counts living fakes; it is compared after the scene's scope closes, so any
    // child read before the error and not destroyed would show as a difference.
    const int alive = FakeObject::alive;
    {
      CsgScene scene;
      EXPECT_EQ(scene.Load(SceneText("{ object name c; model { union " + c.body + "\n}\n", 0)), 0);
      EXPECT_EQ(scene.Code(), c.code);
      EXPECT_EQ(scene.Message(), c.message);
      EXPECT_EQ(scene.scene().GetErrorLine(), 4);
      // A failed body leaves no CSG named c in the scene.
      EXPECT_EQ(scene.Find(), nullptr);
    }
    EXPECT_EQ(FakeObject::alive, alive);
  }
}

TEST(CsgObject, MaterialsTexturesAndChildrenComeFromTheChildren) {
  CsgScene scene;
  // c has red children but is itself blue; d has a blue first child and a second with no material.
  const std::string text = "{ material name red; model { phong Od (1,0,0); } }\n"
                           "{ material name blue; model { phong Od (0,0,1); } }\n" +
                           Csg("union", Box("a", kBoxA, "material red;"), Box("b", kBoxB, "material red;"),
                               "material blue;") +
                           Csg("union", Box("a", kBoxA, "material blue;"), Box("b", kBoxB), "", "d");
  ASSERT_EQ(scene.Load(SceneText(text, 0)), 1) << scene.Message();
  GCSG* c = scene.Find("c");
  GCSG* d = scene.Find("d");
  CG_NamedMaterial* red = scene.scene().GetMaterials().Find("red");
  CG_NamedMaterial* blue = scene.scene().GetMaterials().Find("blue");

  Seq<CG_NamedMaterial*> materials;
  // The list comes from the children, not the CSG: c's own blue is absent and red appears once per
  // child.
  EXPECT_EQ(c->GetMaterials(materials), 1);
  EXPECT_EQ(zavo::test::Entries(materials), (std::vector<CG_NamedMaterial*>{red, red}));
  EXPECT_EQ(d->GetMaterials(materials), 1);
  // A child without a material adds nothing to the list, so d gives only blue.
  EXPECT_EQ(zavo::test::Entries(materials), (std::vector<CG_NamedMaterial*>{blue}));

  Seq<CG_GraphicObject*> children;
  EXPECT_EQ(c->GetChildren(children), 1);
  // The children are returned in first, second order, as the CSG's own pointers.
  EXPECT_EQ(zavo::test::Entries(children),
            (std::vector<CG_GraphicObject*>{const_cast<CG_GraphicObject*>(c->First()),
                                            const_cast<CG_GraphicObject*>(c->Second())}));

  // Both children must answer 1; a child without a material counts as the
  // default Phong material.
  CG_MaterialPhong phong;
  EXPECT_EQ(c->HasMaterialOfClass(phong), 1);
  CG_CSGDescription desc;
  c->GetDescription(desc);
  // A FakeContainer as second child turns both answers to 0.
  desc.SetSecond(new zavo::test::FakeContainer("x"), 1);
  c->SetDescription(desc);
  EXPECT_EQ(c->HasMaterialOfClass(phong), 0);
  EXPECT_EQ(c->GetMaterials(materials), 0);
}

TEST(CsgObject, CloneCopiesBothChildrenOrNothing) {
  TempDir dir;
  // A named scene in a temporary directory, while convert 0 keeps any mesh and cache out of this
  // test.
  CsgScene scene(dir / "scene");
  const std::string fake = "{ object name f; model { fake box 0 1 0 1 0 1; } }";
  // An inline brep: its mesh is stored in the scene text, not in a file.
  const std::string inlineMesh =
      "{ object name m; model { brep model { pbrep vertices 3 0 0 0 1 0 0 0 1 0 faces 1 { 1 { 3 0 1 2 } } }"
      " costr 0; } }";
  ASSERT_EQ(scene.Load(SceneText(Csg("union", fake, Sphere("b", 1)) +
                                     Csg("union", fake, inlineMesh, "", "d"), 0)),
            1)
      << scene.Message();
  const GCSG* c = scene.Find("c");
  std::unique_ptr<CG_GraphicObject> copy = c->Clone();
  auto* clone = dynamic_cast<GCSG*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_STREQ(clone->name.Text(), "c");
  // The original keeps A; the clone takes the next free IDname, C, because B already belongs to d.
  EXPECT_STREQ(c->IDname.Text(), "A");
  EXPECT_STREQ(clone->IDname.Text(), "C");
  // The clone's conversion flag is 1 while the original's is 0.
  EXPECT_EQ(clone->ConvertFlag(), 1);
  EXPECT_EQ(c->ConvertFlag(), 0);
  // The children are new objects of the same types, so clone and original can be changed or
  // destroyed independently.
  EXPECT_NE(clone->First(), c->First());
  EXPECT_NE(dynamic_cast<const FakeObject*>(clone->First()), nullptr);
  EXPECT_NE(dynamic_cast<const GSphere*>(clone->Second()), nullptr);
  EXPECT_STREQ(clone->Keyword(), "union");
  // Same number of hits on the same ray: the copy traces like the original.
  EXPECT_EQ(Trace(*clone, {-5, 0, 0}).x.size(), Trace(*c, {-5, 0, 0}).x.size());

  // An inline mesh cannot be copied: nothing is made, nothing is left.
  const int alive = FakeObject::alive;
  // With one child not copyable, Clone returns null, and the fake copied for the first child is
  // destroyed again, so the count of live fakes is unchanged.
  EXPECT_EQ(scene.Find("d")->Clone(), nullptr);
  EXPECT_EQ(FakeObject::alive, alive);
}

TEST(CsgObject, InternalErrors) {
  CG_CSGDescription d;
  d.keyword = "union";
  d.SetSecond(new FakeObject("s"), 1);
  CG_GraphicObjectCommData data;
  // A CSG with only a second child: construction succeeds, and the missing child shows only when
  // writing.
  GCSG noFirst(data, d);
  std::ostringstream os;
  // EXPECT_EXIT runs the call in a separate death-test process, so its exit with code 1 does not
  // end the test binary.
  EXPECT_EXIT(noFirst.Write(os), ::testing::ExitedWithCode(1), "Runtime Error: om1 NULL in GCSG");
  CG_CSGDescription d2;
  d2.SetFirst(new FakeObject("f"), 1);
  CG_GraphicObjectCommData data2;
  GCSG noSecond(data2, d2);
  EXPECT_EXIT(noSecond.Write(os), ::testing::ExitedWithCode(1), "Runtime Error: om2 NULL in GCSG");

  std::unique_ptr<CG_GraphicObjectIntrInfo> record = noFirst.NewIntrInfo();
  auto& merged = static_cast<CG_CSGIntrInfo&>(*record);
  // SetSize(1) makes index 0 valid and count = 1 marks one hit, so HitDetails reaches the
  // hand-made entry, whose child number is neither 1 nor 2.
  merged.merged.SetSize(1);
  merged.merged[0] = {1.0, 3, 0, 1.0};
  merged.count = 1;
  CG_MaterialPhong material;
  Point3D point, normal;
  EXPECT_EXIT(noFirst.HitDetails(Ray::FromDirection({0, 0, 0}, {1, 0, 0}), *record, 0, material, point, normal),
              ::testing::ExitedWithCode(1), "Runtime Error: Only two objects...");
}

// ---- The mesh object and its cache ----

class CsgMesh : public ::testing::Test {
protected:
  // gtest builds a fresh fixture for each test, so every mesh test starts with an empty log.
  CsgMesh() { booleanLog = {}; }

  // The cache layout the tests expect, keyed by the CSG's IDname under the scene's "<name>.qzd"
  // directory.
  fs::path Cache(const char* id) const { return dir_ / "scene.qzd" / "object" / id / "model.brp"; }

  TempDir dir_;
  // Declared after dir_, so the directory exists before the working directory moves into it, and
  // members are destroyed in reverse, so the old working directory is restored before the
  // temporary directory goes.
  zavo::test::ScopedCwd cwd_{dir_.path()};
  // The union of kBoxA and kBoxB, whose hull is {0, 3, 0, 2, 0, 2}.
  const std::string boxes_ = Csg("union", Box("a", kBoxA), Box("b", kBoxB));
};

TEST_F(CsgMesh, AComputedMeshIsCachedAndTheCacheWinsAtTheNextLoad) {
  RecordingInterface shown;
  std::string written;
  std::uint32_t faces = 0;
  {
    CsgScene scene(dir_ / "scene");
    // The scene's interface is what the CSG installs as the boolean's progress while it runs.
    scene.scene().SetInterface(&shown);
    ASSERT_EQ(scene.Load(SceneText(boxes_, 1)), 1) << scene.Message();
    const GCSG* csg = scene.Find();
    EXPECT_STREQ(csg->IDname.Text(), "A");
    EXPECT_EQ(booleanLog.calls, 1);
    // A box child is meshed directly; the boolean reports to the CSG's
    // interface, and the previous one is back afterwards.
    EXPECT_EQ(booleanLog.firstVertices, 8u);
    EXPECT_EQ(booleanLog.firstFaces, 12u);
    EXPECT_EQ(booleanLog.progress, &shown);
    EXPECT_EQ(zavo::MeshBooleanProgress(), nullptr);
    ASSERT_NE(csg->MeshObject(), nullptr);
    const GBRep& mesh = *csg->MeshObject();
    // A computed mesh is named "mod"; one read back from the cache is named "model", which lets
    // the tests tell the two apart.
    EXPECT_STREQ(mesh.Mesh().name.Text(), "mod");
    EXPECT_STREQ(mesh.name.Text(), "a");  // the first child's common data
    EXPECT_EQ(mesh.IsInline(), 1);
    EXPECT_EQ(mesh.Costr(), 0.0);
    faces = mesh.Mesh().faces.Count();
    // The union of two overlapping boxes needs more triangles than one box's 12.
    EXPECT_GT(faces, 12u);
    EXPECT_EQ(mesh.MeshBox(), (GEO_Box{0, 3, 0, 2, 0, 2}));

    // The cache holds its record and the pbrep block of the mesh object.
    std::ostringstream expected;
    mesh.Mesh().Write(expected, 1);
    // The cache file is the CSG's record line, a newline, then the mesh written as a pbrep block.
    EXPECT_EQ(ReadFile(Cache("A")), csg->CacheRecord() + "\n" + expected.str());
    EXPECT_EQ(csg->CacheRecord().rfind("// csg mesh from ", 0), 0u);

    zavo::DeclassedParts parts;
    // Both conversions hand out the CSG's own mesh object without ownership (owned 0), so the
    // caller must not delete it.
    EXPECT_EQ(const_cast<GCSG*>(csg)->DeclassToIndexedMesh(parts, 0), 1);
    ASSERT_EQ(parts.Size(), 1);
    EXPECT_EQ(parts[0].object, csg->MeshObject());
    EXPECT_EQ(parts[0].owned, 0);
    EXPECT_EQ(const_cast<GCSG*>(csg)->DeclassToFaced(parts, 0), 1);
    EXPECT_EQ(parts[0].object, csg->MeshObject());
    EXPECT_EQ(parts[0].owned, 0);

    std::ostringstream os;
    scene.scene().Write(os);
    written = os.str();
  }
  // The written scene carries the given IDname, so a later load looks in the same cache directory.
  EXPECT_NE(written.find("\tIDname A;\n"), std::string::npos);

  // Loading again reads the cache, even with the conversion switched off.
  std::string off = written;
  const std::size_t at = off.find("_csg_convert 1");
  ASSERT_NE(at, std::string::npos);
  // 14 is the length of "_csg_convert 1", so only the digit changes.
  off.replace(at, 14, "_csg_convert 0");
  CsgScene again(dir_ / "scene");
  ASSERT_EQ(again.Load(off), 1) << again.Message();
  // Still one call: the cache was read with conversion off, and the boolean did not run.
  EXPECT_EQ(booleanLog.calls, 1);
  ASSERT_NE(again.Find()->MeshObject(), nullptr);
  EXPECT_STREQ(again.Find()->MeshObject()->Mesh().name.Text(), "model");
  EXPECT_EQ(again.Find()->MeshObject()->Mesh().faces.Count(), faces);

  // A child changed in the text is not what the cache was computed from: the
  // mesh is computed again and the cache overwritten, and then used.
  std::string moved = written;
  const std::size_t xmax = moved.find("xmax 3;");
  ASSERT_NE(xmax, std::string::npos);
  // The first "xmax 3;" in the written scene is kBoxB's, since kBoxA ends at 2; seven characters
  // are replaced by seven.
  moved.replace(xmax, 7, "xmax 5;");
  // The first of the two loads computes again (count 2) and overwrites the cache; the second reads
  // that cache, so the count stays 2.
  for (const int calls : {2, 2}) {
    CsgScene changed(dir_ / "scene");
    ASSERT_EQ(changed.Load(moved), 1) << changed.Message();
    EXPECT_EQ(booleanLog.calls, calls);
    ASSERT_NE(changed.Find()->MeshObject(), nullptr);
    EXPECT_EQ(changed.Find()->MeshObject()->MeshBox(), (GEO_Box{0, 5, 0, 2, 0, 2}));
  }
  // Once removed, the mesh is computed and cached again.
  fs::remove(Cache("A"));
  CsgScene rebuilt(dir_ / "scene");
  ASSERT_EQ(rebuilt.Load(moved), 1) << rebuilt.Message();
  EXPECT_EQ(booleanLog.calls, 3);
  ASSERT_NE(rebuilt.Find()->MeshObject(), nullptr);
  EXPECT_STREQ(rebuilt.Find()->MeshObject()->Mesh().name.Text(), "mod");
  EXPECT_EQ(rebuilt.Find()->MeshObject()->MeshBox(), (GEO_Box{0, 5, 0, 2, 0, 2}));
  std::ostringstream expected;
  rebuilt.Find()->MeshObject()->Mesh().Write(expected, 1);
  EXPECT_EQ(ReadFile(Cache("A")), rebuilt.Find()->CacheRecord() + "\n" + expected.str());
}

// The directories under "<scene>.qzd/object", in order.
std::vector<std::string> ObjectDirectories(const fs::path& scene) {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code overload yields no entries instead of throwing when the directory is missing.
  for (const auto& entry : fs::directory_iterator(scene / "object", error)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no fixed order, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(CsgMesh, AnUnnamedCsgFindsItsOwnCacheAgain) {
  const std::string boxes = SceneText(boxes_, 1);
  // Each load is a new session that never saves the scene.
  for (int run = 0; run < 3; ++run) {
    CsgScene scene(dir_ / "scene");
    ASSERT_EQ(scene.Load(boxes), 1) << scene.Message();
    EXPECT_STREQ(scene.Find()->IDname.Text(), "A");
    ASSERT_NE(scene.Find()->MeshObject(), nullptr);
  }
  EXPECT_EQ(booleanLog.calls, 1);
  // Three sessions, one boolean call and one cache directory.
  EXPECT_EQ(ObjectDirectories(dir_ / "scene.qzd"), std::vector<std::string>{"A"});

  // Edited in the text it is computed again, under a new name: the cache of
  // the first text may still serve it, and does when the edit is undone.
  std::string edited = boxes;
  // Seven characters replaced by nine; only kBoxB's xmax changes.
  edited.replace(edited.find("xmax 3;"), 7, "xmax 2.6;");
  // Each tuple is the text, the IDname expected, the running count of boolean calls and the xmax
  // of the mesh box.
  for (const auto& [text, id, calls, xmax] :
       {std::tuple<std::string, const char*, int, double>{edited, "B", 2, 2.6}, {edited, "B", 2, 2.6},
        {boxes, "A", 2, 3.0}}) {
    CsgScene scene(dir_ / "scene");
    ASSERT_EQ(scene.Load(text), 1) << scene.Message();
    EXPECT_STREQ(scene.Find()->IDname.Text(), id);
    EXPECT_EQ(booleanLog.calls, calls);
    ASSERT_NE(scene.Find()->MeshObject(), nullptr);
    EXPECT_EQ(scene.Find()->MeshObject()->MeshBox(), (GEO_Box{0, xmax, 0, 2, 0, 2}));
  }
  EXPECT_EQ(ObjectDirectories(dir_ / "scene.qzd"), (std::vector<std::string>{"A", "B"}));
}

TEST_F(CsgMesh, TwoUnnamedCsgsKeepTwoCachesEvenWhenAlike) {
  const std::string other = Csg("subtract", Box("a", kBoxA), Box("b", kBoxB), "", "d");
  const std::string twin = Csg("union", Box("a", kBoxA), Box("b", kBoxB), "", "e");
  // Two alike unions, c and e, and a difference between them: each keeps its own IDname and cache.
  const std::string text = SceneText(boxes_ + other + twin, 1);
  for (int run = 0; run < 2; ++run) {
    CsgScene scene(dir_ / "scene");
    ASSERT_EQ(scene.Load(text), 1) << scene.Message();
    EXPECT_STREQ(scene.Find("c")->IDname.Text(), "A");
    EXPECT_STREQ(scene.Find("d")->IDname.Text(), "B");
    EXPECT_STREQ(scene.Find("e")->IDname.Text(), "C");
    EXPECT_EQ(scene.Find("c")->MeshObject()->MeshBox(), (GEO_Box{0, 3, 0, 2, 0, 2}));
    // kBoxB leaves kBoxA at x = 2, so the difference's box is still kBoxA's.
    EXPECT_EQ(scene.Find("d")->MeshObject()->MeshBox(), (GEO_Box{0, 2, 0, 2, 0, 2}));
    EXPECT_EQ(scene.Find("e")->MeshObject()->MeshBox(), (GEO_Box{0, 3, 0, 2, 0, 2}));
  }
  // Three calls over two runs: the second run reads all three caches.
  EXPECT_EQ(booleanLog.calls, 3);
  EXPECT_EQ(ObjectDirectories(dir_ / "scene.qzd"), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(CsgMesh, WithoutConversionTheStandInBoxHasNoMaterial) {
  CsgScene scene(dir_ / "scene");
  const std::string text = "{ material name red; model { phong Od (1,0,0); } }\n" +
                           Csg("union", Box("a", kBoxA, "material red;"), Box("b", kBoxB), "material red;");
  // Convert 0 with a red CSG and a red first child.
  ASSERT_EQ(scene.Load(SceneText(text, 0)), 1) << scene.Message();
  GCSG* csg = scene.Find();
  EXPECT_EQ(booleanLog.calls, 0);
  EXPECT_EQ(csg->MeshObject(), nullptr);
  EXPECT_FALSE(fs::exists(dir_ / "scene.qzd"));

  zavo::DeclassedParts parts;
  ASSERT_EQ(csg->DeclassToIndexedMesh(parts, 0), 1);
  ASSERT_EQ(parts.Size(), 1);
  EXPECT_EQ(parts[0].owned, 1);
  auto* box = dynamic_cast<GBox*>(parts[0].object);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->material, nullptr);
  Point3D colour;
  box->FaceColour(0, colour);
  EXPECT_EQ(colour, zavo::ColourOrDefault(nullptr));
  EXPECT_EQ(box->GetBoundingObject()->GetBox(), (GEO_Box{0, 3, 0, 2, 0, 2}));
  zavo::ReleaseDeclassedParts(parts);
}

TEST_F(CsgMesh, NoMeshNoBooleanNoFile) {
  struct Case {
    const char* label;
    std::string object;
    int calls;
  };
  // A fake with hits and no box has no volume, so it has no mesh form either.
  const std::string quad = "{ object name q; model { fake hit 1; } }";
  const std::vector<Case> cases = {
      // A child without a volume has no mesh form.
      {"a child without a mesh", Csg("union", Box("a", kBoxA), quad), 0},
      {"the boolean gives none", Csg("none", Box("a", kBoxA), Box("b", kBoxB)), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Cleared per case, since both cases share one fixture and the count is compared per case.
    booleanLog = {};
    CsgScene scene(dir_ / "scene");
    ASSERT_EQ(scene.Load(SceneText(c.object, 1)), 1) << scene.Message();
    EXPECT_EQ(booleanLog.calls, c.calls);
    EXPECT_EQ(scene.Find()->MeshObject(), nullptr);
    EXPECT_FALSE(fs::exists(dir_ / "scene.qzd"));
  }
}

// A child whose indexed-mesh conversion gives two parts.
class TwoParts : public FakeObject {
public:
  // Given a bound so the CSG gets a box, while its indexed-mesh conversion yields two parts.
  TwoParts() : FakeObject("two") { WithBound(GEO_Box{0, 1, 0, 1, 0, 1}); }
  int DeclassToIndexedMesh(zavo::DeclassedParts& parts, int) override {
    parts.SetSize(2);
    for (long i = 0; i < 2; ++i) {
      CG_GraphicObjectCommData data;
      // The second part is twice as tall, so the two parts differ.
      parts[i].object = new GBox(data, GEO_Box{0, 1, 0, 1, 0, 1.0 + static_cast<double>(i)});
      parts[i].owned = 1;
    }
    return 1;
  }
};

TEST_F(CsgMesh, AChildOfTwoPartsGivesNoMesh) {
  CsgScene scene(dir_ / "scene");
  CG_CSGDescription d;
  d.SetFirst(new TwoParts(), 1);
  CG_GraphicObjectCommData boxData;
  d.SetSecond(new GBox(boxData, GEO_Box{0, 2, 0, 2, 0, 2}), 1);
  d.keyword = "union";
  d.meshBoolean = Logged<MeshUnion>;
  // A scene and convert 1 make the CSG try its mesh when built, and give it an IDname and a cache
  // location.
  d.scene = &scene.scene();
  d.convert = 1;
  CG_GraphicObjectCommData data;
  data.name = "c";
  GCSG csg(data, d);
  // A child of two parts is refused before any boolean runs, and nothing is cached.
  EXPECT_EQ(booleanLog.calls, 0);
  EXPECT_EQ(csg.MeshObject(), nullptr);
  EXPECT_FALSE(fs::exists(dir_ / "scene.qzd"));

  // With one part (the sphere's tessellation) the child is meshed.
  CG_CSGDescription one;
  // Starts from the current description so only the first child is replaced.
  csg.GetDescription(one);
  CG_GraphicObjectCommData sphereData;
  CG_SphereDescription sphere;
  one.SetFirst(new GSphere(sphereData, sphere), 1);
  csg.SetDescription(one);
  EXPECT_EQ(booleanLog.calls, 1);
  // The default sphere's tessellation gives the first operand 32 vertices.
  EXPECT_EQ(booleanLog.firstVertices, 32u);
  EXPECT_NE(csg.MeshObject(), nullptr);
  // The scene named this CSG A when its mesh was first cached.
  EXPECT_TRUE(fs::exists(Cache("A")));
}

TEST_F(CsgMesh, ABooleanThatThrowsLeavesNoMeshAndRestoresTheProgress) {
  RecordingInterface shown;
  RecordingInterface before;
  // Installs "before" as the progress for this test's length, so the test can check it is back
  // after the failed boolean.
  zavo::MeshBooleanProgressScope outer(&before);
  CsgScene scene(dir_ / "scene");
  CG_CSGDescription d;
  CG_GraphicObjectCommData boxA, boxB;
  d.SetFirst(new GBox(boxA, GEO_Box{0, 2, 0, 2, 0, 2}), 1);
  d.SetSecond(new GBox(boxB, GEO_Box{1, 3, 0, 1, 0, 1}), 1);
  d.keyword = "union";
  // A lambda without captures converts to the plain function pointer that meshBoolean holds.
  d.meshBoolean = [](const BRepModel3&, const BRepModel3&) -> std::unique_ptr<BRepModel3> {
    EXPECT_NE(zavo::MeshBooleanProgress(), nullptr);
    throw std::runtime_error("broken");
  };
  d.scene = &scene.scene();
  // The interface that both the boolean's progress and the CSG's error message go to.
  d.progress = &shown;
  CG_GraphicObjectCommData data;
  data.name = "c";
  GCSG csg(data, d);
  EXPECT_EQ(csg.MeshObject(), nullptr);
  // The progress in place before construction returns although the boolean threw.
  EXPECT_EQ(zavo::MeshBooleanProgress(), &before);
  // The exception surfaces as one message on the interface and no mesh, not as an exception out of
  // the constructor.
  EXPECT_EQ(shown.messages, std::vector<std::string>{"Unknown exception in GCSG::SetDescription"});
  EXPECT_FALSE(fs::exists(dir_ / "scene.qzd"));
}

TEST_F(CsgMesh, ACacheIsReadWithTheCommentsOfTheSceneText) {
  const std::string text = SceneText(Csg("union", Box("a", kBoxA), Box("b", kBoxB), "IDname A;"), 1);
  // Loaded only to get the cache record the CSG expects; with no scene name it writes nothing.
  CsgScene probe;  // no scene name: nothing cached
  ASSERT_EQ(probe.Load(text), 1) << probe.Message();
  booleanLog = {};
  fs::create_directories(Cache("A").parent_path());
  // A hand-written cache with block and line comments before, inside and after the pbrep block: it
  // must be read as scene text is.
  WriteFile(Cache("A"), probe.Find()->CacheRecord() +
                            "\n/* kept\nby hand */ { pbrep // one triangle\n vertices 3 0 0 0 1 0 0 0 1 0\n"
                            " faces 1 { 1 { 3 0 1 2 } } }\n// end\n");
  CsgScene scene(dir_ / "scene");
  ASSERT_EQ(scene.Load(text), 1) << scene.Message();
  EXPECT_EQ(booleanLog.calls, 0);
  ASSERT_NE(scene.Find()->MeshObject(), nullptr);
  // The file's one triangle, not a computed union, and named "model" as every mesh read back is.
  EXPECT_EQ(scene.Find()->MeshObject()->Mesh().faces.Count(), 1u);
  EXPECT_STREQ(scene.Find()->MeshObject()->Mesh().name.Text(), "model");
}

TEST_F(CsgMesh, ACacheThatDoesNotReadIsComputedAgainAndOverwritten) {
  // Bad caches: a face naming a vertex past the three given, a cut-off block, an empty file, a
  // mesh without vertices, and a good block followed by extra text.
  for (const char* bad : {"{ pbrep vertices 3 0 0 0 1 0 0 0 1 0 faces 1 { 1 { 3 0 1 9 } } }",
                          "{ pbrep vertices 3 0 0 0", "", "{ pbrep vertices 0 faces 0 }",
                          "{ pbrep vertices 3 0 0 0 1 0 0 0 1 0 faces 1 { 1 { 3 0 1 2 } } } extra"}) {
    SCOPED_TRACE(bad);
    booleanLog = {};
    fs::create_directories(Cache("A").parent_path());
    // Overwritten in each round, since the previous round left a good cache in its place.
    WriteFile(Cache("A"), bad);
    CsgScene scene(dir_ / "scene");
    // The existing directory would keep the scene from giving the name "A".
    ASSERT_EQ(scene.Load(SceneText(Csg("union", Box("a", kBoxA), Box("b", kBoxB), "IDname A;"), 1)), 1)
        << scene.Message();
    EXPECT_EQ(booleanLog.calls, 1);
    ASSERT_NE(scene.Find()->MeshObject(), nullptr);
    std::ostringstream expected;
    scene.Find()->MeshObject()->Mesh().Write(expected, 1);
    // The bad file is replaced by the record and the newly computed mesh.
    EXPECT_EQ(ReadFile(Cache("A")), scene.Find()->CacheRecord() + "\n" + expected.str());
  }
  // With the conversion off a bad cache gives no mesh object.
  booleanLog = {};
  WriteFile(Cache("A"), "{ pbrep vertices 3");
  CsgScene scene(dir_ / "scene");
  // Convert 0 does not compute, so with an unreadable cache there is no mesh and no call.
  ASSERT_EQ(scene.Load(SceneText(Csg("union", Box("a", kBoxA), Box("b", kBoxB), "IDname A;"), 0)), 1);
  EXPECT_EQ(scene.Find()->MeshObject(), nullptr);
  EXPECT_EQ(booleanLog.calls, 0);
}

TEST_F(CsgMesh, NoCacheWithoutASceneNameOrForAnIDnameThatIsNoPlainName) {
  {
    CsgScene unnamed;
    ASSERT_EQ(unnamed.Load(SceneText(boxes_, 1)), 1) << unnamed.Message();
    EXPECT_EQ(booleanLog.calls, 1);
    EXPECT_NE(unnamed.Find()->MeshObject(), nullptr);
    // With no scene name the temporary directory stays empty: the mesh exists but nothing was
    // written.
    EXPECT_EQ(fs::directory_iterator(dir_.path()), fs::directory_iterator());
  }
  // "." and ".." would name the object directory or the scene directory, and
  // "/" the root: the mesh is computed but never cached or looked for.
  for (const char* id : {".", "/", "\\"}) {
    SCOPED_TRACE(id);
    booleanLog = {};
    CsgScene scene(dir_ / "scene");
    ASSERT_EQ(scene.Load(SceneText(Csg("union", Box("a", kBoxA), Box("b", kBoxB), std::string("IDname ") + id + ";"), 1)),
              1)
        << scene.Message();
    EXPECT_STREQ(scene.Find()->IDname.Text(), id);
    EXPECT_EQ(booleanLog.calls, 1);
    EXPECT_NE(scene.Find()->MeshObject(), nullptr);
    EXPECT_FALSE(fs::exists(dir_ / "scene.qzd"));
  }
}

TEST_F(CsgMesh, ANestedCsgIsMeshedThroughItsOwnMeshObject) {
  CsgScene scene(dir_ / "scene");
  const std::string inner = Csg("union", Box("a", kBoxA), Box("b", kBoxB), "", "i");
  // The inner union is meshed and the outer subtraction uses that mesh as its first operand.
  ASSERT_EQ(scene.Load(SceneText(Csg("subtract", inner, Box("d", "xmin 0.5; xmax 1.5; ymin 0.5; ymax 3; zmin -1; zmax 3;"), "", "n"), 1)),
            1)
      << scene.Message();
  // One boolean for the inner CSG, one for the outer.
  EXPECT_EQ(booleanLog.calls, 2);
  const GCSG* outer = scene.Find("n");
  const auto* innerCsg = static_cast<const GCSG*>(outer->First());
  EXPECT_EQ(booleanLog.firstFaces, innerCsg->MeshObject()->Mesh().faces.Count());
  EXPECT_TRUE(fs::exists(Cache("A")));
  EXPECT_TRUE(fs::exists(Cache("B")));
  // Two CSGs, two caches with different contents.
  EXPECT_NE(ReadFile(Cache("A")), ReadFile(Cache("B")));
}

TEST_F(CsgMesh, AnEmptyNestedResultIsTheEmptySolid) {
  // Two boxes apart intersect in nothing; that nothing united with a box is
  // the box, less a box it is nothing.
  const std::string apart = Csg("intersect", Box("a", kBoxA), Box("f", "xmin 5; xmax 6; ymin 5; ymax 6; zmin 5; zmax 6;"),
                                "", "i");
  const std::string box = Box("b", kBoxB);
  // kBoxB's volume is 2 by 1 by 1 = 2: uniting the empty solid with it gives 2, taking it from the
  // empty solid gives 0.
  for (const auto& [keyword, volume] : {std::pair{"union", 2.0}, std::pair{"subtract", 0.0}}) {
    RecordingInterface shown;
    CsgScene scene(dir_ / "scene");
    scene.scene().SetInterface(&shown);
    ASSERT_EQ(scene.Load(SceneText(Csg(keyword, apart, box, "", "n"), 1)), 1) << scene.Message();
    const GCSG* outer = scene.Find("n");
    ASSERT_NE(outer->MeshObject(), nullptr) << keyword;
    const BRepModel3& mesh = outer->MeshObject()->Mesh();
    EXPECT_NEAR(zavo::test::SignedVolume(mesh), volume, 1e-12) << keyword;
    EXPECT_TRUE(zavo::test::CheckSolid(mesh).Clean()) << keyword;
    // front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(shown.messages.empty()) << shown.messages.front();
  }
}

// An inline mesh object: a tetrahedron without its last face, or a square
// with a face on each side (closed by its edges, but of no volume).
std::string OpenMesh(const char* name) {
  // Vertices at a corner and one unit-plus along each axis, but only three of the tetrahedron's
  // four faces.
  return std::string("{ object name ") + name +
         "; model { brep model { pbrep vertices 4 0.1 0.2 0.3 1.3 0.2 0.3 0.1 1.4 0.3 0.1 0.2 1.5 faces 3 "
         "{ 1 { 3 0 2 1 } } { 1 { 3 0 1 3 } } { 1 { 3 0 3 2 } } } } }";
}
std::string FlatMesh(const char* name) {
  // A square at z = 1 with one face wound each way, so each edge is shared but the solid has no
  // volume.
  return std::string("{ object name ") + name +
         "; model { brep model { pbrep vertices 4 0.5 0.5 1 1.5 0.5 1 1.5 1.5 1 0.5 1.5 1 faces 2 "
         "{ 1 { 4 0 1 2 3 } } { 1 { 4 3 2 1 0 } } } } }";
}

TEST_F(CsgMesh, AChildThatIsNoClosedSolidIsNamedAndGivesNoMesh) {
  for (const auto& [child, name] : {std::pair{OpenMesh("open"), "open"}, std::pair{FlatMesh("flat"), "flat"}}) {
    for (const bool childFirst : {true, false}) {
      SCOPED_TRACE(std::string(name) + (childFirst ? " first" : " second"));
      booleanLog = {};
      RecordingInterface shown;
      CsgScene scene(dir_ / "scene");
      scene.scene().SetInterface(&shown);
      const std::string box = Box("b", kBoxA);
      ASSERT_EQ(scene.Load(SceneText(Csg("intersect", childFirst ? child : box, childFirst ? box : child), 1)), 1)
          << scene.Message();
      // One call, whichever child is open: the CSG goes as far as the boolean with it.
      EXPECT_EQ(booleanLog.calls, 1);
      const std::vector<std::string> expected = {std::string("CSG c: the mesh of ") + name +
                                                 " is not closed: the boolean needs closed solids"};
      // Exactly one message on the scene's interface, naming the CSG and the offending child.
      EXPECT_EQ(shown.messages, expected);
      // No mesh and no cache: the views take the stand-in box, the renders
      // trace the rule as without the conversion.
      EXPECT_EQ(scene.Find()->MeshObject(), nullptr);
      EXPECT_FALSE(fs::exists(dir_ / "scene.qzd"));
      CsgScene plain;
      // The same CSG with convert 0, as a reference for tracing.
      ASSERT_EQ(plain.Load(SceneText(Csg("intersect", childFirst ? child : box, childFirst ? box : child), 0)), 1);
      // Rays through the box from three sides and two directions; the converted scene must give
      // the same hits as the plain one.
      for (const Point3D& origin : {Point3D{-5, 0.7, 0.9}, Point3D{-5, 1.1, 0.6}, Point3D{0.6, 0.7, -5}}) {
        for (const Point3D& direction : {Point3D{1, 0, 0}, Point3D{0, 0, 1}}) {
          EXPECT_EQ(Trace(*scene.Find(), origin, direction).x, Trace(*plain.Find(), origin, direction).x);
        }
      }
    }
  }
}

TEST_F(CsgMesh, AMeshOfPolygonsTakesPartWithItsOwnFacesNotItsBoundingBox) {
  // A wedge whose sides are squares (a brep of polygons has no triangle
  // mesh of its own), alone and turned by a transf, inside a box: their
  // intersection is the wedge, half of its bounding box.
  const std::string wedge =
      "{ object name w; model { brep model { pbrep vertices 6 0.2 0.3 0.4 1.7 0.3 0.4 0.2 1.1 0.4 "
      "0.2 0.3 1.3 1.7 0.3 1.3 0.2 1.1 1.3 faces 5 { 1 { 3 0 1 2 } } { 1 { 3 3 5 4 } } "
      "{ 1 { 4 0 3 4 1 } } { 1 { 4 1 4 5 2 } } { 1 { 4 2 5 3 0 } } } } }";
  const std::string turned = "{ object name t; model { transf r ( 0.3 , -0.2 , 0.9 ); t ( 0.11 , 0.07 , 0.05 );\n" +
                             wedge + "\n} }";
  // A right triangle with legs 1.5 and 0.8, extruded 0.9: 0.54. The transf turns and moves the
  // wedge without changing that volume.
  const double volume = 0.5 * 1.5 * 0.8 * 0.9;
  for (const std::string& child : {wedge, turned}) {
    CsgScene scene(dir_ / "scene");
    // The box reaches from -3 to 3 on each axis and contains the wedge in both forms, so the
    // intersection is the wedge alone.
    ASSERT_EQ(scene.Load(SceneText(Csg("intersect", child, Box("b", "xmin -3; xmax 3; ymin -3; ymax 3; zmin -3; zmax 3;")), 1)),
              1)
        << scene.Message();
    ASSERT_NE(scene.Find()->MeshObject(), nullptr);
    const BRepModel3& mesh = scene.Find()->MeshObject()->Mesh();
    // The solid check's text is printed only when the check fails.
    EXPECT_TRUE(zavo::test::CheckSolid(mesh).Clean()) << zavo::test::CheckSolid(mesh).Text();
    EXPECT_NEAR(zavo::test::SignedVolume(mesh), volume, 1e-12);
  }
}

TEST_F(CsgMesh, ANestedCsgWithoutAMeshGivesItsParentNone) {
  RecordingInterface shown;
  CsgScene scene(dir_ / "scene");
  scene.scene().SetInterface(&shown);
  ASSERT_EQ(scene.Load(SceneText(Csg("union", "{ object name inner; model { union\nfirst " + OpenMesh("open") +
                                                  "\nsecond " + Box("a", kBoxA) + ";\n} }",
                                     Box("b", kBoxB)),
                                 1)),
            1)
      << scene.Message();
  // The inner boolean refused its meshes; the outer one, which would have
  // taken the inner CSG's stand-in box, is not run.
  EXPECT_EQ(booleanLog.calls, 1);
  EXPECT_EQ(scene.Find()->MeshObject(), nullptr);
  EXPECT_EQ(shown.messages,
            std::vector<std::string>{"CSG inner: the mesh of open is not closed: the boolean needs closed solids"});
}

TEST_F(CsgMesh, TheCacheReadsBackTheSameDoubles) {
  // Coordinates with seven digits, so a cache written with fewer would not read back equal.
  const std::string spheres = Csg("union", Sphere("s", 0.1234567), Sphere("t", 0.9876543, 0.7654321));
  std::vector<Point3D> computed;
  {
    CsgScene scene(dir_ / "scene");
    ASSERT_EQ(scene.Load(SceneText(spheres, 1)), 1) << scene.Message();
    ASSERT_NE(scene.Find()->MeshObject(), nullptr);
    const BRepModel3& mesh = scene.Find()->MeshObject()->Mesh();
    // Vertices copied out before the scene goes, for comparison after the reload.
    for (std::uint32_t i = 0; i < mesh.vertices.Count(); ++i) computed.push_back(mesh.vertices[i]);
  }
  EXPECT_EQ(booleanLog.calls, 1);
  // Six digits would not do: the coordinates are written with more.
  EXPECT_TRUE(std::regex_search(ReadFile(Cache("A")), std::regex("\\.[0-9]{12}")));
  CsgScene again(dir_ / "scene");
  ASSERT_EQ(again.Load(SceneText(spheres, 1)), 1) << again.Message();
  EXPECT_EQ(booleanLog.calls, 1);
  ASSERT_NE(again.Find()->MeshObject(), nullptr);
  const BRepModel3& read = again.Find()->MeshObject()->Mesh();
  ASSERT_EQ(read.vertices.Count(), computed.size());
  // Exact equality: the doubles must survive writing and reading unchanged.
  for (std::uint32_t i = 0; i < read.vertices.Count(); ++i) EXPECT_EQ(read.vertices[i], computed[i]) << i;
}

TEST_F(CsgMesh, ABrepBoxLessABrepCylinderWrittenBySixDigitsIsACleanSolid) {
  // The two meshes as an older zavo wrote them (six digits, the cylinder's
  // seam a rounding apart, its bottom's centre repeated), inline in the
  // scene: the hole's wall and the solid are those of the 32-gon.
  const auto inlineBrep = [](const char* name, const char* file) {
    // The brep block is read from test data and placed inline in the scene text.
    return std::string("{ object name ") + name + "; model { brep model " +
           ReadFile(fs::path(ZAVO_TEST_DATA_DIR) / "geometry" / file) + " } }";
  };
  CsgScene scene(dir_ / "scene");
  ASSERT_EQ(scene.Load(SceneText(Csg("subtract", inlineBrep("box", "box.brp"), inlineBrep("bar", "old_cylinder32.brp")), 1)),
            1)
      << scene.Message();
  ASSERT_NE(scene.Find()->MeshObject(), nullptr);
  const BRepModel3& mesh = scene.Find()->MeshObject()->Mesh();
  EXPECT_TRUE(zavo::test::CheckSolid(mesh).Clean()) << zavo::test::CheckSolid(mesh).Text();
  // The tolerance is wider than elsewhere because the input coordinates carry only six digits.
  EXPECT_NEAR(zavo::test::SignedVolume(mesh), 8 - 8 * std::sin(std::numbers::pi / 16), 5e-6);
}

TEST(BuildBRepModel3FromMesh, ABoxGivesItsVerticesAndTrianglesUnchanged) {
  CG_GraphicObjectCommData data;
  GBox box(data, GEO_Box{-1, 2, -3, 4, -5, 6});
  // Converts the box's triangle mesh into a brep model.
  std::unique_ptr<BRepModel3> mesh = BuildBRepModel3FromMesh(box);
  ASSERT_NE(mesh, nullptr);
  EXPECT_STREQ(mesh->name.Text(), "mod");
  ASSERT_EQ(mesh->vertices.Count(), 8u);
  for (int k = 1; k <= 8; ++k) {
    Point3D p;
    box.MeshVertex(k, p);
    // MeshVertex numbers vertices from 1 while the model's vertex list starts at 0.
    EXPECT_EQ(mesh->vertices[static_cast<std::uint32_t>(k - 1)], p);
  }
  ASSERT_EQ(mesh->faces.Count(), 12u);
  for (int i = 0; i < 12; ++i) {
    int a, b, c;
    box.MeshTriangle(i, a, b, c);
    const Face3& face = mesh->faces[static_cast<std::uint32_t>(i)];
    ASSERT_EQ(face.ContourCount(), 1u);
    // Each triangle becomes a face of one contour with the same vertex numbers in the same order.
    EXPECT_EQ(zavo::test::Entries(face.contours.First()->vertices), (std::vector<int>{a, b, c}));
  }
  // Planes are computed: the first triangle lies in z = -5, facing down or up.
  EXPECT_NEAR(std::abs(mesh->faces[0].UnitNormal().z), 1.0, 1e-12);

  // Hidden-edge signs stay.
  CG_GraphicObjectCommData sphereData;
  // A default sphere, whose indexed mesh is the one part checked below.
  GSphere sphere(sphereData, CG_SphereDescription{});
  zavo::DeclassedParts parts;
  ASSERT_EQ(sphere.DeclassToIndexedMesh(parts, 0), 1);
  std::unique_ptr<BRepModel3> grid = BuildBRepModel3FromMesh(*parts[0].object);
  int hidden = 0;
  for (int i = 0; i < parts[0].object->MeshTriangleCount(); ++i) {
    int v[3];
    parts[0].object->MeshTriangle(i, v[0], v[1], v[2]);
    for (std::uint32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(grid->faces[static_cast<std::uint32_t>(i)].contours.First()->vertices[k], v[k]);
      // Negative vertex numbers in the triangles are copied as they are; the count proves the
      // sphere has some.
      hidden += v[k] < 0;
    }
  }
  EXPECT_GT(hidden, 0);
  // Frees the owned part handed out by the sphere's conversion.
  zavo::ReleaseDeclassedParts(parts);
}

}  // namespace
