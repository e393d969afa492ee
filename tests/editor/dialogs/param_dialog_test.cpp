// The "Param" dialog (request 22): the control tree over the render
// parameters with and without test mode, the write-back rules, Cancel, and a
// render mode the list does not offer.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/requests/graphic_editor.h"
#include "editor_fakes.h"

namespace zavo::test {
namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

// Each test builds its own Document, so no case sees another's parameters. The constructor sets
// dimx 320, dimy 240, motionblur 3, DFSmax 0.075, and UseDistribuiteTS and UseAA to 1. The
// expected tree rows and the cases that check a kept value depend on these numbers.
struct Document {
  // Members are initialised in declaration order, and editor is declared before driver, so the
  // editor exists before the driver binds to *editor.
  explicit Document(int test) : editor(CG_GraphicEditor::Create(test)), driver(*editor) {
    fakes.AttachTo(*editor);
    editor->options.UseUndo = 0;
    GParam& p = Param();
    p.dimx = 320;
    p.dimy = 240;
    p.motionblur = 3;
    p.DFSmax = 0.075;
    p.UseDistribuiteTS = 1;
    p.UseAA = 1;
  }
  // Returns a reference into the editor's scene, so values the dialog writes back are read here
  // directly; the Cancel test copies the value to compare it later.
  GParam& Param() { return editor->scene.GetParam(); }

