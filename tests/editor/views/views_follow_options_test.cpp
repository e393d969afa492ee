// The "Editor options" dialog changes how items are projected and painted:
// when it closes, every view shows what a document opened with the new
// options shows, and a pick on a drawn line finds the object drawn there.
// A selected item is drawn over every other item in a full painting.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/requests/graphic_editor.h"
#include "editor/document/scene_editor_item.h"
#include "view_fixtures.h"

namespace zavo::test {
namespace {

// A polyline drawn from its segments (a curve), a sphere drawn from its
// vertices and a box, away from the origin in y so that InvertY moves them.
constexpr const char* kScene =
    "{ material\n\tname red;\n\tmodel { phong Ka 0.2; Kd 0.7; Ks 0.1; Od (0.85,0.15,0.1); }\n}\n"
    "{ object\n\tname ball;\n\tmaterial red;\n"
    "\tmodel { sphere center ( 0.5 , 3.35 , -4.5 ); radius 0.85; }\n}\n"
    "{ object\n\tname crate;\n"
    "\tmodel { box xmin -6.1; xmax -4.3; ymin 1.2; ymax 2.7; zmin -3.3; zmax -1.9; }\n}\n"
    "{ object\n\tname path;\n\tmaterial red;\n"
    "\tmodel { polyline open 0; p ( -1 , 2.2 , -3.5 ); p ( 2 , 2.2 , -3.5 ); p ( 2 , 6 , -6 ); "
    "p ( -1 , 6 , -6 ); }\n}";

using Values = std::vector<std::pair<std::string, std::string>>;

// A document with the shell's four raster views.
struct Document {
  Document() : editor(CG_GraphicEditor::Create(0)) { fakes.AttachTo(*editor); }

  // The views, the scene read, the ball selected; then every view projected,
  // filled and painted as the views of a document opened are (request 75).
  void Open(const std::function<void(CG_GraphicEditorOptions&)>& options = {}) {
    const int modes[4] = {2, 4, 3, 1};
    for (int v = 0; v < 4; ++v) {
      surfaces[v] = std::make_unique<RecordingWireFrameImage>(181, 141);
      editor->SetView(v, surfaces[v].get(), modes[v]);
      const double box[6] = {-8, -8, -8, 8, 8, 8};
      std::copy(box, box + 6, editor->views.box[v]);
    }
    editor->options.KeepEdge = 1;
    if (options) options(editor->options);
    ASSERT_EQ(ReadWithItems(*editor, std::string(kScene) + "\n.\n"), 1);
    editor->selection.Append(new CG_EObjectSelection(ItemOf("ball")));
    EditorDriver(*editor).Request(75);
  }
  CG_SceneEditorItem* ItemOf(const char* name) { return editor->FindItem(editor->scene.FindObject(name)); }

