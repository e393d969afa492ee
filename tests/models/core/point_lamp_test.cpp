/*
 * Tests the point lamp in its two forms. The section form is a GPointLamp with a position and a
 * colour that writes a "{ lamp" block. The object form is a GXPointLamp model with centre, radius,
 * div and colour. Each test builds a scene on the one shared registry, loads text through Load,
 * finds objects by name and compares written text, descriptions and error records. The section
 * tests expect a loaded lamp section to become a lamp object, not an entry of the light list, and
 * to leave the working directory untouched. The light tests check that the colour ignores distance
 * and direction, and that lamp objects join the lamp sequence but never the trace list.
 */
#include "models/core/point_lamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "geometry/bounding_module.h"
#include "geometry/bounding_object.h"
#include "geometry/ray.h"
#include "models/core/brep.h"
#include "models/core/transf.h"
#include "models/registry_scene.h"
#include "scene/cg_scanner.h"
#include "scene/mapping.h"
#include "scene/material.h"
#include "scene/phong_shading.h"
#include "scene/registry.h"
#include "scene/scene.h"
#include "scene/trace_data.h"

namespace {

using zavo::test::ScopedCwd;
using zavo::test::TempDir;

// The registry of these tests: the scene layer's volumes, mappings, material
// and shading, the sphere, the transf, and both point-lamp modules.
CG_ModelRegistry& Registry() {
  // A function-local static, so every test in this file shares one registry; objects made from it
  // in one test use the same module instances as in the next.
  static CG_ModelRegistry registry;
  // The lambda runs only on the first call, so the modules are appended once however many scenes
  // are built.
  static const bool filled = [] {
    BoundingObjectModule::CreateDefaultList(registry.boundingModules);
    registry.mappingModules.Append(new CG_PlanarMappingModule());
    registry.mappingModules.Append(new CG_SphericalMappingModule());
    registry.materialModules.Append(new CG_MaterialPhongModule());
    registry.modelModules.Append(new CG_SphereModule());
    registry.modelModules.Append(new CG_TransfModule());
    // The object module that a loaded lamp section turns into; without it FindObject("L") in the
    // section tests would find no GXPointLamp.
    registry.modelModules.Append(new CG_XPointLampModule());
    // The shading that the light tests pick with SetShadingMethod("noshadowphong").
    registry.shadingMethods.Append(new GNoShadowPhongShading());
    // The only lamp module here, so it is also lampModules.First(), which the read-back test
    // compares against the module of a read section.
    registry.lampModules.Append(new NGPointLampModule());
    return true;
  }();
  (void)filled;
  return registry;
}

// Returns what scene.Load returns: the tests expect 1 when the text loads and 0 when it stops on
// an error. Every text here ends with a line holding "." after its last block.
int Load(CG_GraphicScene& scene, const std::string& text) {
  std::istringstream in(text);
  return scene.Load(in);
}

// GetErrorMessage may give null; mapping that to "" lets the case tables compare an error-free
// load against "".
std::string Message(const CG_GraphicScene& scene) {
  const char* m = scene.GetErrorMessage();
  return m != nullptr ? m : "";
}

// Works for anything with a Write(std::ostream&) member: objects, section lamps and whole scenes.
template <class T>
std::string Written(const T& item) {
  std::ostringstream os;
  item.Write(os);
  return os.str();
}

// The object form a section lamp writes differs from kLampObjectBlock: "center" takes the place of
// "pos", and it has no radius or div lines.
std::string WrittenAsObject(const CG_LightSource& lamp) {
  std::ostringstream os;
  lamp.WriteAsObject(os);
  return os.str();
}

CG_XPointLampDescription DescriptionOf(const GXPointLamp& lamp) {
  CG_XPointLampDescription d;
  lamp.GetDescription(d);
  return d;
}

CG_PointLampDescription DescriptionOf(const GPointLamp& lamp) {
  CG_PointLampDescription d;
  lamp.GetDescription(d);
  return d;
}

// Builds a section lamp directly, with null as its second constructor argument, for tests that
// need no loaded text.
std::unique_ptr<GPointLamp> MakeLamp(const char* name, const Point3D& pos, const Point3D& color) {
  CG_PointLampDescription d;
  d.pos = pos;
  d.color = color;
  return std::make_unique<GPointLamp>(name, nullptr, d);
}

// The file name the section tests watch for in the working directory: a load must neither create,
// read nor change a file of this name.
const char kLampFile[] = "__lamp__.~~~";

// The lamp section of the issue, byte for byte as the lamp writes it.
const char kLampSection[] =
    "{ lamp\n\tname L;\n\tmodel { pointlamp\npos ( 1 , 2 , 3 );\n\tcolor (1,0.5,0);\n}\n}";

// How the object read from kLampSection writes itself. The radius 1 and div 6 lines are the
// defaults that the object table's "}" case also shows.
const char kLampObjectBlock[] =
    "{ object\n\tname L;\n\tmodel { pointlamp\n\t\tcenter ( 1 , 2 , 3 );\n\t\tradius 1;\n\t\tdiv 6;\n"
    "\t\tcolor (1,0.5,0);\n\t}\n}\n";

// Notes at every status text (one comes while a lamp's object form is read
// back) whether the old lamp file is in the working directory.
class LampFileWatch : public CG_GraphicSystemInterface {
public:
  // Records each status text, null as "", and checks for the file at that moment, so a file that
  // exists only during the load is still noticed.
  void Status(const char* text) override {
    statuses.emplace_back(text != nullptr ? text : "");
    if (std::filesystem::exists(kLampFile)) sawLampFile = true;
  }
  void Message(const char*) override {}
  std::int32_t UserBreak() override { return 0; }
  void PlotPixel(int, int, double, double, double) override {}

