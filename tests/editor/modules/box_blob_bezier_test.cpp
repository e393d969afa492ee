// The box, blob and Bezier patch modules: creation in the current view or
// from the model list, and their dialogs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "editor/modules/bezier_module.h"
#include "editor/modules/module_test_support.h"
#include "model_file_fixture.h"
#include "models/core/box.h"
#include "models/curved/bezier.h"
#include "models/curved/blob.h"
#include "module_test_support.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

// Flattens the box description into xmin, xmax, ymin, ymax, zmin, zmax order, which is the order
// every bounds table in this file uses.
std::vector<double> BoundsOf(const GBox& box) {
  CG_BoxDescription d;
  box.GetDescription(d);
  return {d.xmin, d.xmax, d.ymin, d.ymax, d.zmin, d.zmax};
}

// ---- Box ----

TEST(BoxModule, CreatesACubeInTheCurrentView) {
  // Each case picks the active view and whether a creation click is pending. The expected bounds
  // follow BoundsOf order.
  struct Case {
    const char* what;
    int activeView;
    int click;  // a pending click at Top pixel (150, 30): (5, -1) in the fitted window
    std::vector<double> bounds;
  };
  // Without a click, every view (including none and the Preview) gives the same 5-unit cube about
  // the origin. With the click at (5, -1), x is 5 ± 2.5 = 2.5..7.5 and y is -1 ± 2.5 = -3.5..1.5,
  // while z stays -2.5..2.5.
  const Case cases[] = {
      {"Top view", 0, 0, {-2.5, 2.5, -2.5, 2.5, -2.5, 2.5}},
      {"no current view", -1, 0, {-2.5, 2.5, -2.5, 2.5, -2.5, 2.5}},
      {"Preview current", 3, 0, {-2.5, 2.5, -2.5, 2.5, -2.5, 2.5}},
      {"pending click", 0, 1, {2.5, 7.5, -3.5, 1.5, -2.5, 2.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelFileDocument doc;
    doc.editor->views.active = c.activeView;
    doc.editor->drag.creationClick = c.click;
    // The creation view and pixel are set in every case, so only creationClick decides whether
    // they are used.
    doc.editor->drag.creationView = 0;
    doc.editor->drag.creationX = 150;
    doc.editor->drag.creationY = 30;
    doc.Answer({{"name", "crate"}});
    std::unique_ptr<CG_GraphicObject> made = doc.Object("box").Create(*doc.editor);
    auto* box = dynamic_cast<GBox*>(made.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(doc.fakes.dialog.calls[0].title, "Creating box");
    // The creation dialog has a single field, the name, prefilled with the next generated name,
    // which the queued answer "crate" replaces.
    EXPECT_EQ(doc.fakes.dialog.calls[0].tree, std::vector<std::string>{"Edit_obj name = obj000001"});
    EXPECT_STREQ(box->name.Text(), "crate");
    EXPECT_EQ(MaterialOf(*box), doc.editor->scene.GetMaterials().Find("standard"));
    const std::vector<double> bounds = BoundsOf(*box);
    // The index is streamed so a failure shows which of the six bounds differs.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(bounds[i], c.bounds[i], 1e-12) << i;
  }
}

TEST(BoxModule, ModifyAppliesTheSixBoundsAsEntered) {
  ModuleDocument doc;
  CG_GraphicObjectCommData data;
  data.name = "crate";
  GBox box(data, CG_BoxDescription{-1.3, 1.3, -0.7, 0.7, 0, 2.1});
  // Cancel is answered first: Modify returns null and the box keeps its bounds, though the dialog
  // still showed all six.
  doc.fakes.dialog.AnswerCancel();
  EXPECT_EQ(doc.Object("box").Modify(*doc.editor, box, 0), nullptr);
  EXPECT_EQ(BoundsOf(box), (std::vector<double>{-1.3, 1.3, -0.7, 0.7, 0, 2.1}));
  EXPECT_EQ(doc.fakes.dialog.calls[0].title, "Modifing box");
  EXPECT_EQ(doc.fakes.dialog.calls[0].tree,
            (std::vector<std::string>{"Edit_obj Xmin = -1.3", "Edit_obj Xmax = 1.3", "Edit_obj Ymin = -0.7",
                                      "Edit_obj Ymax = 0.7", "Edit_obj Zmin = 0", "Edit_obj Zmax = 2.1"}));

  // "3.7" and "1.2" reverse the x order, "wide" is no number and "4.25 m" has trailing text. Ymax
  // and Zmin get no answer and keep the values shown.
  doc.Answer({{"Xmin", "3.7"}, {"Xmax", "1.2"}, {"Ymin", "wide"}, {"Zmax", "4.25 m"}});
  EXPECT_EQ(doc.Object("box").Modify(*doc.editor, box, 0), &box);
  const std::vector<double> bounds = BoundsOf(box);
  EXPECT_EQ(bounds[2], 0.0);   // no number
  EXPECT_EQ(bounds[3], 0.7);
  // "4.25 m" reads as 4.25, so only its leading number counts.
  EXPECT_EQ(bounds[5], 4.25);
  // The box keeps both x bounds, whichever order it stores them in.
  EXPECT_EQ(std::minmax(bounds[0], bounds[1]), std::minmax(3.7, 1.2));
  // Info gives the category first, then the module name.
  EXPECT_EQ(InfoOf(doc.Object("box")), (std::vector<std::string>{"primitive", "box"}));
}

// ---- Blob ----

TEST(BlobModule, CreatesTheChosenModelUnderTheFirstFreeName) {
  ModelFileDocument doc;
  // Put writes kTwoDrops as the model file "drop" under models/.
  doc.Put("models/drop.blb", kTwoDrops);
  // Two boxes take "drop" and "drop_2", so the blob made from model "drop" has to skip both names.
  for (const char* taken : {"drop", "drop_2"}) {
    doc.Answer({{"name", taken}});
    // An answer of 1 from AddObject means each box entered the scene.
    ASSERT_EQ(doc.editor->scene.AddObject(doc.Object("box").Create(*doc.editor)), 1);
  }
  // The list answer picks the model "drop".
  doc.fakes.listShower.AnswerText("drop");
  std::unique_ptr<CG_GraphicObject> made = doc.Object("blob").Create(*doc.editor);
  auto* blob = dynamic_cast<GBlob*>(made.get());
  ASSERT_NE(blob, nullptr);
  // The object gets the first free suffix, while its description keeps the model name "drop".
  EXPECT_STREQ(blob->name.Text(), "drop_3");
  CG_BlobDescription d;
  blob->GetDescription(d);
  EXPECT_STREQ(d.name.Text(), "drop");
  EXPECT_EQ(MaterialOf(*blob), doc.editor->scene.GetMaterials().Find("standard"));
  // Taken out of the scene again: the editor adds it.
  EXPECT_EQ(doc.editor->scene.FindObject("drop_3"), nullptr);
  EXPECT_TRUE(doc.fakes.system.messages.empty());
  // Modify on a blob returns null.
  EXPECT_EQ(doc.Object("blob").Modify(*doc.editor, *blob, 0), nullptr);
  EXPECT_EQ(InfoOf(doc.Object("blob")), (std::vector<std::string>{"composite", "blob"}));
}

TEST(BlobModule, AModelThatDoesNotLoadIsReported) {
  ModelFileDocument doc;
  // A directory named ghost.blb stands where the model file would be, so no model can be read from
  // it.
  fs::create_directories(doc.dir / "ghost.blb");
  doc.fakes.listShower.AnswerText("ghost");
  EXPECT_EQ(doc.Object("blob").Create(*doc.editor), nullptr);
  ASSERT_EQ(doc.fakes.system.messages.size(), 1u);
  // The message is matched as a substring, since it may carry more text around the quoted part.
  EXPECT_NE(doc.fakes.system.messages[0].find("file \"ghost.blb\" not found in model path"), std::string::npos)
      << doc.fakes.system.messages[0];
  // A failed load leaves nothing in the scene.
  EXPECT_EQ(doc.editor->scene.FindObject("ghost"), nullptr);
}

// ---- Bezier ----

TEST(BezierModule, CreatePatchLaysAFlatGridOverThreeQuartersOfHalfTheView) {
  ModelFileDocument doc;
  // Two dialogs are queued: the mode choice, then the patch dimension, whose empty answer accepts
  // what it shows.
  doc.Answer({{"mode", "Create patch"}});
  doc.Answer({});
  std::unique_ptr<CG_GraphicObject> made = doc.Object("bezier").Create(*doc.editor);
  auto* bezier = dynamic_cast<GBezier*>(made.get());
  ASSERT_NE(bezier, nullptr);
  ASSERT_EQ(doc.fakes.dialog.calls.size(), 2u);
  EXPECT_EQ(doc.fakes.dialog.calls[0].title, "Choose mode");
  EXPECT_EQ(doc.fakes.dialog.calls[0].tree,
            (std::vector<std::string>{"Edit_obj name = obj000001",
                                      "ListBox_obj mode = Load model [Load model|Create patch]"}));
  EXPECT_EQ(doc.fakes.dialog.calls[1].title, "Choose patch dimention");
  // The dimension dialog offers no fields.
  EXPECT_TRUE(doc.fakes.dialog.calls[1].tree.empty());
  EXPECT_STREQ(bezier->name.Text(), "obj000001");
  // Embedded is 1 for a created patch, against 0 for a loaded model in LoadModelMakesAFileObject.
  EXPECT_EQ(bezier->Embedded(), 1);
  EXPECT_EQ(doc.editor->scene.FindObject("obj000001"), nullptr);

  // The control points are gathered and sorted before comparison, so their stored order does not
  // matter.
  std::vector<std::tuple<double, double, double>> points;
  for (int i = 0; i < bezier->PointCount(); ++i) {
    Point3D p;
    bezier->GetPoint(i, p);
    points.emplace_back(p.x, p.y, p.z);
  }
  std::vector<std::tuple<double, double, double>> expected;
  // The expected grid is 4 by 4: x runs from -5 in steps of 2.5 and y from -2.5 in steps of 1.25,
  // all at z = -1.95, so the patch spans 7.5 by 3.75.
  for (double x : {-5.0, -2.5, 0.0, 2.5}) {
    for (double y : {-2.5, -1.25, 0.0, 1.25}) expected.emplace_back(x, y, -1.95);
  }
  // Tuples sort by x, then y, which matches the nesting of the expected loops.
  std::sort(points.begin(), points.end());
  EXPECT_EQ(points, expected);
}

TEST(BezierModule, ThePatchTextGoesRowByRow) {
  Point3D points[16];
  for (int k = 0; k < 4; ++k) {
    // Point k*4+l has x = 1.5k and y = 0.75l, so groups of four sharing x in the text show that
    // the first index is the outer one.
    for (int l = 0; l < 4; ++l) points[k * 4 + l] = Point3D{k * 1.5, l * 0.75, -0.3};
  }
  const std::string text = FlatPatchText("lid", points, true);
  // Numbers print in short form (0, 1.5, -0.3), and the text closes with a line holding only a
  // dot.
  EXPECT_EQ(text,
            "{ object\n\tname lid;\n\tmaterial standard;\n\tmodel { bezier\n\t\tmodel { bezier\n\t\t\t{ patch\n"
            "\t\t\t( 0 , 0 , -0.3 )\n\t\t\t( 0 , 0.75 , -0.3 )\n\t\t\t( 0 , 1.5 , -0.3 )\n\t\t\t( 0 , 2.25 , -0.3 )\n"
            "\t\t\t( 1.5 , 0 , -0.3 )\n\t\t\t( 1.5 , 0.75 , -0.3 )\n\t\t\t( 1.5 , 1.5 , -0.3 )\n"
            "\t\t\t( 1.5 , 2.25 , -0.3 )\n"
            "\t\t\t( 3 , 0 , -0.3 )\n\t\t\t( 3 , 0.75 , -0.3 )\n\t\t\t( 3 , 1.5 , -0.3 )\n\t\t\t( 3 , 2.25 , -0.3 )\n"
            "\t\t\t( 4.5 , 0 , -0.3 )\n\t\t\t( 4.5 , 0.75 , -0.3 )\n\t\t\t( 4.5 , 1.5 , -0.3 )\n"
            "\t\t\t( 4.5 , 2.25 , -0.3 )\n"
            "\t\t\t}\n\t\t}\n\t}\n}\n.\n");
}

TEST(BezierModule, CreatePatchChecksTheNameAndStopsOnCancel) {
  // secondOk chooses OK or Cancel for the dimension dialog.
  struct Case {
    const char* name;
    bool secondOk;
    const char* message;  // null: none
  };
  // "lid" is free, so the dimension dialog appears and its Cancel ends creation. "crate" is taken
  // by the box and "3d" starts with a digit, so both stop after the first dialog with one message,
  // even though an OK is queued.
  const Case cases[] = {
      {"lid", false, nullptr},
      {"crate", true, "Object 'crate' exist."},
      {"3d", true, "'3d' not a valid name\ncharacter '3' not valid."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelFileDocument doc;
    doc.Answer({{"name", "crate"}});
    ASSERT_EQ(doc.editor->scene.AddObject(doc.Object("box").Create(*doc.editor)), 1);
    // The dialog calls are cleared so the counts cover only the bezier's dialogs.
    doc.fakes.dialog.calls.clear();
    // The object count is taken after the box was added, and no case may change it.
    const std::size_t objects = CountOf(doc.editor->scene.GetObjects());
    doc.Answer({{"name", c.name}, {"mode", "Create patch"}});
    if (c.secondOk) {
      doc.Answer({});
    } else {
      doc.fakes.dialog.AnswerCancel();
    }
    EXPECT_EQ(doc.Object("bezier").Create(*doc.editor), nullptr);
    EXPECT_EQ(doc.fakes.dialog.calls.size(), c.message == nullptr ? 2u : 1u);
    EXPECT_EQ(doc.fakes.system.messages,
              c.message == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    EXPECT_EQ(CountOf(doc.editor->scene.GetObjects()), objects);
  }
}

TEST(BezierModule, LoadModelMakesAFileObject) {
  ModelFileDocument doc;
  // "dome" is a readable model with one patch, while "ghost" is a directory that cannot be read as
  // one.
  doc.Put("models/dome.bzr", kOnePatch);
  fs::create_directories(doc.dir / "ghost.bzr");
  doc.Answer({{"mode", "Load model"}});
  doc.fakes.listShower.AnswerText("dome");
  std::unique_ptr<CG_GraphicObject> made = doc.Object("bezier").Create(*doc.editor);
  auto* bezier = dynamic_cast<GBezier*>(made.get());
  ASSERT_NE(bezier, nullptr);
  EXPECT_STREQ(bezier->name.Text(), "dome");
  EXPECT_EQ(bezier->Embedded(), 0);
  EXPECT_STREQ(bezier->ModelName(), "dome");
  // The model path omits the extension.
  EXPECT_STREQ(bezier->ModelPath(), "models/dome");
  // A loaded model gets div 6, cache 1, hier kind "auto" and the 16 points of its single patch.
  EXPECT_EQ(bezier->Div(), 6);
  EXPECT_EQ(bezier->Cache(), 1);
  EXPECT_STREQ(bezier->HierKind(), "auto");
  EXPECT_EQ(bezier->PointCount(), 16);
  EXPECT_TRUE(doc.fakes.system.messages.empty());

  doc.Answer({{"mode", "Load model"}});
  doc.fakes.listShower.AnswerText("ghost");
  EXPECT_EQ(doc.Object("bezier").Create(*doc.editor), nullptr);
  // An unreadable model gives only a generic error message.
  EXPECT_EQ(doc.fakes.system.messages, std::vector<std::string>{"Internal Error in ZadBezier module"});
  // Cancelling the mode dialog also returns null.
  doc.fakes.dialog.AnswerCancel();
  EXPECT_EQ(doc.Object("bezier").Create(*doc.editor), nullptr);
}

TEST(BezierModule, ModifyEditsDivAndCache) {
  ModelFileDocument doc;
  doc.Answer({{"name", "lid"}, {"mode", "Create patch"}});
  doc.Answer({});
  std::unique_ptr<CG_GraphicObject> made = doc.Object("bezier").Create(*doc.editor);
  auto* bezier = dynamic_cast<GBezier*>(made.get());
  ASSERT_NE(bezier, nullptr);
  // After a cancelled multi-edit, Modify returns null and div keeps 5, the value a created patch
  // starts with.
  doc.fakes.multiEdit.AnswerCancel();
  EXPECT_EQ(doc.Object("bezier").Modify(*doc.editor, *bezier, 0), nullptr);
  EXPECT_EQ(bezier->Div(), 5);
  EXPECT_EQ(bezier->PointCount(), 16);
  ASSERT_EQ(doc.fakes.multiEdit.calls.size(), 1u);
  EXPECT_EQ(doc.fakes.multiEdit.calls[0].title, "Modifing bezier");
  EXPECT_EQ(doc.fakes.multiEdit.calls[0].labels, (std::vector<std::string>{"div", "cache"}));
  EXPECT_EQ(doc.fakes.multiEdit.calls[0].texts, (std::vector<std::string>{"5", "1"}));

  // "7.9" gives 7 and "0.6" gives 0, so the fields are truncated to integers. The points and
  // Embedded stay as they were.
  doc.fakes.multiEdit.AnswerTexts({"7.9", "0.6"});
  EXPECT_EQ(doc.Object("bezier").Modify(*doc.editor, *bezier, 0), bezier);
  EXPECT_EQ(bezier->Div(), 7);
  EXPECT_EQ(bezier->Cache(), 0);
  EXPECT_EQ(bezier->Embedded(), 1);
  EXPECT_EQ(bezier->PointCount(), 16);

  // With no multi-edit interface, Modify ends the process with this message, which EXPECT_DEATH
  // checks in a child process.
  doc.editor->interfaces.multiEdit = nullptr;
  EXPECT_DEATH(doc.Object("bezier").Modify(*doc.editor, *bezier, 0), "Runtime Error: No output");
}

TEST(BezierModule, InfoAndControlPoints) {
  ModuleDocument doc;
  EXPECT_EQ(InfoOf(doc.Object("bezier")), (std::vector<std::string>{"composite", "bezier"}));
  // The reference dynamic_cast would throw if the bezier module were not a generic
  // parametric-model module.
  auto& bezier = dynamic_cast<CG_GenericPModelEditorModule&>(doc.Object("bezier"));
  EXPECT_EQ(bezier.CanEditControls(), 1);
  EXPECT_EQ(bezier.ShowAllControls(), 1);
}

}  // namespace
}  // namespace zavo::test
