// The group module: the multi-object action of the first member's module
// run over all members, each with the matrix that places it.

#include "editor/modules/group_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "geometry/brep_model3.h"
#include "geometry/geo_scanner.h"
#include "models/core/group.h"
#include "scene_document_fixture.h"

namespace zavo::test {
namespace {

const char kRim[] =
    "{ object name rim; material standard; model { polyline open 0;"
    " p ( 0.2 , 0.1 , 0 ); p ( 3.1 , 0.1 , 0 ); p ( 3.1 , 2.9 , 0 ); p ( 0.2 , 2.9 , 0 ); } }\n";
const char kPatch[] =
    "{ object name patch; material standard; model { polyline open 0;"
    " p ( 4.3 , 0.1 , 0 ); p ( 5.6 , 0.1 , 0 ); p ( 5.6 , 1.7 , 0 ); p ( 4.3 , 1.7 , 0 ); } }\n";
const char kBall[] =
    "{ object name ball; material standard; model { sphere center ( 5.3 , 4.1 , 0.6 ); radius 0.7; div 6; } }\n";
const char kCrate[] =
    "{ object name crate; material standard; model { box xmin -4.2; xmax -2.9; ymin 0.3; ymax 1.7;"
    " zmin 0; zmax 1.3; } }\n";

// The texts one after the other.
std::string Join(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& part : parts) text.append(part);
  return text;
}

std::string Group(const std::string& members) {
  return Join({"{ object name team; model { group\n", members, "} }\n"});
}
// The group inside a transf that lifts it by 5 along z.
std::string Lifted(const std::string& members) {
  return Join({"{ object name lifted; model { transf t ( 0 , 0 , 5 );\n", Group(members), "} }\n"});
}
// The patch doubled in size by a transf of its own.
std::string DoubledPatch() { return Join({"{ object name doubled; model { transf s ( 2 , 2 , 2 );\n", kPatch, "} }\n"}); }

// A multi-object action that records what it is given, in place of the
// polyline module's.
class RecordingModule : public CG_ObjectEditorModule {
public:
  std::unique_ptr<CG_GraphicObject> Create(CG_GraphicEditor&) override { return nullptr; }
  CG_GraphicObject* Modify(CG_GraphicEditor&, CG_GraphicObject&, int) override { return nullptr; }
  std::unique_ptr<CG_MOAStatus> NewMOAStatus(CG_GraphicEditor&) override {
    return std::make_unique<CG_MOAStatus>();
  }
  CG_MOAStatus* MOAAdd(CG_GraphicEditor&, CG_SceneEditorItem* item, CG_GraphicObject* object, CG_MOAStatus* status,
                       const Transformation* transformation) override {
    std::string line = object != nullptr ? object->name.Text() : "(none)";
    if (item != nullptr) line += " with item";
    if (transformation != nullptr) {
      const Point3D o = TransformPoint(*transformation, Point3D(0.5, 0, 0));
      line += " at (" + std::to_string(o.x) + ", " + std::to_string(o.y) + ", " + std::to_string(o.z) + ")";
    }
    added.push_back(line);
    return refuse ? nullptr : status;
  }
  int MOAName(Seq<charString>& names) override {
    names.SetSize(1);
    names[0] = "Collect";
    return 1;
  }
  int MOARun(CG_MOAStatus&, int index) override {
    runs.push_back(index);
    return 7;
  }

  bool refuse = false;
  std::vector<std::string> added;
  std::vector<int> runs;
};

class GroupDocument : public SceneDocument {
public:
  explicit GroupDocument(const std::string& objects) : SceneDocument(objects) {}

  CG_ObjectEditorModule& Module() { return Object("group"); }
  // The group itself, seen through its transf when it has one.
  CG_GraphicObject& Team() {
    CG_GraphicObject* object = editor->scene.FindObject("team");
    if (object == nullptr) {
      CG_GraphicObject* wrapper = nullptr;
      editor->FindObject(editor->scene.FindObject("lifted"), object, wrapper);
    }
    return *object;
  }
  std::size_t MemberCount() {
    Seq<CG_GraphicObject*> children;
    Team().GetChildren(children);
    return children.Count();
  }
  // The recording module becomes the last, and so the found, "polyline" one.
  RecordingModule& Record() {
    auto* module = new RecordingModule;
    module->keyword = "polyline";
    editor->objectModules.Append(module);
    return *module;
  }
};

TEST(GroupModule, OffersTheActionOfTheFirstMembersModuleOnly) {
  struct Case {
    const char* test;
    std::string members;
    int answer;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"a sphere first, polylines after", Join({kBall, kRim, kPatch}), 0, {}},
      {"a polyline first, a box after", Join({kRim, kCrate}), 1, {"Sweep"}},
      {"a transf around a polyline first", Join({DoubledPatch(), kBall}), 1, {"Sweep"}},
      {"no members", "", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.test);
    GroupDocument doc(Group(c.members));
    ASSERT_EQ(doc.loaded, 1);
    const std::size_t members = doc.MemberCount();
    Seq<charString> names(3);
    EXPECT_EQ(doc.Module().SpecialNames(*doc.editor, names, doc.Team()), c.answer);
    std::vector<std::string> got;
    for (std::uint32_t i = 0; i < names.Count(); ++i) got.emplace_back(names[i].Text());
    EXPECT_EQ(got, c.names);
    EXPECT_EQ(doc.MemberCount(), members);
  }
}