  std::vector<std::string> statuses;
  bool sawLampFile = false;
};

// TempDir plus ScopedCwd gives an empty working directory, so the checks at the start and the end
// prove the load left no file behind.
TEST(PointLampSection, LoadsAsALampObjectThroughNoFile) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  LampFileWatch watch;
  CG_GraphicScene scene(Registry());
  scene.SetInterface(&watch);
  ASSERT_FALSE(std::filesystem::exists(kLampFile));

  ASSERT_EQ(Load(scene, std::string(kLampSection) + "\n.\n"), 1) << Message(scene);
  EXPECT_EQ(scene.GetErrorCode(), 0);
  // The section does not go into the light list; it becomes the object named L.
  EXPECT_TRUE(scene.GetLights().IsEmpty());
  auto* lamp = dynamic_cast<GXPointLamp*>(scene.FindObject("L"));
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(Written(*lamp), kLampObjectBlock);
  EXPECT_EQ(lamp->Position(), (Point3D{1, 2, 3}));
  EXPECT_EQ(lamp->ColourAt({0, 0, 0}, {0, 0, 1}), (Point3D{1, 0.5, 0}));

  // The object form was read back (its status text came) with no file around.
  EXPECT_EQ(watch.statuses, (std::vector<std::string>{"lamp", "lamp L", "object L"}));
  // The three statuses show that the object form was read after the section header, and at none of
  // them did the watched file exist.
  EXPECT_FALSE(watch.sawLampFile);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A file already carrying the watched name holds a sphere "mine"; the load must not read it
// (FindObject("mine") stays null), and its bytes must come out unchanged.
TEST(PointLampSection, LeavesAFileOfTheOldLampFilesNameAlone) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  const std::string mine = "{ object name mine; model { sphere center ( 9 , 9 , 9 ); radius 9; } }\n.\n";
  zavo::test::WriteFile(dir / kLampFile, mine);
  CG_GraphicScene scene(Registry());
  ASSERT_EQ(Load(scene, std::string(kLampSection) + "\n.\n"), 1) << Message(scene);
  EXPECT_EQ(scene.FindObject("mine"), nullptr);
  EXPECT_NE(dynamic_cast<GXPointLamp*>(scene.FindObject("L")), nullptr);
  EXPECT_EQ(zavo::test::ReadFile(dir / kLampFile), mine);
}

