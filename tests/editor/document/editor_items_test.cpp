// The document's items: what CreateItem makes of each kind of object, the
// lookup, the ownership of the parts, removal with the selection, centres,
// the walk over the items and the object chooser.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor/requests/graphic_editor.h"
#include "editor_fakes.h"
#include "../editor_test_objects.h"

namespace zavo::test {
namespace {

// The fixture calls editor methods directly, without a request driver; the editor runs in mode 0
// with the fakes attached.
class EditorItems : public ::testing::Test {
protected:
  EditorItems() : editor(CG_GraphicEditor::Create(0)) { fakes.AttachTo(*editor); }

  // Reads the scene text into the document's scene; the new objects get no item.
  void Read(const std::string& text) {
    std::istringstream in(text);
    // A fatal assertion in this void helper ends only the helper, so the calling test goes on with
    // a partly read scene.
    ASSERT_EQ(editor->scene.Get(in), 1) << editor->scene.GetErrorMessage();
  }
  CG_GraphicObject* Object(const char* name) { return editor->scene.FindObject(name); }
  // The scene takes ownership through AddObject. The returned pointer lets a test set the object's
  // flags after it is in the scene and before CreateItem reads them.
  EditorTestObject* AddTestObject(const char* name) {
    auto object = std::make_unique<EditorTestObject>(name);
    EditorTestObject* added = object.get();
    EXPECT_EQ(editor->scene.AddObject(std::move(object)), 1);
    return added;
  }

