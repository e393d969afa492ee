// Creating, deleting and duplicating one object: what the choosers show, what
// reaches the scene, the items, the layers and the views, and the paths that
// change nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../editor_test_objects.h"
#include "foundation/runtime_error_box.h"
#include "../object_command_fixture.h"

namespace zavo::test {
namespace {

// A box from 0 to 2, 1 to 3 and -1 to 1, whose centre is therefore (1, 2, 0), as checked below.
constexpr const char* kBoxLines = "xmin 0; xmax 2; ymin 1; ymax 3; zmin -1; zmax 1;\n";

class ObjectCommands : public ObjectCommandTest {
protected:
  long ItemCount() const { return Count(editor->items); }
  // Projects and draws the item so its pixels are in the Top view's buffer; a later erase can then
  // be seen as a buffer change.
  void Show(const char* name) {
    editor->ProjectItem(Item(name));
    editor->DrawItem(Item(name));
  }
  // The object's scene text, used to compare a copy with its original line for line.
  std::string Written(const char* name) const {
    std::ostringstream out;
    editor->scene.FindObject(name)->Write(out);
    return out.str();
  }
};

// A drag in NewCenter mode is in progress, so each request must return 0 before it shows a chooser
// or an edit box, and the scene and the modified flag must stay untouched.
TEST_F(ObjectCommands, WhileAMouseOperationRunsNoCommandStarts) {
  Read(kPartsScene);
  editor->drag.mode = zavo::MouseMode::NewCenter;
  const std::string text = SceneText();
  fakes.listShower.AnswerText("b1");
  // The listed requests include new object (16), delete (17), rotate (19), move (21) and duplicate
  // (38).
  for (int request : {16, 17, 19, 20, 21, 38}) {
    SCOPED_TRACE(request);
    EXPECT_EQ(driver.Request(request).result, 0);
  }
  EXPECT_TRUE(fakes.listShower.titles.empty());
  EXPECT_TRUE(fakes.multiEdit.calls.empty());
  EXPECT_EQ(SceneText(), text);
  EXPECT_EQ(editor->files.modified, 0);
}

TEST_F(ObjectCommands, NewObjectListsTheTypesAndAddsWhatTheFirstModuleOfTheTypeCreates) {
  // A second module of one keyword: the first one creates.
  auto* second = new FakeObjectModule("second box");
  second->keyword = "box";
  editor->objectModules.Append(second);
  Module("box").nextCreate = Built("k1", "box", kBoxLines);
  second->nextCreate = Built("k2", "box", kBoxLines);
  const std::vector<unsigned char> topBefore = top.Buffer();

  fakes.listShower.AnswerText("box");
  EXPECT_EQ(driver.Request(16).result, 1);

  // The chooser lists every object module's keyword except "group". Exactly one "group" entry is
  // erased before comparing.
  std::vector<std::string> types = Keywords(editor->objectModules);
  ASSERT_NE(std::find(types.begin(), types.end(), "group"), types.end());
  types.erase(std::find(types.begin(), types.end(), "group"));
  EXPECT_EQ(fakes.listShower.titles, std::vector<std::string>{"Select an object type"});
  EXPECT_EQ(fakes.listShower.shown.back(), types);
  EXPECT_EQ(Module("box").log.calls, std::vector<std::string>{"Create"});
  EXPECT_TRUE(second->log.calls.empty());

  CG_SceneEditorItem* item = Item("k1");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(editor->scene.FindObject("k2"), nullptr);
  // The item's centre is the middle of the box from kBoxLines, (1, 2, 0).
  EXPECT_NEAR(item->centre.x, 1, 1e-12);
  EXPECT_NEAR(item->centre.y, 2, 1e-12);
  EXPECT_NEAR(item->centre.z, 0, 1e-12);
  EXPECT_TRUE(editor->FindLayer("default")->Holds(item));
  EXPECT_GT(item->vertices[0].Count(), 0U);
  EXPECT_NE(top.Buffer(), topBefore) << "drawn in the Top view";
  // One creation sets the modified flag to exactly 1.
  EXPECT_EQ(editor->files.modified, 1);
}

TEST_F(ObjectCommands, NewObjectThatIsNotMadeOrWhoseNameIsTakenChangesNothing) {
  struct Case {
    const char* what;
    bool choose;
    const char* made;  // the name of what Create answers; null: nothing
    std::vector<std::string> calls;
  };
  // Three ways to stop: the chooser is cancelled before Create is called, Create returns nothing,
  // or Create returns an object whose name "camera" the scene already has.
  const Case cases[] = {
      {"chooser cancelled", false, "k1", {}},
      {"the module creates nothing", true, nullptr, {"Create"}},
      {"the name is taken", true, "camera", {"Create"}},
  };
  CG_GraphicObject* camera = editor->scene.FindObject("camera");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeObjectModule& sphere = Module("sphere");
    sphere.log.calls.clear();
    if (c.made != nullptr) {
      // An object of a taken name cannot come from the scene reader.
      auto box = std::make_unique<EditorTestObject>(c.made);
      box->faced = 1;
      sphere.nextCreate = std::move(box);
    }
    if (c.choose) {
      fakes.listShower.AnswerText("sphere");
    } else {
      fakes.listShower.AnswerCancel();
    }
    const std::string text = SceneText();
    const long items = ItemCount();
    // live counts EditorTestObject instances still alive; a refused object must be destroyed, so
    // it drops by one.
    const int live = EditorTestObject::live;
    EXPECT_EQ(driver.Request(16).result, 0);
    EXPECT_EQ(sphere.log.calls, c.calls);
    EXPECT_EQ(SceneText(), text);
    EXPECT_EQ(ItemCount(), items);
    EXPECT_EQ(editor->scene.FindObject("camera"), camera);
    EXPECT_EQ(editor->files.modified, 0);
    if (c.choose && c.made != nullptr) {
      EXPECT_EQ(EditorTestObject::live, live - 1) << "the refused object is destroyed";
    }
    // Clears a nextCreate left unused (as in the cancelled case), so it cannot leak into the next
    // case.
    sphere.nextCreate.reset();
  }
}

TEST_F(ObjectCommands, DeleteTakesTheSelectedObjectOutOfEverything) {
  Read(kPartsScene);
  Show("b1");
  // A second layer holds b1, so the test can check that deletion also removes layer membership.
  Layer* walls = editor->NewLayer("walls");
  walls->Add(Item("b1"));
  // Both b1 and b2 are selected. The delete takes b1 without asking, and afterwards the selection
  // must be empty and b2 still present.
  editor->selection.Append(new CG_EObjectSelection(Item("b1")));
  editor->selection.Append(new CG_EObjectSelection(Item("b2")));
  const std::vector<unsigned char> topBefore = top.Buffer();
  const long items = ItemCount();

  EXPECT_EQ(driver.Request(17).result, 1);
  EXPECT_TRUE(fakes.listShower.titles.empty()) << "the selection names the object";
  EXPECT_EQ(editor->scene.FindObject("b1"), nullptr);
  EXPECT_NE(Item("b2"), nullptr);
  EXPECT_EQ(ItemCount(), items - 1);
  for (const CG_SceneEditorItem& item : editor->items) EXPECT_STRNE(item.object->name.Text(), "b1");
  EXPECT_EQ(Count(walls->items), 0);
  EXPECT_EQ(Count(editor->selection), 0);
  EXPECT_NE(top.Buffer(), topBefore) << "erased from the Top view";
  EXPECT_EQ(editor->files.modified, 1);
}

TEST_F(ObjectCommands, DeletingTheCameraInUseLeavesNoCameraInUse) {
  RecordingWireFrameImage recordingPreview(120, 80);
  // The recording image replaces view 3, so the draw calls of the Preview can be inspected.
  editor->SetView(3, &recordingPreview, 1);
  ASSERT_NE(editor->scene.GetCurrentCamera(), nullptr);
  ASSERT_STREQ(editor->scene.GetParam().CameraInUse.Text(), "camera");

  fakes.listShower.AnswerText("camera");
  EXPECT_EQ(driver.Request(17).result, 1);
  EXPECT_EQ(fakes.listShower.titles, std::vector<std::string>{"Select an object"});
  EXPECT_EQ(editor->scene.FindObject("camera"), nullptr);
  EXPECT_EQ(editor->scene.GetCurrentCamera(), nullptr);
  EXPECT_EQ(editor->scene.GetParam().CameraInUse.Text(), nullptr);

  // Nothing follows the destroyed camera: the Preview is titled without one,
  // and a save names no camera in use that a new object could take over.
  editor->RedrawAll();
  // Calls from the full redraw are cleared, so only what request 24 draws is checked.
  recordingPreview.calls.clear();
  EXPECT_EQ(driver.Request(24).result, 1);
  EXPECT_NE(std::find_if(recordingPreview.calls.begin(), recordingPreview.calls.end(),
                         [](const std::string& call) { return call.rfind("DrawText Preview ", 0) == 0; }),
            recordingPreview.calls.end());
  // With no camera in use, the saved text must not carry a CameraInUse entry at all.
  EXPECT_EQ(SceneText().find("CameraInUse"), std::string::npos);
  // A new object named "camera" must not become the current camera, since no stale name remains
  // for it to match.
  Read("{ object name camera; model { box xmin 0; xmax 1; ymin 0; ymax 1; zmin 0; zmax 1; } }\n.\n");
  EXPECT_EQ(editor->scene.GetCurrentCamera(), nullptr);
}

TEST_F(ObjectCommands, DeleteThatFindsNoObjectChangesNothing) {
  Read(kPartsScene);
  const std::string text = SceneText();
  const long items = ItemCount();
  fakes.listShower.AnswerCancel();
  EXPECT_EQ(driver.Request(17).result, 0);
  // DeleteObjectNamed returns 1 for a name the scene lacks, yet the scene, the items and the
  // modified flag must stay as they were.
  EXPECT_EQ(editor->DeleteObjectNamed("nothing"), 1);
  EXPECT_EQ(SceneText(), text);
  EXPECT_EQ(ItemCount(), items);
  EXPECT_EQ(editor->files.modified, 0);
}

// "ball_" is taken, so the copy of ball is "ball__". The wrapper w shifts its inner box by
// t(1,2,3), so its centre x is 3.1 + 1 = 4.1, where ball's is (0.6 + 5.6) / 2 = 3.1.
TEST_F(ObjectCommands, DuplicateAddsACopyUnderTheFirstFreeNameWithDefaultSettings) {
  Read("{ object name ball; model { box xmin 0.6; xmax 5.6; ymin 0.6; ymax 2.6; zmin 0.1; zmax 1.1; } }\n"
       "{ object name ball_; model { box xmin 0; xmax 1; ymin 0; ymax 1; zmin 0; zmax 1; } }\n"
       "{ object name w; model { transf t ( 1 , 2 , 3 );\n"
       "  { object name inner; model { box xmin 0.6; xmax 5.6; ymin 0.6; ymax 2.6; zmin 0.1; zmax 1.1; } } } }\n"
       ".\n");
  struct Case {
    const char* original;
    const char* copy;
    double centreX;
  };
  const Case cases[] = {{"ball", "ball__", 3.1}, {"w", "w_", 4.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.original);
    // The original gets non-default settings, so the copy's 0/1/1 shows that settings are reset,
    // not copied.
    Item(c.original)->display = IntTriple{2, 0, 5};
    // Cleared per case, so the flag checked below counts only this duplication.
    editor->files.modified = 0;
    fakes.listShower.AnswerText(c.original);
    EXPECT_EQ(driver.Request(38).result, 1);
    CG_SceneEditorItem* item = Item(c.copy);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->object, editor->scene.FindObject(c.original));
    EXPECT_EQ(item->display.style, 0);
    EXPECT_EQ(item->display.centre, 1);
    EXPECT_EQ(item->display.fastview, 1);
    EXPECT_NEAR(item->centre.x, c.centreX, 1e-12);
    EXPECT_TRUE(editor->layerSet.activeLayer->Holds(item));
    EXPECT_GT(item->vertices[0].Count(), 0U);
    EXPECT_EQ(editor->files.modified, 1);
    // The copy is the original under another name.
    std::string expected = Written(c.original);
    const std::string originalName = std::string("name ") + c.original + ";";
    // Only the first "name X;" is replaced; for w that is the wrapper's name, and its child keeps
    // "inner".
    expected.replace(expected.find(originalName), originalName.size(), std::string("name ") + c.copy + ";");
    EXPECT_EQ(Written(c.copy), expected);
  }
}