TEST(GroupModule, EachMemberGoesWithItsOwnMatrixThenTheGroups) {
  GroupDocument doc(Lifted(Join({kRim, DoubledPatch(), kCrate})));
  ASSERT_EQ(doc.loaded, 1);
  RecordingModule& recording = doc.Record();
  CG_GraphicObject* team = &doc.Team();
  Transformation lift;
  TranslationTransformation(lift, 0, 0, 5);

  EXPECT_EQ(doc.Module().RunSpecial(*doc.editor, 2, team, &lift), 7);
  // The box's module has no such action: the box is passed over. The
  // doubled patch is scaled first and then lifted: (1, 0, 5), not (1, 0, 10).
  EXPECT_EQ(recording.added, (std::vector<std::string>{"rim at (0.500000, 0.000000, 5.000000)",
                                                       "patch at (1.000000, 0.000000, 5.000000)"}));
  EXPECT_EQ(recording.runs, std::vector<int>{2});
  EXPECT_EQ(team, &doc.Team());
  EXPECT_EQ(doc.MemberCount(), 3u);

  // Without a group matrix, only a member with a transf has one.
  recording.added.clear();
  EXPECT_EQ(doc.Module().RunSpecial(*doc.editor, 0, team, nullptr), 7);
  EXPECT_EQ(recording.added,
            (std::vector<std::string>{"rim", "patch at (1.000000, 0.000000, 0.000000)"}));
}

TEST(GroupModule, AMemberRefusedEndsTheCommandWithTheGroupWhole) {
  GroupDocument doc(Group(Join({kRim, kPatch})));
  RecordingModule& recording = doc.Record();
  recording.refuse = true;
  CG_GraphicObject* team = &doc.Team();
  EXPECT_EQ(doc.Module().RunSpecial(*doc.editor, 0, team, nullptr), 0);
  EXPECT_EQ(recording.added, std::vector<std::string>{"rim"});
  EXPECT_TRUE(recording.runs.empty());
  EXPECT_EQ(doc.MemberCount(), 2u);
  Seq<charString> names(1);
  EXPECT_EQ(doc.Module().SpecialNames(*doc.editor, names, *team), 0);
}

TEST(GroupModule, CreatesAndChangesNothing) {
  GroupDocument doc(Group(kRim));
  EXPECT_EQ(doc.Module().Create(*doc.editor), nullptr);
  EXPECT_EQ(doc.Module().Modify(*doc.editor, doc.Team(), 0), nullptr);
  EXPECT_TRUE(doc.fakes.dialog.calls.empty());
}

TEST(GroupModule, TheEditorsSpecialCommandRunsThePolylineSweep) {
  GroupDocument doc(Lifted(Join({kRim, kPatch})));
  ASSERT_EQ(doc.loaded, 1);
  doc.fakes.listShower.AnswerText("Sweep");
  doc.fakes.dialog.AnswerCancel();
  EXPECT_EQ(doc.editor->RunSpecialCommand("lifted"), 0);
  ASSERT_EQ(doc.fakes.listShower.shown.size(), 1u);
  EXPECT_EQ(doc.fakes.listShower.shown[0], std::vector<std::string>{"Sweep"});
  ASSERT_EQ(doc.fakes.dialog.calls.size(), 1u);
  EXPECT_EQ(doc.fakes.dialog.calls[0].title, "Sweep");
  EXPECT_EQ(doc.MemberCount(), 2u);
  EXPECT_TRUE(doc.Shown("lifted"));
}

// The x, y and z ranges of the vertices of a mesh text written by the sweep.
std::vector<double> MeshRanges(const std::string& text) {
  std::istringstream in(text);
  std::string word;
  in >> word >> word;
  long count = 0;
  in >> count;
  std::vector<double> ranges{1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
  for (long i = 0; i < count; ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      double v = 0;
      in >> v;
      ranges[2 * axis] = std::min(ranges[2 * axis], v);
      ranges[2 * axis + 1] = std::max(ranges[2 * axis + 1], v);
    }
  }
  return ranges;
}

