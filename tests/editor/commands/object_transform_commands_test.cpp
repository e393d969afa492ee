// Rotating, translating and scaling an object by typed values: the chooser
// and the fields, how the values are read, the steps that reach the object's
// transf, and the objects whose module keeps them out.

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "editor/modules/module_test_support.h"
#include "../object_command_fixture.h"

namespace zavo::test {
namespace {

// A box whose item centre is (3.1, 1.6, 0.6).
std::string BoxText(const std::string& name) {
  // Each centre coordinate is the midpoint of the box's min and max, for example x = (0.6 + 5.6) /
  // 2 = 3.1 and z = (0.1 + 1.1) / 2 = 0.6; the trailing "." line ends the text given to Read.
  return "{ object name " + name +
         "; model { box xmin 0.6; xmax 5.6; ymin 0.6; ymax 2.6; zmin 0.1; zmax 1.1; } }\n.\n";
}
// The same box already under a transf of three steps.
std::string WrappedBoxText(const std::string& name) {
  // The outer object keeps the given name and the box inside is named "inner_" plus that name. Its
  // three steps (translate to the origin, rotate 0.5 about z, translate back) are the first three
  // expected steps of the "move_wrapped" case.
  return "{ object name " + name +
         "; model { transf t ( -1 , -2 , -3 ); r ( 0 , 0 , 0.5 ); t ( 1 , 2 , 3 );\n"
         "  { object name inner_" + name +
         "; model { box xmin 0.6; xmax 5.6; ymin 0.6; ymax 2.6; zmin 0.1; zmax 1.1; } } } }\n.\n";
}

// Typed values are degrees and the expected steps hold radians: 90 gives pi/2, -45 gives -pi/4 and
// 180 gives pi.
constexpr double kPi = std::numbers::pi;

class ObjectTransformCommands : public ObjectCommandTest {};

// Each case reads a fresh object, runs its requests in order and then compares the object's transf
// with the expected steps, written as {kind, x, y, z}. In these cases, kind 0 comes from Translate
// (21), 1 from Rotate (19) and 2 from Scale (20).
TEST_F(ObjectTransformCommands, TypedValuesBecomeStepsOfTheObjectsTransf) {
  const double cx = 3.1, cy = 1.6, cz = 0.6;
  struct Run {
    int request;
    std::vector<std::string> fields;
  };
  struct Case {
    const char* name;
    bool wrapped;
    // With 1, a rotation or scale is placed between a translation by minus the centre and one back
    // by the centre; with 0 it is applied alone. A translation is appended alone either way.
    int centreFlag;
    std::vector<Run> runs;
    std::vector<Step> steps;
  };
  // "rot_twice" shows a second rotation joining the same centre pair rather than adding a new
  // pair. "scale_zero_empty" shows that both "0" and an empty field give a scale of 1.
  // "move_wrapped" appends after the wrapper's three existing steps rather than nesting a new
  // transf.
  const Case cases[] = {
      {"rot_centre", false, 1, {{19, {"90", "", ""}}}, {{0, -cx, -cy, -cz}, {1, kPi / 2, 0, 0}, {0, cx, cy, cz}}},
      {"rot_origin", false, 0, {{19, {"90", "", ""}}}, {{1, kPi / 2, 0, 0}}},
      {"rot_twice", false, 1, {{19, {"90", "", ""}}, {19, {"", "", "-45"}}},
       {{0, -cx, -cy, -cz}, {1, kPi / 2, 0, 0}, {1, 0, 0, -kPi / 4}, {0, cx, cy, cz}}},
      {"scale_zero_empty", false, 1, {{20, {"0", "2", ""}}}, {{0, -cx, -cy, -cz}, {2, 1, 2, 1}, {0, cx, cy, cz}}},
      {"scale_origin", false, 0, {{20, {"", "0.5", "3e0"}}}, {{2, 1, 0.5, 3}}},
      {"move", false, 0, {{21, {"1", "", "-2.5"}}}, {{0, 1, 0, -2.5}}},
      {"move_wrapped", true, 1, {{21, {"1", "", "-2.5"}}},
       {{0, -1, -2, -3}, {1, 0, 0, 0.5}, {0, 1, 2, 3}, {0, 1, 0, -2.5}}},
      // A field is read up to the end of its number.
      {"rot_suffix", false, 0, {{19, {"", "180 deg", "x"}}}, {{1, 0, kPi, 0}}},
  };
  // Both title tables are indexed by request - 19, so 19, 20 and 21 map to rotate, scale and
  // translate.
  const char* const titles[] = {"Rotate", "Scale", "Translate"};
  const char* const chooserTitles[] = {"Select object to rotate", "Select object to scale",
                                       "Select object to translate"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Read((c.wrapped ? WrappedBoxText(c.name) : BoxText(c.name)).c_str());
    Item(c.name)->display.centre = c.centreFlag;
    editor->InsertItem(Item(c.name));
    for (const Run& run : c.runs) {
      // Reset before every run so that each run has to mark the document itself.
      editor->files.modified = 0;
      fakes.listShower.AnswerText(c.name);
      fakes.multiEdit.AnswerTexts(run.fields);
      EXPECT_EQ(driver.Request(run.request).result, 1);
      EXPECT_EQ(fakes.listShower.titles.back(), chooserTitles[run.request - 19]);
      const FakeMultiEdit::Call& call = fakes.multiEdit.calls.back();
      EXPECT_EQ(call.title, titles[run.request - 19]);
      EXPECT_EQ(call.labels, (std::vector<std::string>{"x", "y", "z"}));
      EXPECT_EQ(call.texts, (std::vector<std::string>{"", "", ""}));
      EXPECT_EQ(editor->files.modified, 1);
    }
    // After any command the name resolves to a transf: a plain box gets wrapped, and a wrapped box
    // keeps its wrapper.
    auto* wrapper = dynamic_cast<GTransf*>(editor->scene.FindObject(c.name));
    ASSERT_NE(wrapper, nullptr);
    CG_GraphicObject* child = nullptr;
    const std::vector<Step> steps = StepsOf(*wrapper, child);
    EXPECT_EQ(dynamic_cast<GTransf*>(child), nullptr) << "never a transf in a transf";
    ASSERT_EQ(steps.size(), c.steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(steps[i][k], c.steps[i][k], 1e-12) << "step " << i << " value " << k;
    }
    // The wrapper is shown in place of the object, in the same layer, with
    // the same settings.
    CG_SceneEditorItem* item = editor->FindItem(wrapper);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->display.centre, c.centreFlag);
    EXPECT_TRUE(editor->layerSet.activeLayer->Holds(item));
    EXPECT_GT(item->vertices[0].Count(), 0U) << "projected into the Top view";
  }
}

// Only the active layer's items are offered, and the selected b2 does not skip the chooser. Adding
// b2 to "walls" leaves it listed in "default" as well.
TEST_F(ObjectTransformCommands, TheChooserListsTheShownItemsAndIgnoresTheSelection) {
  Read(kPartsScene);
  editor->selection.Append(new CG_EObjectSelection(Item("b2")));
  Layer* walls = editor->NewLayer("walls");
  walls->Add(Item("b2"));
  struct Case {
    const char* layer;
    std::vector<std::string> shown;
  };
  const Case cases[] = {{"default", {"camera", "b1", "b2"}}, {"walls", {"b2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    editor->layerSet.activeLayer = editor->FindLayer(c.layer);
    for (int request : {19, 20, 21}) {
      fakes.listShower.AnswerCancel();
      EXPECT_EQ(driver.Request(request).result, 0);
      EXPECT_EQ(fakes.listShower.shown.back(), c.shown);
    }
  }
  EXPECT_TRUE(fakes.multiEdit.calls.empty()) << "no fields after a cancelled choice";
}

// Four ways to stop the command: the camera's module and the area lamp's module refuse, the fields
// are cancelled, or the chosen name matches no object. Since modified is never reset, every
// request in the loop must leave it at 0.
TEST_F(ObjectTransformCommands, RefusedAndCancelledCommandsChangeNothing) {
  Read(kPartsScene);
  Read("{ object name panel; model { arealamp p (-1,-1,10); p (1,-1,10); p (1,1,10); p (-1,1,10); } }\n.\n");
  ASSERT_NE(Item("panel"), nullptr);
  CG_GraphicObject* camera = editor->scene.GetCurrentCamera();
  ASSERT_NE(camera, nullptr);
  struct Case {
    const char* what;
    const char* object;
    bool fieldsOk;
  };
  const Case cases[] = {
      {"the camera's module refuses", "camera", true},
      {"the area lamp's module refuses", "panel", true},
      {"fields cancelled", "b1", false},
      {"a name no object has", "nothing", true},
  };
  for (const Case& c : cases) {
    for (int request : {19, 20, 21}) {
      SCOPED_TRACE(testing::Message() << c.what << " " << request);
      // Both the object pointer and the full scene text are captured, so a wrapper added around
      // the object would show as a change.
      CG_GraphicObject* before = editor->scene.FindObject(c.object);
      const std::string text = SceneText();
      fakes.listShower.AnswerText(c.object);
      if (c.fieldsOk) {
        fakes.multiEdit.AnswerTexts({"10", "20", "30"});
      } else {
        fakes.multiEdit.AnswerCancel();
      }
      EXPECT_EQ(driver.Request(request).result, 0);
      EXPECT_EQ(editor->scene.FindObject(c.object), before);
      EXPECT_EQ(SceneText(), text);
      EXPECT_EQ(editor->files.modified, 0);
    }
  }
  // After all twelve refused requests the camera is still current and still has an editor item.
  EXPECT_EQ(editor->scene.GetCurrentCamera(), camera);
  EXPECT_NE(editor->FindItem(camera), nullptr);
}

}  // namespace
}  // namespace zavo::test
