// The view requests of the document: fitting the active view to a chosen
// object (86), filling and refreshing views (23, 24, 36) and projecting
// every item again (75).

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor/requests/graphic_editor.h"
#include "editor/document/layers.h"
#include "editor_fakes.h"
#include "../editor_test_objects.h"

namespace zavo::test {
namespace {

// Builds an editor with fakes attached and two objects, b1 and s1, read from text and each given
// an item in the active layer. Views 0 and 2 get recording images, with modes 2 and 3.
class ViewRequests : public ::testing::Test {
protected:
  ViewRequests() : editor(CG_GraphicEditor::Create(0)), driver(*editor) {
    fakes.AttachTo(*editor);
    // The line holding "." ends the scene text; Get returns 1 on success.
    std::istringstream in(
        "{ object name b1; model { box xmin 0.6; xmax 5.6; ymin 0.6; ymax 2.6; zmin 0.1; zmax 1.1; } }\n"
        "{ object name s1; model { sphere center ( -3.5 , 1.25 , -2 ); radius 1.5; } }\n.\n");
    EXPECT_EQ(editor->scene.Get(in), 1) << editor->scene.GetErrorMessage();
    for (const char* n : {"b1", "s1"}) editor->layerSet.activeLayer->Add(editor->CreateItem(editor->scene.FindObject(n)));
    editor->SetView(0, &top, 2);
    editor->SetView(2, &side, 3);
    // The background turns into the fill colour "Fill 127 51 255": each channel is multiplied by
    // 255 and truncated, so 0.5 gives 127, 0.2 gives 51 and 1.0 gives 255.
    editor->options.Background[0] = 0.5;
    editor->options.Background[1] = 0.2;
    editor->options.Background[2] = 1.0;
  }
  std::vector<double> Box(int view) const { return {editor->views.box[view], editor->views.box[view] + 6}; }

  std::unique_ptr<CG_GraphicEditor> editor;
  EditorFakes fakes;
  // Members are built in declaration order, so editor exists before driver takes *editor. top and
  // side are complete before the constructor body passes them to SetView.
  EditorDriver driver;
  RecordingWireFrameImage top{120, 80};
  RecordingWireFrameImage side{120, 80};
};

const std::vector<double> kDefaultBox{-10, -10, -10, 10, 10, 10};
// b1's bounds from the scene text, as xmin, ymin, zmin, xmax, ymax, zmax.
const std::vector<double> kB1Box{0.6, 0.6, 0.1, 5.6, 2.6, 1.1};

TEST_F(ViewRequests, FitToObjectGivesTheActiveViewTheObjectsBox) {
  struct Case {
    const char* what;
    int activeView;
    bool select;
    const char* answer;  // null: cancel
    int result;
    int fitted;          // the view given b1's box, -1: none
  };
  // With no active view the fit goes to view 0, otherwise to the active view. Cancelling changes
  // no box. A selection skips the list question and fits the selected object.
  const Case cases[] = {
      {"no active view", -1, false, "b1", 1, 0},
      {"active view 2", 2, false, "b1", 1, 2},
      {"cancel", 2, false, nullptr, 0, -1},
      {"selection, no question", 2, true, nullptr, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All four boxes are reset before each case, because an earlier fit would otherwise leave a
    // changed box behind.
    for (int v = 0; v < 4; ++v) {
      for (int i = 0; i < 6; ++i) editor->views.box[v][i] = kDefaultBox[i];
    }
    top.calls.clear();
    side.calls.clear();
    fakes.listShower.titles.clear();
    editor->ClearSelection();
    if (c.select) editor->selection.Append(new CG_EObjectSelection(editor->FindItem(editor->scene.FindObject("b1"))));
    editor->views.active = c.activeView;
    if (c.answer != nullptr) fakes.listShower.AnswerText(c.answer);
    // Neither an answer nor a selection means the list fake is told to cancel.
    if (c.answer == nullptr && !c.select) fakes.listShower.AnswerCancel();
    EXPECT_EQ(driver.Request(86).result, c.result);
    for (int v = 0; v < 4; ++v) EXPECT_EQ(Box(v), v == c.fitted ? kB1Box : kDefaultBox) << v;
    EXPECT_EQ(fakes.listShower.titles.size(), c.select ? 0u : 1u);
    if (!c.select) {
      // The list offers the objects in scene order, with the default camera first.
      EXPECT_EQ(fakes.listShower.shown.back(), (std::vector<std::string>{"camera", "b1", "s1"}));
      EXPECT_EQ(fakes.listShower.titles.back(), "Select an object");
    }
    // The fitted view is repainted starting with the background fill. view 0 is the only other
    // view with an image and must stay untouched unless it is the one fitted.
    RecordingWireFrameImage* filled = c.fitted == 0 ? &top : c.fitted == 2 ? &side : nullptr;
    if (filled != nullptr) { EXPECT_EQ(filled->calls.front(), "Fill 127 51 255"); }
    if (filled != &top) { EXPECT_TRUE(top.calls.empty()); }
    EXPECT_TRUE(fakes.system.messages.empty());
  }
}

TEST_F(ViewRequests, AnUnlimitedObjectIsRefused) {
  auto object = std::make_unique<EditorTestObject>("endless");
  // The object counts as faced but has no bounding volume, so the fit is refused with a message
  // and no view changes.
  object->faced = 1;  // faced, but without a bounding volume
  CG_GraphicObject* endless = object.get();
  ASSERT_EQ(editor->scene.AddObject(std::move(object)), 1);
  ASSERT_NE(editor->CreateItem(endless), nullptr);
  fakes.listShower.AnswerText("endless");
  EXPECT_EQ(driver.Request(86).result, 0);
  EXPECT_EQ(fakes.system.messages, std::vector<std::string>{"FindObject fail!\nUnlimited object."});
  EXPECT_EQ(Box(0), kDefaultBox);
  EXPECT_TRUE(top.calls.empty());
}

// Request 36 takes a view index from the sender: any other value is ignored.
TEST_F(ViewRequests, RefreshOfOneViewChecksItsIndex) {
  // 9, -1 and 4 lie outside the four views. 1 is in range, but this fixture sets images only for
  // views 0 and 2, so no call reaches a recording image in any of these cases.
  for (int index : {9, -1, 4, 1}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(driver.Request(36, nullptr, index).result, 0);
    EXPECT_TRUE(top.calls.empty());
    EXPECT_TRUE(side.calls.empty());
  }
  EXPECT_EQ(driver.Request(36, nullptr, 2).result, 0);
  EXPECT_EQ(side.calls.front(), "Fill 127 51 255");
  EXPECT_TRUE(top.calls.empty());
}

}  // namespace
}  // namespace zavo::test