// The copy lies over the selected object: the views show the selection on
// top, as a whole painting of them does, and the status bar names the copy.
TEST_F(ObjectCommands, DuplicateOfTheSelectedObjectKeepsItHighlightedAndNamesTheCopy) {
  Read("{ object name b1; model { box xmin -2.6; xmax 3.1; ymin -1.4; ymax 2.6; zmin -1.1; zmax 1.7; } }\n.\n");
  editor->options.UseUndo = 0;
  editor->selection.Append(new CG_EObjectSelection(Item("b1")));
  // Request 75 repaints all views, so the selection highlight is drawn before counting.
  driver.Request(75);
  const RasterPixel green{0, 255, 0};
  const auto greens = [&] {
    long n = 0;
    for (int y = 0; y < top.Height(); ++y) {
      for (int x = 0; x < top.Width(); ++x) n += top.Pixel(x, y) == green ? 1 : 0;
    }
    return n;
  };
  const long before = greens();
  // Pure green pixels in the Top view mark the highlighted selection; more than 20 ensures the
  // highlight is really there before the copy is made.
  ASSERT_GT(before, 20);
  EXPECT_EQ(driver.Request(38).result, 1);
  ASSERT_NE(Item("b1_"), nullptr);
  // The copy is drawn over b1, but the highlight count must not fall.
  EXPECT_EQ(greens(), before);
  EXPECT_EQ(fakes.system.statuses.back(), "Duplicated b1 as b1_");
  const std::vector<std::vector<std::uint8_t>> shown = {top.Buffer(), side.Buffer(), front.Buffer()};
  driver.Request(75);
  // What the views show after the duplication must match a full repaint exactly.
  EXPECT_TRUE(shown == (std::vector<std::vector<std::uint8_t>>{top.Buffer(), side.Buffer(), front.Buffer()}));
}

TEST_F(ObjectCommands, AnObjectWithoutACloneIsNotDuplicated) {
  auto odd = std::make_unique<EditorTestObject>("odd");
  odd->faced = 1;
  ASSERT_EQ(editor->scene.AddObject(std::move(odd)), 1);
  const std::string text = SceneText();
  // EditorTestObject provides no clone, so duplication fails with a message and adds no "odd_".
  EXPECT_EQ(editor->DuplicateObject("odd"), 0);
  EXPECT_EQ(LastMessage(), "Cannot duplicate that object");
  EXPECT_EQ(editor->scene.FindObject("odd_"), nullptr);
  EXPECT_EQ(SceneText(), text);
  EXPECT_EQ(editor->files.modified, 0);
}

TEST_F(ObjectCommands, DuplicatingANameTheSceneDoesNotHaveIsAnInternalError) {
  // A name the scene lacks ends the process with exit code 1 and a runtime-error message, rather
  // than returning a result.
  EXPECT_EXIT(editor->DuplicateObject("nothing"), testing::ExitedWithCode(1), "Runtime Error: non qui");
}

}  // namespace
}  // namespace zavo::test