// A lamp put into the light list writes itself as kLampSection, and so does the scene. Loading
// that text again yields an object, not a light.
TEST(PointLampSection, ALampOfTheListIsWrittenAsItsSectionAndComesBackAsAnObject) {
  CG_GraphicScene scene(Registry());
  auto lamp = MakeLamp("L", {1, 2, 3}, {1, 0.5, 0});
  EXPECT_EQ(Written(*lamp), kLampSection);
  EXPECT_EQ(WrittenAsObject(*lamp),
            "{ object\n\tname L;\n\tmodel { pointlamp\ncenter ( 1 , 2 , 3 );\n\tcolor (1,0.5,0);\n}\n}");
  // AddLight takes the lamp by move and returns 1 on success.
  ASSERT_EQ(scene.AddLight(std::move(lamp)), 1);
  const std::string text = Written(scene);
  // In the scene's text the section is followed by a newline.
  EXPECT_NE(text.find(std::string(kLampSection) + "\n"), std::string::npos);

  CG_GraphicScene again(Registry());
  ASSERT_EQ(Load(again, text), 1) << Message(again);
  EXPECT_TRUE(again.GetLights().IsEmpty());
  auto* object = dynamic_cast<GXPointLamp*>(again.FindObject("L"));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(Written(*object), kLampObjectBlock);
}

// Reads a lamp section's header and model with the scene's lamp reader.
std::unique_ptr<CG_LightSource> ReadLampSection(CG_GraphicScene& scene, const std::string& text) {
  // The scanner is moved past "{" and "lamp" and onto the next token before ReadLampHeader reads
  // the name.
  std::istringstream in(text);
  CGScanner s(in);
  s.Next();  // "{"
  s.Next();  // "lamp"
  s.Next();
  charString name;
  // On a header failure null is returned; the scene's error message, printed by the caller, tells
  // why.
  if (!scene.ReadLampHeader(s, name)) return nullptr;
  // The caller owns the returned lamp, so it is destroyed at the end of each loop turn.
  return scene.ReadLampModel(s, name.Text());
}

// The second pair mixes a negative, a tiny and a huge value with a colour above 1. All have at
// most six significant digits, so the written text gives back exactly the same doubles.
TEST(PointLampSection, WrittenAndReadBackKeepsPositionAndColour) {
  CG_GraphicScene scene(Registry());
  const std::vector<std::pair<Point3D, Point3D>> values = {
      {{1, 2, 3}, {1, 0.5, 0}},
      {{-0.125, 1e-07, 3.5e+12}, {0.25, 2, 123456}},
  };
  for (const auto& [pos, color] : values) {
    const auto lamp = MakeLamp("sun", pos, color);
    std::unique_ptr<CG_LightSource> read = ReadLampSection(scene, Written(*lamp));
    auto* back = dynamic_cast<GPointLamp*>(read.get());
    ASSERT_NE(back, nullptr) << Message(scene);
    EXPECT_EQ(back->name, "sun");
    EXPECT_EQ(static_cast<CG_LightSource*>(back)->GetModule(), Registry().lampModules.First());
    EXPECT_EQ(DescriptionOf(*back).pos, pos);
    EXPECT_EQ(DescriptionOf(*back).color, color);
    EXPECT_EQ(Written(*back), Written(*lamp));
  }
}