  std::unique_ptr<CG_GraphicEditor> editor;
  EditorFakes fakes;
};

// A single box b1; a group named five made of five boxes (g1..g5); and an open polyline named line
// with three points. The line with only "." ends the scene text.
constexpr const char* kScene =
    "{ object name b1; model { box xmin 0.6; xmax 5.6; ymin 0.6; ymax 2.6; zmin 0.1; zmax 1.1; } }\n"
    "{ object name five; model { group\n"
    "  { object name g1; model { box xmin 0; xmax 1; ymin 0; ymax 1; zmin 0; zmax 1; } }\n"
    "  { object name g2; model { box xmin 1; xmax 2.5; ymin 0; ymax 1; zmin 0; zmax 1; } }\n"
    "  { object name g3; model { box xmin 2.5; xmax 3.7; ymin 0; ymax 1; zmin 0; zmax 1; } }\n"
    "  { object name g4; model { box xmin 0; xmax 1; ymin 1; ymax 2.3; zmin 0; zmax 1; } }\n"
    "  { object name g5; model { box xmin 0; xmax 1; ymin 0; ymax 1; zmin 1; zmax 1.6; } } } }\n"
    "{ object name line; model { polyline open 1; p ( -5 , -5 , -1 ); p ( 5 , 0 , 0 ); p ( 0 , 5 , 1.5 ); } }\n"
    ".\n";

TEST_F(EditorItems, CreateItemByKindOfObject) {
  Read(kScene);
  // With none of its flags set, CreateItem gives no item for this object.
  AddTestObject("neither");  // neither faced nor declassable
  EditorTestObject* traced = AddTestObject("traced");  // faced parts that rays cannot meet
  traced->facedParts = 2;
  // Two faced parts and three trace parts: the case table expects a declassed item with 2 parts,
  // kind 2 and 3 trace parts.
  traced->traceParts = 3;
  EditorTestObject* unreachable = AddTestObject("unreachable");
  // The faced flag alone gives an item that is not declassed, with one part and kind -1.
  unreachable->faced = 1;
  EditorTestObject* curveParts = AddTestObject("curves");
  curveParts->curve = 1;
  curveParts->facedParts = 2;
  struct Case {
    const char* name;
    bool item;
    int declassed;
    long parts;
    int kind;
    long traceParts;
  };
  // Columns: whether an item is made, declassed, part count, kind and trace-part count. For
  // example, five is declassed into one part per group member, which gives 5 parts and kind 1.
  const Case cases[] = {
      {"b1", true, 0, 1, 0, 0},     {"five", true, 1, 5, 1, 0},        {"line", true, 0, 1, 0, 0},
      {"neither", false, 0, 0, 0, 0}, {"traced", true, 1, 2, 2, 3}, {"unreachable", true, 0, 1, -1, 0},
      {"curves", true, 1, 2, 1, 0},
  };
  const int before = Count(editor->items);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CG_GraphicObject* object = Object(c.name);
    ASSERT_NE(object, nullptr);
    CG_SceneEditorItem* item = editor->CreateItem(object);
    if (!c.item) {
      EXPECT_EQ(item, nullptr);
      EXPECT_EQ(editor->FindItem(object), nullptr);
      EXPECT_EQ(Object(c.name), object);  // stays in the scene
      continue;
    }
    ASSERT_NE(item, nullptr);
    // A new item is appended at the end of the editor's item list.
    EXPECT_EQ(editor->items.Last(), item);
    EXPECT_EQ(item->object, object);
    EXPECT_EQ(item->declassed, c.declassed);
    EXPECT_EQ(item->PartCount(), c.parts);
    // There is one edge sequence per part.
    EXPECT_EQ(item->edges.Count(), static_cast<std::uint32_t>(c.parts));
    EXPECT_EQ(item->kind, c.kind);
    EXPECT_EQ(item->traceParts.Size(), c.traceParts);
    EXPECT_EQ(item->display.style, 0);
    EXPECT_EQ(item->display.centre, 1);
    EXPECT_EQ(item->display.fastview, 1);
  }
  // Six of the seven cases make an item; "neither" adds none.
  EXPECT_EQ(Count(editor->items), before + 6);
}

TEST_F(EditorItems, FindItemGivesTheFirstItemOfAnObject) {
  Read(kScene);
  CG_GraphicObject* b1 = Object("b1");
  EXPECT_EQ(editor->FindItem(b1), nullptr);
  CG_SceneEditorItem* first = editor->CreateItem(b1);
  // Two items for one object are allowed. FindItem returns the earlier one in list order, and
  // after that item is removed it returns the later one.
  CG_SceneEditorItem* second = editor->CreateItem(b1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(editor->FindItem(b1), first);
  editor->RemoveItem(first);
  EXPECT_EQ(editor->FindItem(b1), second);
}

TEST_F(EditorItems, AnItemDestroysOnlyThePartsItOwns) {
  EditorTestObject* object = AddTestObject("owner");
  object->facedParts = 3;
  object->traceParts = 2;
  const int live = EditorTestObject::live;
  CG_SceneEditorItem* item = editor->CreateItem(object);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->kind, 2);
  // The declassed item makes five live test objects (3 faced parts and 2 trace parts). RemoveItem
  // destroys all five, while the object itself stays in the scene.
  EXPECT_EQ(EditorTestObject::live, live + 5);
  editor->RemoveItem(item);
  EXPECT_EQ(EditorTestObject::live, live);
  EXPECT_EQ(editor->scene.FindObject("owner"), object);

  // Not declassed: the faced-parts sequence is not the item's to empty.
  object->faced = 1;
  CG_SceneEditorItem* shown = editor->CreateItem(object);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->declassed, 0);
  EXPECT_EQ(shown->kind, 2);
  // Only two objects are made this time, matching the trace parts, and removing the item brings
  // the count back to where it was.
  EXPECT_EQ(EditorTestObject::live, live + 2);
  editor->RemoveItem(shown);
  EXPECT_EQ(EditorTestObject::live, live);
}

// A removed item takes its selection records with it: nothing in the
// selection points at a destroyed item.
TEST_F(EditorItems, RemovingASelectedItemDeletesItsSelectionRecords) {
  Read(kScene);
  CG_SceneEditorItem* b1 = editor->CreateItem(Object("b1"));
  CG_SceneEditorItem* line = editor->CreateItem(Object("line"));
  editor->selection.Append(new CG_EObjectSelection(b1));
  editor->selection.Append(new CG_EObjectSelection(line));
  // b1 is selected twice; RemoveItem deletes both of its records and keeps line's record.
  editor->selection.Append(new CG_EObjectSelection(b1));
  editor->RemoveItem(b1);
  std::vector<CG_SceneEditorItem*> left;
  for (CG_ESelection& record : editor->selection) left.push_back(dynamic_cast<CG_EObjectSelection&>(record).item);
  EXPECT_EQ(left, std::vector<CG_SceneEditorItem*>{line});
  EXPECT_EQ(editor->FindItem(Object("b1")), nullptr);
  charString chosen;
  // With line the only selected item left, ChooseObject returns 1 with "line", and the list
  // chooser is never shown.
  EXPECT_EQ(editor->ChooseObject(chosen), 1);
  EXPECT_STREQ(chosen.Text(), "line");
  EXPECT_TRUE(fakes.listShower.titles.empty());
  editor->ClearSelection();
  EXPECT_TRUE(editor->selection.IsEmpty());
}