  std::unique_ptr<CG_GraphicEditor> editor;
  EditorFakes fakes;
  std::unique_ptr<RecordingWireFrameImage> surfaces[4];
};

struct OptionCase {
  const char* name;
  Values dialog;
  std::function<void(CG_GraphicEditorOptions&)> same;
};

TEST(OptionViews, EveryViewShowsWhatADocumentOpenedWithTheOptionShows) {
  const OptionCase cases[] = {
      {"InvertY", {{"Undo/InvertY", "1"}}, [](CG_GraphicEditorOptions& o) { o.InvertY = 1; }},
      {"DirectBox", {{"DirectBox", "1"}}, [](CG_GraphicEditorOptions& o) { o.DirectDraw = 1; }},
      {"UseColor", {{"UseColor", "0"}}, [](CG_GraphicEditorOptions& o) { o.UseColor = 0; }},
      {"Background",
       {{"Background", "0.2 0.4 0.6"}},
       [](CG_GraphicEditorOptions& o) {
         o.Background[0] = 0.2;
         o.Background[1] = 0.4;
         o.Background[2] = 0.6;
       }},
      {"SelectedObject",
       {{"SelectedObject", "0.9 0.1 0.8"}},
       [](CG_GraphicEditorOptions& o) {
         o.SelectedObject[0] = 0.9;
         o.SelectedObject[1] = 0.1;
         o.SelectedObject[2] = 0.8;
       }},
      {"ShowMode and grid",
       {{"ShowMode", "simple"}, {"UseGrid", "1"}, {"GridDim", "0.5"}},
       [](CG_GraphicEditorOptions& o) {
         o.ShowMode = 0;
         o.UseGrid = 1;
         o.GridDim = 0.5;
       }},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Document changed;
    changed.Open();
    changed.fakes.dialog.Answer({c.dialog, {}, true});
    ASSERT_EQ(EditorDriver(*changed.editor).Request(47).result, 1);

    Document fresh;
    fresh.Open(c.same);
    for (int v = 0; v < 4; ++v) {
      SCOPED_TRACE(v);
      const RasterWireFrameImage& got = changed.surfaces[v]->image;
      const RasterWireFrameImage& want = fresh.surfaces[v]->image;
      ASSERT_EQ(got.Buffer(), want.Buffer());
    }

    // The path's drawn line in the Top view is where a pick finds it, and so
    // is the status line's world point.
    CG_SceneEditorItem* path = changed.ItemOf("path");
    ASSERT_NE(path, nullptr);
    ASSERT_GE(path->segments[0].Count(), 1u);
    ASSERT_GE(path->segments[0][0].Size(), 1);
    const mvert& first = path->segments[0][0][0];
    const int x = (first.x1 + first.x2) / 2, y = (first.y1 + first.y2) / 2;
    EXPECT_FALSE(changed.surfaces[0]->image.Pixel(x, y) == changed.surfaces[0]->image.Pixel(0, 70))
        << "nothing drawn at " << x << "," << y;
    const std::unique_ptr<List<GenericName>> picked = changed.editor->PickCandidates(0, x, y);
    ASSERT_NE(picked, nullptr);
    bool found = false;
    for (const GenericName& n : *picked) found = found || std::string(n.name.Text()) == "$path";
    EXPECT_TRUE(found) << "no pick at " << x << "," << y;
    Point3D world;
    int a = 0, b = 1, flip = 0;
    ASSERT_EQ(changed.editor->ViewPointToWorld(0, x, y, world, a, b, flip), 1);
    // The path spans y 2.2 to 6.
    EXPECT_GT(world.y, 2.0);
    EXPECT_LT(world.y, 6.2);
  }
}

TEST_F(ViewTest, TheSelectedItemIsDrawnOverItemsThatShareItsLines) {
  SetView(0, 2, 181, 141);
  editor->options.UseColor = 1;
  // Two boxes with the same outline: the first one is selected, the second
  // one (drawn after it in the list) has a blue material.
  Read("{ material\n\tname blue;\n\tmodel { phong Od (0,0,1); }\n}\n"
       "{ object\n\tname first;\n\tmodel { box xmin -3; xmax 3.3; ymin -2.1; ymax 4; zmin 0; zmax 1; }\n}\n"
       "{ object\n\tname second;\n\tmaterial blue;\n"
       "\tmodel { box xmin -3; xmax 3.3; ymin -2.1; ymax 4; zmin 0; zmax 1; }\n}");
  editor->selection.Append(new CG_EObjectSelection(ItemOf("first")));
  editor->ProjectAllItems();
  editor->views.image[0]->Fill(255, 255, 255);
  editor->RefreshView(0);
  const RasterWireFrameImage& image = surfaces[0]->image;
  long selectionColour = 0, blue = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      if (image.Pixel(x, y) == RasterPixel{0, 255, 0}) ++selectionColour;
      if (image.Pixel(x, y) == RasterPixel{0, 0, 255}) ++blue;
    }
  }
  EXPECT_GT(selectionColour, 100);
  EXPECT_EQ(blue, 0);
}

}  // namespace
}  // namespace zavo::test