  std::unique_ptr<CG_GraphicEditor> editor;
  EditorFakes fakes;
  EditorDriver driver;
};

TEST(ParamDialog, TreeFollowsTestMode) {
  struct Line {
    const char* text;
    bool testOnly;
  };
  // Rows in dialog order, each written as "<control> name = value [choices]", with two more spaces
  // of indent for each nested LogicalSet_obj. The render row is not in this table because its
  // choice list depends on the mode. Ten rows are marked test-only, so the expected tree has 49
  // rows in test mode and 39 outside it.
  const std::vector<Line> lines = {
      {"LogicalSet_obj Raytracing", false},
      {"  ListBox_obj shade = phong [noshadowphong|phong]", false},
      {"  Edit_obj mode = 0", false},
      {"  Check_obj buildhier = 1", false},
      {"  Edit_obj anti_alias = 0", false},
      {"  Edit_obj anti_al_toll = 0.05", false},
      {"  Color_obj backcolor = 0 0 0", false},
      {"  Color_obj AmbientColor = 1 1 1", false},
      {"  Edit_obj toll = 0.001", false},
      {"  Edit_obj infltoll = 0.05", false},
      {"  Edit_obj ambient_ni = 1", false},
      {"  LogicalSet_obj Optimiz", false},
      {"    ListBox_obj _brep_optimiz = auto [auto|hier|fasthier|median]", false},
      {"    Edit_obj _brep_grid_dim = 30", false},
      {"    Edit_obj _brep_hsort = 0", false},
      {"    ListBox_obj _general_optimiz = auto [auto|hier|fasthier|median]", false},
      {"    Edit_obj _general_grid_dim = 30", false},
      {"    Edit_obj _general_hsort = 1", false},
      {"    Edit_obj _general_costr = 1.1", false},
      {"    Edit_obj _csg_convert = 0", false},
      {"  LogicalSet_obj New", false},
      {"    Edit_obj jitterfreq = 1", false},
      {"    Edit_obj jitterrange = 0.1", false},
      {"    Edit_obj motionblur = 3", true},
      {"    Edit_obj motionblurq = 0.5", true},
      {"    Edit_obj mpeg = 0", true},
      {"    Check_obj UseDistribuiteTS = 1", false},
      {"    Edit_obj AngleFreq = 1000", false},
      {"    LogicalSet_obj Atmoferic attenuation", false},
      {"      Check_obj UseAA = 1", false},
      {"      Edit_obj AAsb = 0.2", false},
      {"      Edit_obj AAsf = 0.8", false},
      {"      Edit_obj AAzb = 0", false},
      {"      Edit_obj AAzf = 1000", false},
      {"    LogicalSet_obj Depth of Field", true},
      {"      Edit_obj UseDF = 0", true},
      {"      Edit_obj DFSmax = 0.075", true},
      {"      Edit_obj DFf1 = 0", true},
      {"      Edit_obj DFf2 = 10", true},
      {"      Edit_obj DFb1 = 100", true},
      {"      Edit_obj DFb2 = 1000", true},
      {"LogicalSet_obj Depth", false},
      {"  Edit_obj depthmax = 64", false},
      {"  Edit_obj depthmin = 48", false},
      {"  Edit_obj depthback = 64", false},
      {"Edit_obj dimx = 320", false},
      {"Edit_obj dimy = 240", false},
      {"Check_obj modifydef = 1", false},
  };
  // Both modes run in one test; SCOPED_TRACE tags each failure with the mode it came from.
  for (int test : {0, 1}) {
    SCOPED_TRACE(test);
    Document d(test);
    // Cancel makes request 22 return 0, but the fake still records the tree it was shown, which is
    // what this test checks.
    d.fakes.dialog.AnswerCancel();
    EXPECT_EQ(d.driver.Request(22).result, 0);
    ASSERT_EQ(d.fakes.dialog.calls.size(), 1u);
    EXPECT_EQ(d.fakes.dialog.calls[0].title, "Param");
    // The render list comes first and offers "tgl" only in test mode.
    std::vector<std::string> want = {
        test != 0 ? "ListBox_obj render = raytracing [raytracing|depth|vrml|dxf|t_analysis|preview|tgl]"
                  : "ListBox_obj render = raytracing [raytracing|depth|vrml|dxf|t_analysis|preview]"};
    for (const Line& line : lines) {
      // Outside test mode a test-only row such as "Edit_obj motionblur = 3" is skipped, so rows
      // marked false keep their relative order.
      if (!line.testOnly || test != 0) want.emplace_back(line.text);
    }
    EXPECT_EQ(d.fakes.dialog.calls[0].tree, want);
  }
}

// Each case answers OK with values keyed by the control's path: the enclosing set names and the
// control name joined by "/". The case's check then reads the scene's parameters.
TEST(ParamDialog, OkWritesEachControlBack) {
  struct Case {
    const char* what;
    int test;
    Values values;
    std::function<void(const GParam&)> check;
  };
  const std::vector<Case> cases = {
      {"integers are truncated toward zero", 0,
       {{"dimx", "640.7"}, {"Raytracing/anti_alias", "-1.5"}, {"Depth/depthmin", "  12abc"}},
       [](const GParam& p) {
         EXPECT_EQ(p.dimx, 640);
         // "-1.5" gives -1, not -2, so integers are truncated toward zero rather than floored.
         EXPECT_EQ(p.anti_alias, -1);
         // Leading blanks are skipped and the letters after the digits are ignored, so "  12abc"
         // gives 12.
         EXPECT_EQ(p.depthmin, 12);
       }},
      {"a text without digits gives 0", 0, {{"dimy", "wide"}, {"Raytracing/toll", "-"}},
       [](const GParam& p) {
         EXPECT_EQ(p.dimy, 0);
         // "-" alone has no digits and gives 0, unlike an empty field in the next case.
         EXPECT_EQ(p.toll, 0.0);
       }},
      {"an emptied field keeps its value", 0, {{"dimx", ""}, {"Raytracing/New/jitterrange", ""}},
       [](const GParam& p) {
         // An empty text leaves the 320 set by Document, where "wide" in the previous case wrote
         // 0.
         EXPECT_EQ(p.dimx, 320);
         EXPECT_DOUBLE_EQ(p.jitterrange, 0.1);
       }},
      {"reals by their longest numeric prefix", 0,
       {{"Raytracing/toll", "2.5e-4;"}, {"Raytracing/New/Atmoferic attenuation/AAzf", "750.25 m"}},
       [](const GParam& p) {
         // The exponent is part of the prefix and ";" ends it: "2.5e-4;" gives 0.00025.
         EXPECT_DOUBLE_EQ(p.toll, 0.00025);
         EXPECT_DOUBLE_EQ(p.AAzf, 750.25);
       }},
      {"cleared check boxes write 0", 0,
       {{"Raytracing/New/UseDistribuiteTS", "0"}, {"Raytracing/New/Atmoferic attenuation/UseAA", "0"},
        {"modifydef", "0"}},
       [](const GParam& p) {
         // All three were 1 before; "0" from a check box is written as 0.
         EXPECT_EQ(p.UseDistribuiteTS, 0);
         EXPECT_EQ(p.UseAA, 0);
         EXPECT_EQ(p.modifydef, 0);
       }},
      {"lists and colours", 0,
       {{"render", "depth"}, {"Raytracing/shade", "noshadowphong"}, {"Raytracing/Optimiz/_general_optimiz", "median"},
        {"Raytracing/backcolor", "0.1 0.2 0.35"}, {"Raytracing/AmbientColor", "0.4 0.4 0.5"}},
       [](const GParam& p) {
         EXPECT_STREQ(p.render.Text(), "depth");
         EXPECT_STREQ(p.shade.Text(), "noshadowphong");
         EXPECT_STREQ(p._general_optimiz.Text(), "median");
         // A colour text of three numbers becomes the x, y, z of a Point3D; the AmbientColor
         // control writes the field ambientcolor.
         EXPECT_TRUE(p.backcolor == (Point3D{0.1, 0.2, 0.35}));
         EXPECT_TRUE(p.ambientcolor == (Point3D{0.4, 0.4, 0.5}));
       }},
      {"an optimiz list without a selection keeps its value", 0, {{"Raytracing/Optimiz/_brep_optimiz", ""}},
       [](const GParam& p) { EXPECT_STREQ(p._brep_optimiz.Text(), "auto"); }},
      {"outside test mode the test rows keep the scene's values", 0, {},
       [](const GParam& p) {
         // With no values answered, the test-only rows are not in the tree, so motionblur and
         // DFSmax keep the values set by Document.
         EXPECT_EQ(p.motionblur, 3);
         EXPECT_DOUBLE_EQ(p.DFSmax, 0.075);
       }},
      {"in test mode the test rows are written back", 1,
       {{"render", "tgl"}, {"Raytracing/New/motionblur", "0"}, {"Raytracing/New/mpeg", "1"},
        {"Raytracing/New/Depth of Field/UseDF", "2"}, {"Raytracing/New/Depth of Field/DFf2", "12.5"}},
       [](const GParam& p) {
         // "tgl" is accepted here because the test-mode list offers it.
         EXPECT_STREQ(p.render.Text(), "tgl");
         EXPECT_EQ(p.motionblur, 0);
         EXPECT_EQ(p.mpeg, 1);
         EXPECT_EQ(p.UseDF, 2);
         EXPECT_DOUBLE_EQ(p.DFf2, 12.5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document d(c.test);
    // The third field true answers OK, so request 22 returns 1.
    d.fakes.dialog.Answer({c.values, {}, true});
    EXPECT_EQ(d.driver.Request(22).result, 1);
    c.check(d.Param());
    // The parameters are saved with the scene: the document has changed.
    EXPECT_EQ(d.driver.Request(76).result, 1);
  }
}

TEST(ParamDialog, CancelAfterEditsChangesNothing) {
  Document d(1);
  // A full copy, compared afterwards with GParam's operator==.
  const GParam before = d.Param();
  // The third field false is Cancel. The edits touch an integer, a list and a check box, and none
  // of them may reach the scene.
  d.fakes.dialog.Answer({{{"dimx", "640"}, {"render", "vrml"}, {"Raytracing/New/Atmoferic attenuation/UseAA", "0"}},
                         {},
                         false});
  EXPECT_EQ(d.driver.Request(22).result, 0);
  EXPECT_TRUE(d.Param() == before);
  // Cancel must not mark the document as changed.
  EXPECT_EQ(d.editor->files.modified, 0);
}

TEST(ParamDialog, ARenderModeTheListLacksStaysSelected) {
  Document d(0);
  // Outside test mode the render list does not offer "tgl".
  d.Param().render = "tgl";
  d.fakes.dialog.Answer({{}, {}, true});
  EXPECT_EQ(d.driver.Request(22).result, 1);
  // The row still shows the scene's current value, "tgl", even though it is not among the choices.
  EXPECT_EQ(d.fakes.dialog.calls[0].tree.front(),
            "ListBox_obj render = tgl [raytracing|depth|vrml|dxf|t_analysis|preview]");
  // OK with nothing answered leaves "tgl" in place rather than replacing it with a listed choice.
  EXPECT_STREQ(d.Param().render.Text(), "tgl");
}

}  // namespace
}  // namespace zavo::test
