// A move, turn or scaling started from the object menu and then abandoned
// (Escape, or a click that completes nothing) leaves the scene as it was and
// every view as a fresh painting of that scene shows it, whatever the object
// and the show mode; a fresh painting after the drag shows no trace of it.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "editor/requests/graphic_editor.h"
#include "editor/views/raster_image.h"
#include "editor_fakes.h"

namespace zavo::test {
namespace {

// A floor box under each object, so that what the drag erased over it shows.
constexpr const char* kFloor =
    "{ object name floor; model { box xmin -6.3; xmax 7.1; ymin -1.7; ymax -1.5; zmin -4.1; zmax 3.3; } }\n";

struct Shape {
  const char* name;
  const char* scene;  // the object, after the floor
};

const Shape kShapes[] = {
    {"ball", "{ object name ball; model { sphere center ( 0.5 , -0.65 , 0.35 ); radius 1.85; } }\n"},
    // drop.blb lies beside the scene (written by the test).
    {"drop", "{ object name drop; model { blob name drop; } }\n"},
    {"pyramid",
     "{ object name pyramid; model { brep model { pbrep\n"
     "vertices 5  -1.3 -1.5 -1.8  2.3 -1.5 -1.8  2.3 -1.5 -3.4  -1.3 -1.5 -3.4  0.5 2.1 -2.6\n"
     "faces 5\n"
     "{ 1 { 4 0 3 2 1 } } { 1 { 3 0 1 4 } } { 1 { 3 1 2 4 } } { 1 { 3 2 3 4 } } { 1 { 3 3 0 4 } }\n"
     "} } }\n"},
    {"crate", "{ object name crate; model { box xmin -2.3; xmax 1.4; ymin -1.7; ymax 1.2; zmin 0.2; zmax 1.3; } }\n"},
};

constexpr const char* kBlob =
    "[blob1.0]\nthreshold = 0.5\n"
    "sphere = 0.1 -0.9 0.5 1.9 1\nsphere = 1.9 -0.8 0.6 1.8 1\nsphere = 0.5 0.8 0.5 1.7 1\n";

// How the pending operation ends without completing.
enum class Ending { kEscape, kClickInAnotherView };

// A document with four raster views over the shape's scene.
struct Document {
  explicit Document(const Shape& shape) : editor(CG_GraphicEditor::Create(0)), driver(*editor) {
    fakes.AttachTo(*editor);
    const int modes[4] = {2, 3, 4, 1};
    for (int v = 0; v < 4; ++v) {
      views[v] = std::make_unique<RasterWireFrameImage>(181, 141);
      editor->SetView(v, views[v].get(), modes[v]);
    }
    editor->options.UseUndo = 0;
    editor->options.Background[0] = 0.2;
    editor->options.Background[1] = 0.4;
    editor->options.Background[2] = 0.6;
    EXPECT_EQ(ReadWithItems(*editor, std::string(kFloor) + shape.scene + ".\n"), 1)
        << editor->scene.GetErrorMessage();
    driver.Request(75);
  }
  std::vector<std::vector<std::uint8_t>> Screens() const {
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& view : views) out.push_back(view->Buffer());
    return out;
  }
  // The object menu of a right click at the middle of the Top view, with
  // the operation chosen in show mode `showMode`; 1 when its mode waits.
  int StartDrag(const Shape& shape, const char* operation, int showMode) {
    editor->options.ShowMode = showMode;
    editor->drag.view = 0;
    editor->drag.startX = editor->drag.lastX = 90;
    editor->drag.startY = editor->drag.lastY = 70;
    fakes.flyMenu.AnswerPath({operation});
    return editor->ObjectFlyMenu(shape.name);
  }
  std::string SceneText() const {
    std::ostringstream out;
    editor->scene.Write(out);
    return out.str();
  }

  std::unique_ptr<CG_GraphicEditor> editor;
  EditorFakes fakes;
  EditorDriver driver;
  std::unique_ptr<RasterWireFrameImage> views[4];
};

class CancelledDrag : public ::testing::Test {
protected:
  CancelledDrag() : cwd(dir.path()) { std::ofstream(dir / "drop.blb") << kBlob; }

  TempDir dir;
  ScopedCwd cwd;
  ScopedFakeModuleFactory factory;
};

TEST_F(CancelledDrag, LeavesTheSceneAndEveryViewAsAFreshPaintingShowsThem) {
  const char* const operations[] = {"translate", "rotate", "scale"};
  for (const Shape& shape : kShapes) {
    const Document fresh(shape);
    const auto expected = fresh.Screens();
    const std::string text = fresh.SceneText();
    for (int op = 0; op < 3; ++op) {
      for (int showMode : {0, 1, 2}) {
        for (Ending ending : {Ending::kEscape, Ending::kClickInAnotherView}) {
          // A move completes in any plane view.
          if (ending == Ending::kClickInAnotherView && op == 0) continue;
          SCOPED_TRACE(std::string(shape.name) + " " + operations[op] + " show mode " + std::to_string(showMode) +
                       (ending == Ending::kEscape ? " escape" : " click in the Side view"));
          Document d(shape);
          ASSERT_EQ(d.StartDrag(shape, operations[op], showMode), 1);
          ASSERT_EQ(d.editor->drag.mode, zavo::MouseMode(3 + op));
          d.driver.Move(0, 113, 51);
          d.driver.Move(0, 71, 95);
          d.driver.Move(0, 101, 58);
          // The drag shows on screen (a scaling of show mode 0 draws nothing).
          if (showMode != 0 || op != 2) {
            EXPECT_FALSE(d.Screens() == expected) << "nothing shown while dragging";
          }
          if (ending == Ending::kEscape) {
            EXPECT_EQ(d.editor->CancelMouseMode(), 1);
          } else {
            d.driver.LeftClick(1, 60, 40);
          }
          EXPECT_EQ(d.editor->drag.mode, zavo::MouseMode::Select);
          EXPECT_EQ(d.SceneText(), text);
          EXPECT_TRUE(d.Screens() == expected) << "the views after the drag";
          // F5 and F9 paint what the scene holds.
          d.driver.Request(23);
          d.driver.Request(75);
          EXPECT_TRUE(d.Screens() == expected) << "the views painted anew";
        }
      }
    }
  }
}

// The completing click after a drag of show modes 1 and 2 gives what the
// same step given at once gives: the preview changed nothing underneath.
TEST_F(CancelledDrag, ACompletedDragEqualsTheStepGivenAtOnce) {
  for (const Shape& shape : kShapes) {
    for (int showMode : {1, 2}) {
      SCOPED_TRACE(std::string(shape.name) + " show mode " + std::to_string(showMode));
      Document dragged(shape);
      ASSERT_EQ(dragged.StartDrag(shape, "rotate", showMode), 1);
      dragged.driver.Move(0, 140, 20);
      dragged.driver.Move(0, 107, 80);
      dragged.driver.LeftClick(0, 107, 80);

      Document direct(shape);
      ASSERT_EQ(direct.StartDrag(shape, "rotate", 0), 1);
      direct.driver.LeftClick(0, 107, 80);
      EXPECT_EQ(dragged.SceneText(), direct.SceneText());
      EXPECT_NE(dragged.SceneText(), Document(shape).SceneText()) << "nothing turned";
      direct.driver.Request(75);
      dragged.driver.Request(75);
      EXPECT_TRUE(dragged.Screens() == direct.Screens());
    }
  }
}

}  // namespace
}  // namespace zavo::test