// The centre is the middle of the extent of the parts' vertices, not their average. For five, x
// runs from 0 to 3.7, giving 1.85; y from 0 to 2.3, giving 1.15; z from 0 to 1.6, giving 0.8.
TEST_F(EditorItems, CentreIsTheMiddleOfThePartsVertices) {
  Read(kScene);
  CG_SceneEditorItem* b1 = editor->CreateItem(Object("b1"));
  CG_SceneEditorItem* five = editor->CreateItem(Object("five"));
  EditorTestObject* empty = AddTestObject("empty");
  empty->faced = 1;
  CG_SceneEditorItem* none = editor->CreateItem(empty);
  // This preset value is overwritten: an item with no vertices gets the origin as its centre.
  none->centre = Point3D(1, 2, 3);
  // InsertAllItems recomputes the centre of every item.
  editor->InsertAllItems();
  EXPECT_DOUBLE_EQ(b1->centre.x, 3.1);
  EXPECT_DOUBLE_EQ(b1->centre.y, 1.6);
  EXPECT_DOUBLE_EQ(b1->centre.z, 0.6);
  EXPECT_DOUBLE_EQ(five->centre.x, 1.85);
  EXPECT_DOUBLE_EQ(five->centre.y, 1.15);
  EXPECT_DOUBLE_EQ(five->centre.z, 0.8);
  EXPECT_EQ(none->centre.x, 0);
  EXPECT_EQ(none->centre.y, 0);
  EXPECT_EQ(none->centre.z, 0);
  // With display.centre 0, InsertItem sets the centre to the origin instead of computing it.
  b1->display.centre = 0;
  editor->InsertItem(b1);
  EXPECT_EQ(b1->centre.x, 0);
  EXPECT_EQ(b1->centre.z, 0);
}

TEST_F(EditorItems, TheChooserListsTheItemsObjectsInItemOrder) {
  Read(kScene);
  editor->CreateItems();
  // After CreateItems, the last status text shown is empty.
  EXPECT_EQ(fakes.system.statuses.back(), "");
  // No active layer ("** ALL **"): every item in item order.
  editor->layerSet.activeLayer = nullptr;
  CG_SceneEditorItem* item = nullptr;
  LayerItem* entry = nullptr;
  std::vector<std::string> walked;
  // InitItemIterator prepares the cursor pair; NextItem returns nonzero while it moves to another
  // item.
  editor->InitItemIterator(item, entry);
  while (editor->NextItem(item, entry) != 0) walked.emplace_back(item->object->name.Text());
  // The camera's item comes from the empty document; b1, the group and the
  // polyline from CreateItems (the camera gets a second one there).
  EXPECT_EQ(walked, (std::vector<std::string>{"camera", "camera", "b1", "five", "line"}));

  // AnswerText queues the chooser's answer before ChooseObject shows the list.
  fakes.listShower.AnswerText("five");
  charString chosen;
  EXPECT_EQ(editor->ChooseObject(chosen), 1);
  EXPECT_STREQ(chosen.Text(), "five");
  EXPECT_EQ(fakes.listShower.titles, std::vector<std::string>{"Select an object"});
  // The chooser lists the same names as the walk, in the same order, including the camera twice.
  EXPECT_EQ(fakes.listShower.shown.back(), walked);
  fakes.listShower.AnswerCancel();
  // On Cancel, ChooseObject returns 0, and its second argument becomes the chooser's title.
  EXPECT_EQ(editor->ChooseObject(chosen, "Pick"), 0);
  EXPECT_EQ(fakes.listShower.titles.back(), "Pick");
}

// A new editor's scene already holds a camera, and the item for it is the first in the list.
// ResetDocument empties both the items and the selection.
TEST_F(EditorItems, TheEmptyDocumentsCameraHasItsItem) {
  CG_GraphicObject* camera = editor->scene.GetCurrentCamera();
  ASSERT_NE(camera, nullptr);
  CG_SceneEditorItem* item = editor->FindItem(camera);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(editor->items.First(), item);
  editor->selection.Append(new CG_EObjectSelection(item));
  editor->ResetDocument();
  EXPECT_TRUE(editor->items.IsEmpty());
  EXPECT_TRUE(editor->selection.IsEmpty());
}

}  // namespace
}  // namespace zavo::test