TEST(PointLampSection, BodiesAndErrors) {
  struct Case {
    const char* body;     // after "model { pointlamp", from line 3; the section's "}" follows on a line of its own
    int loads;            // 1: the scene loads, with a lamp object
    Point3D pos;          // when it loads
    Point3D color;
    int code;             // the error record after the load
    const char* message;
    int line;             // the error line, when the load fails
  };
  // The first two cases show that pos and color may come in either order. In the "pos ;" case the
  // load still returns 1 with pos (0,0,0), and code 5 remains recorded.
  const std::vector<Case> cases = {
      {"pos ( 1 , 2 , 3 );\ncolor (1,0.5,0);\n}", 1, {1, 2, 3}, {1, 0.5, 0}, 0, "", 0},
      {"color ( 0 , 1 , 0 );\npos (4,5,6);\n}", 1, {4, 5, 6}, {0, 1, 0}, 0, "", 0},
      // Both are needed; neither missing one has a message of its own.
      {"pos ( 1 , 2 , 3 );\n}", 0, {}, {}, 1, "Generic Error", 5},
      {"color ( 1 , 1 , 1 );\n}", 0, {}, {}, 1, "Generic Error", 5},
      {"}", 0, {}, {}, 1, "Generic Error", 4},
      {"pos ( 1 , 2 , 3 );\ncolour (1,1,1);\n}", 0, {}, {}, 5, "Unknown attribute", 4},
      {"pos ( 1 , 2 , 3 );\n7;\n}", 0, {}, {}, 1, "Generic Error", 4},
      {"pos ( 1 , 2 , 3 )\ncolor (1,1,1);\n}", 0, {}, {}, 2, "Caracter ';' not found", 4},
      // A point or colour that does not read is recorded and reading goes on...
      {"pos ( 1 , 2 , 3 );\ncolor ;\n}", 1, {1, 2, 3}, {1, 1, 1}, 5, "Wrong color definition", 0},
      {"pos ;\ncolor (1,1,1);\n}", 1, {0, 0, 0}, {1, 1, 1}, 5, "Wrong point definition", 0},
      {"pos ;\n}", 0, {}, {}, 5, "Wrong point definition", 5},
      {"pos ( 1 , 2 , 3 );\ncolor ;\n7", 0, {}, {}, 5, "Wrong color definition", 5},
      // ...and a failing ";" check then replaces the message.
      {"pos ( 1 , x , 3 );\ncolor (1,1,1);\n}", 0, {}, {}, 2, "Caracter ';' not found", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // A fresh temporary directory per case lets the emptiness check apply to every body, failing
    // ones included.
    TempDir dir;
    ScopedCwd cwd(dir.path());
    CG_GraphicScene scene(Registry());
    const std::string text = std::string("{ lamp name L;\nmodel { pointlamp\n") + c.body + "\n}\n.\n";
    EXPECT_EQ(Load(scene, text), c.loads);
    EXPECT_EQ(scene.GetErrorCode(), c.code);
    EXPECT_EQ(Message(scene), c.message);
    // The light list stays empty whether or not the load succeeds.
    EXPECT_TRUE(scene.GetLights().IsEmpty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    auto* lamp = dynamic_cast<GXPointLamp*>(scene.FindObject("L"));
    // The object exists exactly when Load returned 1; the error line is compared only for failed
    // loads.
    ASSERT_EQ(lamp != nullptr, c.loads == 1);
    if (lamp == nullptr) {
      EXPECT_EQ(scene.GetErrorLine(), c.line);
      continue;
    }
    EXPECT_EQ(lamp->Position(), c.pos);
    EXPECT_EQ(DescriptionOf(*lamp).color, c.color);
  }
}

TEST(PointLampObject, BodiesAndErrors) {
  struct Case {
    const char* body;     // after "model { pointlamp", from line 3
    int loads;
    Point3D center;
    double radius;
    int div;
    Point3D color;
    int code;
    const char* message;
    int line;
  };
  const std::vector<Case> cases = {
      {"center ( 1 , 2 , 3 ); }", 1, {1, 2, 3}, 1, 6, {1, 1, 1}, 0, "", 0},
      {"}", 1, {0, 0, 0}, 1, 6, {1, 1, 1}, 0, "", 0},
      {"color (0,0.5,1); div 7.9; radius 0.25;\ncenter (-1,0,2e1); }", 1, {-1, 0, 20}, 0.25, 7,
       {0, 0.5, 1}, 0, "", 0},
      {"div -3.5; }", 1, {0, 0, 0}, 1, -3, {1, 1, 1}, 0, "", 0},
      {"radius 2;\nradius x; }", 0, {}, 0, 0, {}, 5, "Number wanted", 4},
      {"div\n; }", 0, {}, 0, 0, {}, 5, "Number wanted", 4},
      {"div 1e10; }", 0, {}, 0, 0, {}, 5, "Number wanted", 3},
      {"radius 2;\nshine 1; }", 0, {}, 0, 0, {}, 5, "Unknown attribute", 4},
      {"Center ( 1 , 2 , 3 ); }", 0, {}, 0, 0, {}, 5, "Unknown attribute", 3},
      {"radius 2\ndiv 3; }", 0, {}, 0, 0, {}, 2, "Caracter ';' not found", 4},
      {"center ( 1 , 2 , 3 );\n( }", 0, {}, 0, 0, {}, 1, "Generic Error", 4},
      {"center ;\ncolor (1,0,0); }", 1, {0, 0, 0}, 1, 6, {1, 0, 0}, 5, "Wrong point definition", 0},
      {"center ( 1 , 2 , 3 );\ncolor ; }", 1, {1, 2, 3}, 1, 6, {1, 1, 1}, 5, "Wrong color definition", 0},
      {"color ;\n7 }", 0, {}, 0, 0, {}, 5, "Wrong color definition", 4},
      {"color (1,1);\n}", 0, {}, 0, 0, {}, 2, "Caracter ';' not found", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    CG_GraphicScene scene(Registry());
    const std::string text = std::string("{ object name P;\nmodel { pointlamp\n") + c.body + "\n}\n.\n";
    EXPECT_EQ(Load(scene, text), c.loads);
    EXPECT_EQ(scene.GetErrorCode(), c.code);
    EXPECT_EQ(Message(scene), c.message);
    auto* lamp = dynamic_cast<GXPointLamp*>(scene.FindObject("P"));
    ASSERT_EQ(lamp != nullptr, c.loads == 1);
    if (lamp == nullptr) {
      EXPECT_EQ(scene.GetErrorLine(), c.line);
      continue;
    }
    const CG_XPointLampDescription d = DescriptionOf(*lamp);
    EXPECT_EQ(d.center, c.center);
    EXPECT_EQ(d.radius, c.radius);
    EXPECT_EQ(d.div, c.div);
    EXPECT_EQ(d.color, c.color);
    // Each loaded lamp object carries the scene's interface as its progress pointer.
    EXPECT_EQ(d.progress, &scene.GetInterface());
    EXPECT_EQ(lamp->IsLightSource(), 1);
    EXPECT_STREQ(lamp->Keyword(), "pointlamp");
  }
}

// Goes through a material reference and through writing the whole first scene. 2e6 is written as
// 2e+06, and the material line sits between name and model.
TEST(PointLampObject, WrittenAndReadBackKeepsEverything) {
  const std::string text =
      "{ material name glow; model { phong Od (1,1,0); } }\n"
      "{ object\n\tname P;\n\tmaterial glow;\n\tmodel { pointlamp\n\t\tcenter ( -1.5 , 0 , 2e+06 );\n"
      "\t\tradius 0.125;\n\t\tdiv 9;\n\t\tcolor (0.2,0.4,3);\n\t}\n}\n.\n";
  CG_GraphicScene first(Registry());
  ASSERT_EQ(Load(first, text), 1) << Message(first);
  auto* lamp = dynamic_cast<GXPointLamp*>(first.FindObject("P"));
  ASSERT_NE(lamp, nullptr);
  const std::string block = Written(*lamp);
  EXPECT_EQ(block,
            "{ object\n\tname P;\n\tmaterial glow;\n\tmodel { pointlamp\n\t\tcenter ( -1.5 , 0 , 2e+06 );\n"
            "\t\tradius 0.125;\n\t\tdiv 9;\n\t\tcolor (0.2,0.4,3);\n\t}\n}\n");

  CG_GraphicScene second(Registry());
  ASSERT_EQ(Load(second, Written(first)), 1) << Message(second);
  auto* back = dynamic_cast<GXPointLamp*>(second.FindObject("P"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Written(*back), block);
  const CG_XPointLampDescription d = DescriptionOf(*back);
  EXPECT_EQ(d.center, (Point3D{-1.5, 0, 2e6}));
  EXPECT_EQ(d.radius, 0.125);
  EXPECT_EQ(d.div, 9);
  EXPECT_EQ(d.color, (Point3D{0.2, 0.4, 3}));
}

// The clone writes the original's text without IDname and toll. Its IDname is null.
TEST(PointLampObject, CloneAndDescriptionCarryEveryField) {
  CG_GraphicObjectCommData data;
  data.name = "P";
  data.IDname = "id";
  CG_XPointLampDescription d;
  d.center = {1, 2, 3};
  d.radius = 2;
  d.div = 4;
  d.color = {0.5, 0.25, 1};
  GXPointLamp lamp(data, d);
  std::unique_ptr<CG_GraphicObject> copy = lamp.Clone();
  auto* clone = dynamic_cast<GXPointLamp*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(Written(*clone), zavo::test::WithoutIDnameAndToll(Written(lamp)));
  EXPECT_EQ(clone->IDname.Text(), nullptr);

  d.center = {0, 0, -5};
  d.radius = 0.5;
  d.color = {0, 1, 0};
  // After SetDescription the box follows the new radius. The half-extent is sqrt(2)*0.5, about
  // 0.7071, so zmin is -5.7071. The clone keeps (1,2,3), so it shares no description with the
  // original.
  lamp.SetDescription(d);
  EXPECT_EQ(lamp.Position(), (Point3D{0, 0, -5}));
  EXPECT_EQ(lamp.ColourAt({}, {1, 0, 0}), (Point3D{0, 1, 0}));
  GEO_Box box;
  ASSERT_EQ(CG_GraphicObject::GetBox(&lamp, box), 1);
  EXPECT_NEAR(box.xmax, std::sqrt(2.0) * 0.5, 1e-12);
  EXPECT_NEAR(box.zmin, -5 - std::sqrt(2.0) * 0.5, 1e-12);
  // The clone kept the old values.
  EXPECT_EQ(clone->Position(), (Point3D{1, 2, 3}));
}

// A ray from the origin along -z meets the sphere centred at (0,0,-3) with radius 1 at t=2 and
// t=4. From y=2 the ray passes 2 units from the centre and misses.
TEST(PointLampObject, IsASphereForRaysAndMeshes) {
  CG_GraphicObjectCommData data;
  data.name = "P";
  CG_XPointLampDescription d;
  d.center = {0, 0, -3};
  d.radius = 1;
  d.div = 4;
  GXPointLamp lamp(data, d);
  std::unique_ptr<CG_GraphicObjectIntrInfo> record = lamp.NewIntrInfo();
  ASSERT_NE(dynamic_cast<CG_PointLampIntrInfo*>(record.get()), nullptr);
  EXPECT_EQ(lamp.IsRayTraceable(), 1);
  ASSERT_EQ(lamp.Intersect(Ray::FromDirection({0, 0, 0}, {0, 0, -1}), *record), 2);
  EXPECT_DOUBLE_EQ(record->Value(0), 2);
  EXPECT_DOUBLE_EQ(record->Value(1), 4);
  EXPECT_EQ(lamp.Intersect(Ray::FromDirection({0, 2, 0}, {0, 0, -1}), *record), 0);

  zavo::DeclassedParts parts;
  // Meshing gives one GBRep part marked owned; ReleaseDeclassedParts frees it.
  ASSERT_EQ(lamp.DeclassToIndexedMesh(parts, 0), 1);
  ASSERT_EQ(parts.Size(), 1);
  EXPECT_NE(dynamic_cast<GBRep*>(parts[0].object), nullptr);
  EXPECT_EQ(parts[0].owned, 1);
  zavo::ReleaseDeclassedParts(parts);
}

// The light of both forms: their colour at any distance and from any side.
TEST(PointLampLight, TheColourIgnoresDistanceAndDirection) {
  CG_GraphicScene scene(Registry());
  ASSERT_EQ(Load(scene,
                 "{ lamp name L; model { pointlamp pos ( 0 , 0 , 0 ); color (1,0.5,0); } }\n"
                 "{ object name P; model { pointlamp center (5,0,0); color (0.25,0.5,2); } }\n.\n"),
            1)
      << Message(scene);
  // Three lamps are checked: a section built directly, the loaded section L (now an object) and
  // the object P. Each must give the same colour at distance 1, at distance 1000, from the
  // opposite side and along a slanted direction.
  const auto section = MakeLamp("S", {0, 0, 0}, {1, 0.5, 0});
  std::vector<const CG_LightSourceBase*> lamps{section.get(), scene.FindObject("L"), scene.FindObject("P")};
  for (const CG_LightSourceBase* lamp : lamps) {
    ASSERT_NE(lamp, nullptr);
    const Point3D at = lamp->Position();
    const Point3D near = lamp->ColourAt(at + Point3D{0, 0, 1}, {0, 0, -1});
    EXPECT_EQ(lamp->ColourAt(at + Point3D{0, 0, 1000}, {0, 0, -1}), near);
    EXPECT_EQ(lamp->ColourAt(at + Point3D{-1000, 0, 0}, {1, 0, 0}), near);
    EXPECT_EQ(lamp->ColourAt(at + Point3D{0, 0, 1}, {0.6, 0, 0.8}), near);
  }
  EXPECT_EQ(scene.FindObject("P")->ColourAt({}, {0, 0, 1}), (Point3D{0.25, 0.5, 2}));
}

// Both forms are plain lamps: the shading reads their position and colour
// where Plain says, and those places follow a new description.
TEST(PointLampLight, BothFormsTellWhereTheyKeepPositionAndColour) {
  auto section = MakeLamp("S", {1, 2, 3}, {1, 0.5, 0});
  CG_GraphicObjectCommData data;
  data.name = "P";
  CG_XPointLampDescription objectForm;
  objectForm.center = {4, 5, 6};
  objectForm.color = {0.25, 0.5, 2};
  GXPointLamp object(data, objectForm);
  // Plain gives pointers into each lamp's storage. After SetDescription the same pointers show the
  // new values, so a PlainLamp taken once stays current.
  const PlainLamp fromSection = section->Plain();
  const PlainLamp fromObject = object.Plain();
  for (const PlainLamp& plain : {fromSection, fromObject}) {
    ASSERT_NE(plain.position, nullptr);
    ASSERT_NE(plain.colour, nullptr);
    EXPECT_EQ(*plain.position, plain.lamp->Position());
    EXPECT_EQ(*plain.colour, plain.lamp->ColourAt({}, {0, 0, 1}));
  }
  EXPECT_EQ(fromSection.lamp, static_cast<const CG_LightSourceBase*>(section.get()));
  EXPECT_EQ(fromObject.lamp, static_cast<const CG_LightSourceBase*>(&object));

  CG_PointLampDescription sectionForm;
  sectionForm.pos = {-1, -2, -3};
  sectionForm.color = {0, 1, 0};
  section->SetDescription(sectionForm);
  objectForm.center = {-4, -5, -6};
  objectForm.color = {0, 0, 1};
  object.SetDescription(objectForm);
  EXPECT_EQ(*fromSection.position, (Point3D{-1, -2, -3}));
  EXPECT_EQ(*fromSection.colour, (Point3D{0, 1, 0}));
  EXPECT_EQ(*fromObject.position, (Point3D{-4, -5, -6}));
  EXPECT_EQ(*fromObject.colour, (Point3D{0, 0, 1}));
}

TEST(PointLampLight, ShadesAPointAtDistanceOneAsAtDistanceAThousand) {
  // The lamp is on the z axis at the given distance, and the eye is at (0,0,10). A default Phong
  // material is shaded at the origin with normal +z. Equal results at 1 and 1000 mean the lamp has
  // no falloff.
  auto shade = [](double distance) {
    CG_GraphicScene scene(Registry());
    std::ostringstream text;
    text << "{ lamp name L; model { pointlamp pos ( 0 , 0 , " << distance
         << " ); color (1,0.5,0.25); } }\n.\n";
    EXPECT_EQ(Load(scene, text.str()), 1) << Message(scene);
    scene.SetEyePoint({0, 0, 10});
    EXPECT_EQ(scene.SetShadingMethod("noshadowphong"), 1);
    scene.PrepareTraceData();
    const CG_MaterialPhong material;
    return scene.GetShadingMethod()->Shade(scene, material, {0, 0, 0}, {0, 0, 1});
  };
  const Point3D near = shade(1);
  EXPECT_EQ(shade(1000), near);
  // Lit at all: more than the ambient term alone.
  CG_GraphicScene dark(Registry());
  dark.SetEyePoint({0, 0, 10});
  ASSERT_EQ(dark.SetShadingMethod("noshadowphong"), 1);
  dark.PrepareTraceData();
  const Point3D ambient = dark.GetShadingMethod()->Shade(dark, CG_MaterialPhong(), {0, 0, 0}, {0, 0, 1});
  EXPECT_GT(near.x, ambient.x);
}

TEST(PointLampLight, LampObjectsAreLightSourcesAndNeverTracedSurfaces) {
  CG_GraphicScene scene(Registry());
  ASSERT_EQ(Load(scene,
                 "{ lamp name L; model { pointlamp pos ( 0 , 0 , 9 ); color (1,1,1); } }\n"
                 "{ object name ball; model { sphere center ( 0 , 0 , 0 ); radius 1; } }\n"
                 "{ object name P; model { pointlamp center (5,0,0); } }\n.\n"),
            1)
      << Message(scene);
  // The returned status is not checked; the length check of the lamp sequence shows the light went
  // in.
  scene.AddLight(MakeLamp("listed", {0, 9, 0}, {1, 1, 1}));
  scene.PrepareTraceData();
  FragmentedSeq<CG_LightSourceBase*, long>& lamps = scene.GetLampSequence();
  // The listed light comes first, then the lamp objects in load order. The sphere alone makes up
  // the trace list.
  ASSERT_EQ(lamps.Size(), 3);
  EXPECT_EQ(lamps[0], scene.FindLight("listed"));
  EXPECT_EQ(lamps[1], static_cast<CG_LightSourceBase*>(scene.FindObject("L")));
  EXPECT_EQ(lamps[2], static_cast<CG_LightSourceBase*>(scene.FindObject("P")));
  std::vector<const CG_GraphicObject*> traced;
  for (const CG_GraphicObjectQZData& entry : scene.GetTraceList()) traced.push_back(entry.object);
  EXPECT_EQ(traced, (std::vector<const CG_GraphicObject*>{scene.FindObject("ball")}));
}

// The transf itself reports being a light source. Its position is the child's centre moved by t:
// (1,2,3)+(5,0,0)=(6,2,3). The lamp sequence holds the transf rather than P, and nothing is
// traced.
TEST(PointLampLight, UnderATransfTheLightMovesWithIt) {
  CG_GraphicScene scene(Registry());
  ASSERT_EQ(Load(scene,
                 "{ object name T; model { transf t ( 5 , 0 , 0 );\n"
                 "  { object name P; model { pointlamp center ( 1 , 2 , 3 ); color (0.5,1,0); } } } }\n.\n"),
            1)
      << Message(scene);
  const CG_GraphicObject* transf = scene.FindObject("T");
  ASSERT_NE(transf, nullptr);
  EXPECT_EQ(transf->IsLightSource(), 1);
  EXPECT_EQ(transf->Position(), (Point3D{6, 2, 3}));
  EXPECT_EQ(transf->ColourAt({100, 0, 0}, {-1, 0, 0}), (Point3D{0.5, 1, 0}));
  scene.PrepareTraceData();
  ASSERT_EQ(scene.GetLampSequence().Size(), 1);
  EXPECT_EQ(scene.GetLampSequence()[0], static_cast<const CG_LightSourceBase*>(transf));
  EXPECT_TRUE(scene.GetTraceList().IsEmpty());
}

TEST(PointLampLamp, NameAndDescription) {
  auto lamp = MakeLamp("a", {1, 1, 1}, {0, 0, 1});
  lamp->SetName("b");
  charString name;
  lamp->GetName(name);
  EXPECT_EQ(name, "b");
  CG_PointLampDescription d;
  d.pos = {7, 8, 9};
  d.color = {0.1, 0.2, 0.3};
  lamp->SetDescription(d);
  EXPECT_EQ(lamp->Position(), (Point3D{7, 8, 9}));
  EXPECT_EQ(lamp->ColourAt({}, {}), (Point3D{0.1, 0.2, 0.3}));
  EXPECT_STREQ(lamp->Keyword(), "pointlamp");
  // In the section's written form the pos line has no tab while the color line has one.
  EXPECT_EQ(Written(*lamp), "{ lamp\n\tname b;\n\tmodel { pointlamp\npos ( 7 , 8 , 9 );\n\tcolor (0.1,0.2,0.3);\n}\n}");
}

}  // namespace