// Two equal squares, one moved by 2.5 along x by a transf of its own, in a
// group lifted by 5: two prisms side by side at the group's height.
TEST(GroupModule, TheSweepPlacesEachMemberByItsOwnMatrixAndTheGroups) {
  const std::string square =
      " p ( 0.3 , 0.2 , 0 ); p ( 1.2 , 0.2 , 0 ); p ( 1.2 , 1.1 , 0 ); p ( 0.3 , 1.1 , 0 ); } }\n";
  GroupDocument doc(Lifted(Join({"{ object name near; material standard; model { polyline open 0;" + square,
                                 "{ object name moved; model { transf t ( 2.5 , 0 , 0 );\n"
                                 "{ object name far; material standard; model { polyline open 0;" +
                                     square + "} }\n"})));
  ASSERT_EQ(doc.loaded, 1);
  doc.fakes.listShower.AnswerText("Sweep");
  doc.fakes.dialog.Answer({{{"brep name", "pair"}}, {}, true});
  EXPECT_EQ(doc.editor->RunSpecialCommand("lifted"), 1);
  const std::vector<double> near = MeshRanges(ReadFile(doc.dir / "pair_0.brp"));
  const std::vector<double> far = MeshRanges(ReadFile(doc.dir / "pair_1.brp"));
  EXPECT_EQ(near, (std::vector<double>{0.3, 1.2, 0.2, 1.1, 5, 6}));
  EXPECT_EQ(far, (std::vector<double>{0.3 + 2.5, 1.2 + 2.5, 0.2, 1.1, 5, 6}));
}

// A closed quadratic NURBS curve around (2, 5.5): a ring of a 3-D text's
// round letter.
const char kRing[] =
    "{ object name ring; material standard; model { NURBScurve open 0; div 5; order 3; ncontrol 5;"
    " control { ( 1.5 , 5 , 0 ) , 1; ( 2.5 , 5 , 0 ) , 1; ( 2.5 , 6 , 0 ) , 1; ( 1.5 , 6 , 0 ) , 1;"
    " ( 1.5 , 5 , 0 ) , 1; } knots { 0; 0; 0; 1; 2; 3; 3; 3; } } }\n";
// A new polyline of two points.
const char kStub[] =
    "{ object name stub; material standard; model { polyline open 1; p ( 6.1 , 0.3 , 0 ); p ( 7.4 , 0.3 , 0 ); } }\n";

TEST(GroupModule, ACurveWithoutAnActionOfItsOwnGoesToThePolylinesAndTheRestIsNamed) {
  GroupDocument doc(Group(Join({kRing, kRim, kCrate, kBall})));
  ASSERT_EQ(doc.loaded, 1);
  // A NURBS curve first offers the polyline's action.
  Seq<charString> names(3);
  EXPECT_EQ(doc.Module().SpecialNames(*doc.editor, names, doc.Team()), 1);
  ASSERT_EQ(names.Count(), 1U);
  EXPECT_STREQ(names[0].Text(), "Sweep");

  RecordingModule& recording = doc.Record();
  CG_GraphicObject* team = &doc.Team();
  EXPECT_EQ(doc.Module().RunSpecial(*doc.editor, 0, team, nullptr), 7);
  EXPECT_EQ(recording.added, (std::vector<std::string>{"ring", "rim"}));
  EXPECT_EQ(doc.fakes.system.messages, std::vector<std::string>{"Collect left out what is not a curve: crate, ball"});
  EXPECT_EQ(doc.MemberCount(), 4u);
}

// The closed loops of a pbrep text and the volume they enclose.
struct SweptMesh {
  bool read = false;
  std::size_t capLoops = 0;  // the most loops of one face
  bool closed = true;        // each directed edge once, its reverse once
  double volume = 0;
};

SweptMesh ReadSweptMesh(const std::string& text) {
  std::istringstream in(text);
  GeoScanner scanner(in);
  scanner.Next();
  BRepModel3 mesh("m");
  SweptMesh result;
  result.read = mesh.Read(scanner) == 1;
  std::map<std::pair<int, int>, int> edges;
  for (std::uint32_t f = 0; f < mesh.faces.Count(); ++f) {
    std::size_t loops = 0;
    const Point3D origin = mesh.vertices[ContourFace3::VertexIndex(mesh.faces[f].contours.First()->vertices[0])];
    Point3D area{0, 0, 0};
    for (const auto& contour : mesh.faces[f].contours) {
      ++loops;
      const ContourEntries& loop = contour.vertices;
      for (std::uint32_t k = 0; k < loop.Count(); ++k) {
        const int a = ContourFace3::VertexIndex(loop[k]);
        const int b = ContourFace3::VertexIndex(loop[(k + 1) % loop.Count()]);
        ++edges[{a, b}];
        area = area + Cross(mesh.vertices[a], mesh.vertices[b]);
      }
    }
    result.capLoops = std::max(result.capLoops, loops);
    result.volume += Dot(origin, area) / 6.0;
  }
  for (const auto& [edge, count] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    if (count != 1 || back == edges.end() || back->second != 1) result.closed = false;
  }
  return result;
}

// "B8AO" as the 3-D text tool makes it with ConvertText 0 (DejaVu Sans, 40
// pixels; the scene saved, its curves put in a group): the round contours
// NURBS curves, the first of them first in the group, the A's two
// polylines. The sweep makes one prism a letter, each with its holes: two
// for the B and the 8, one for the A and the O, and encloses the letters'
// area, holes taken out, times the height 1.
TEST(GroupModule, TheSweepOfATextTakesEveryLetterWithItsHoles) {
  GroupDocument doc(ReadFile(DataPath("editor/text_b8ao.qz")));
  ASSERT_EQ(doc.loaded, 1);
  CG_GraphicObject* letters = doc.editor->scene.FindObject("letters");
  ASSERT_NE(letters, nullptr);
  // The letters' area: the outlines as the views draw them, signed by their
  // turn; the holes turn against the letters' outer contours, and the
  // largest contour is an outer one.
  std::vector<double> signedAreas;
  {
    Seq<CG_GraphicObject*> members;
    letters->GetChildren(members);
    ASSERT_EQ(members.Count(), 10u);
    for (std::uint32_t m = 0; m < members.Count(); ++m) {
      double twice = 0;
      const int n = members[m]->VertexCount();
      for (int i = 0; i < n; ++i) {
        Point3D a, b;
        members[m]->Vertex(i, a);
        members[m]->Vertex((i + 1) % n, b);
        twice += a.x * b.y - b.x * a.y;
      }
      signedAreas.push_back(twice / 2);
    }
  }
  const double largest = *std::max_element(signedAreas.begin(), signedAreas.end(),
                                            [](double a, double b) { return std::fabs(a) < std::fabs(b); });
  double outer = 0, holes = 0;
  for (const double a : signedAreas) (a * largest > 0 ? outer : holes) += std::fabs(a);
  ASSERT_GT(holes, 0.3 * outer);

  doc.fakes.listShower.AnswerText("Sweep");
  doc.fakes.dialog.Answer({{{"brep name", "word"}}, {}, true});
  ASSERT_EQ(doc.editor->RunSpecialCommand("letters"), 1);
  EXPECT_TRUE(doc.fakes.system.messages.empty()) << doc.fakes.system.messages.front();
  std::vector<std::size_t> loops;
  double volume = 0;
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const std::string name = "word_" + std::to_string(k);
    ASSERT_TRUE(doc.Shown(name.c_str()));
    const SweptMesh mesh = ReadSweptMesh(ReadFile(doc.dir / (name + ".brp")));
    ASSERT_TRUE(mesh.read);
    EXPECT_TRUE(mesh.closed);
    loops.push_back(mesh.capLoops);
    volume += std::fabs(mesh.volume);
  }
  EXPECT_FALSE(std::filesystem::exists(doc.dir / "word_4.brp"));
  std::sort(loops.begin(), loops.end());
  EXPECT_EQ(loops, (std::vector<std::size_t>{2, 2, 3, 3}));
  EXPECT_NEAR(volume, outer - holes, 1e-9 * outer);
}

// A polyline of two points bounds nothing: the sweep leaves it out and says
// so, and sweeps the rest.
TEST(GroupModule, TheSweepNamesAnOutlineOfFewerThanThreePoints) {
  GroupDocument doc(Group(Join({kRim, kStub, kRing})));
  ASSERT_EQ(doc.loaded, 1);
  doc.fakes.listShower.AnswerText("Sweep");
  doc.fakes.dialog.Answer({{{"brep name", "pair"}}, {}, true});
  EXPECT_EQ(doc.editor->RunSpecialCommand("team"), 1);
  EXPECT_EQ(doc.fakes.system.messages, std::vector<std::string>{"Sweep left out what has fewer than three points: stub"});
  EXPECT_TRUE(doc.Shown("pair_0"));
  EXPECT_TRUE(doc.Shown("pair_1"));
  EXPECT_FALSE(std::filesystem::exists(doc.dir / "pair_2.brp"));
}

}  // namespace
}  // namespace zavo::test
