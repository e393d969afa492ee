// Requests 53 to 57: the current mapping made by a mapping module, copied from
// an object (through its transform) or dropped, and its frame in place of the
// viewing-system overlay in the parallel views while mapping edit is on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "models/core/transf.h"
#include "../object_command_fixture.h"
#include "scene/comm_data.h"
#include "scene/mapping.h"

namespace zavo::test {
namespace {

std::unique_ptr<CG_PlanarMapping> Planar(const Point3D& center) {
  return std::make_unique<CG_PlanarMapping>(center, Point3D{1, 0, 0}, Point3D{0, 0.5, 0.5}, 2, 3);
}

class MappingCommands : public ObjectCommandTest {
protected:
  MappingCommands() { editor->options.UseUndo = 0; }

  // Looks the module up by keyword and casts it to the fake, so a test can queue what its Create
  // returns and read its call log afterwards.
  FakeMappingModule& MappingModule(const char* keyword) {
    auto* module = dynamic_cast<FakeMappingModule*>(editor->FindMappingModule(keyword));
    if (module == nullptr) ADD_FAILURE() << "no fake mapping module " << keyword;
    return *module;
  }
  // The pixels of the parallel views in the overlay's line colour.
  long OverlayPixels() const {
    // Counts the pixels exactly equal to the overlay's line colour in the top, side and front
    // views; the tests compare this count with a baseline taken earlier, so zero means the overlay
    // is gone and the baseline means it is back.
    long n = 0;
    for (const RasterWireFrameImage* view : {&top, &side, &front}) {
      for (int y = 0; y < view->Height(); ++y) {
        for (int x = 0; x < view->Width(); ++x) n += view->Pixel(x, y) == RasterPixel{200, 200, 200} ? 1 : 0;
      }
    }
    return n;
  }
  // The centre of the mapping an object (or a transf's child) holds; the
  // object keeps it.
  static Point3D HeldCenter(CG_GraphicObject* object) {
    // A transf answers its single child here, so for "moved" the centre is read from the inner k2,
    // before any transform is applied.
    Seq<CG_GraphicObject*> children;
    if (object->GetChildren(children) != 0 && children.Count() == 1) object = children[0];
    CG_GraphicObjectCommData data;
    object->GetCommData(data);
    // The value -99 in every coordinate marks "no mapping", so a missing mapping fails the
    // callers' checks on x and z.
    const Point3D center = data.mapping != nullptr ? data.mapping->center : Point3D{-99, -99, -99};
    // The record is handed back so that reading the centre leaves the object holding its mapping
    // as before.
    object->SetCommData(data);
    return center;
  }
};

TEST_F(MappingCommands, SelectMappingTypeMakesTheNewMappingCurrent) {
  struct Case {
    const char* label;
    const char* answer;  // null: cancel
    bool created;        // the module's dialog gives a mapping
  };
  // In the "spherical" case the module's Create runs but returns nothing, so the current mapping
  // must stay the old one; in the cancel case no module is asked.
  const Case cases[] = {
      {"planar chosen", "planar", true},
      {"the type's dialog cancelled", "spherical", false},
      {"the choice cancelled", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case installs a fresh current mapping, so the pointer saved as before tells whether the
    // request replaced it.
    editor->mappingState.currentMapping = Planar({7.5, -3, 2.25});
    const CG_MappingMetod* before = editor->mappingState.currentMapping.get();
    editor->files.modified = 0;
    CG_MappingMetod* made = nullptr;
    if (c.answer != nullptr) {
      if (c.created) {
        MappingModule(c.answer).nextCreate = Planar({0.5, 1.5, -2});
        made = MappingModule(c.answer).nextCreate.get();
      }
      fakes.listShower.AnswerText(c.answer);
    } else {
      fakes.listShower.AnswerCancel();
    }
    driver.Request(53);
    EXPECT_EQ(fakes.listShower.titles.back(), "Select a mapping type");
    EXPECT_EQ(fakes.listShower.shown.back(), (std::vector<std::string>{"planar", "spherical", "cilindric"}));
    // Compares pointers, not contents: when created, the current mapping must be the very object
    // the fake handed out; otherwise it is the one installed at the start of the case.
    EXPECT_EQ(editor->mappingState.currentMapping.get(), c.created ? made : before);
    EXPECT_EQ(editor->files.modified, c.created ? 1 : 0);
  }
  // Across the three cases only the spherical case reached a module without creating anything, so
  // it logs one Create and the cilindric module none.
  EXPECT_EQ(MappingModule("spherical").log.calls, (std::vector<std::string>{"Create"}));
  EXPECT_TRUE(MappingModule("cilindric").log.calls.empty());
}

TEST_F(MappingCommands, OfTwoModulesOfOneTypeTheLastCreates) {
  // A second module takes the keyword "planar" and is appended after the first; the request must
  // route to this later one.
  auto* second = new FakeMappingModule("second planar");
  second->keyword = "planar";
  CG_MappingEditorModule* first = editor->mappingModules.First();
  editor->mappingModules.Append(second);
  second->nextCreate = Planar({0.5, 1.5, -2});
  fakes.listShower.AnswerText("planar");
  driver.Request(53);
  EXPECT_EQ(second->log.calls, (std::vector<std::string>{"Create"}));
  EXPECT_TRUE(dynamic_cast<FakeMappingModule*>(first)->log.calls.empty());
  ASSERT_NE(editor->mappingState.currentMapping, nullptr);
  // The centre z of -2 comes from the second module's nextCreate, which confirms whose mapping
  // became current.
  EXPECT_DOUBLE_EQ(editor->mappingState.currentMapping->center.z, -2);
}

TEST_F(MappingCommands, MappingEditShowsTheFrameInPlaceOfTheOverlayInTheParallelViews) {
  FakeMappingModule& planar = MappingModule("planar");
  editor->DrawViewing();
  // Baseline count of overlay pixels with mapping edit off; it must be non-zero for the later
  // comparisons to mean anything.
  const long overlay = OverlayPixels();
  ASSERT_GT(overlay, 0);

  // Without a mapping only the overlay goes.
  EXPECT_EQ(driver.Request(57).result, 1);
  EXPECT_EQ(editor->mappingState.mappingEdit, 1);
  EXPECT_EQ(OverlayPixels(), 0);
  EXPECT_TRUE(planar.log.calls.empty());
  driver.Request(56);
  EXPECT_EQ(OverlayPixels(), overlay);

  editor->mappingState.currentMapping = Planar({0.5, 1.5, -2});
  driver.Request(57);
  EXPECT_EQ(OverlayPixels(), 0);
  // One DrawFrame per parallel view, with the view index first; the second number is 0 for the
  // calls made by request 57 and 1 for those made by request 56.
  EXPECT_EQ(planar.log.calls, (std::vector<std::string>{"DrawFrame 0 0", "DrawFrame 1 0", "DrawFrame 2 0"}));
  driver.Request(56);
  EXPECT_EQ(editor->mappingState.mappingEdit, 0);
  EXPECT_EQ(OverlayPixels(), overlay);
  EXPECT_EQ(planar.log.calls, (std::vector<std::string>{"DrawFrame 0 0", "DrawFrame 1 0", "DrawFrame 2 0",
                                                        "DrawFrame 0 1", "DrawFrame 1 1", "DrawFrame 2 1"}));

  // Dropping the mapping during an edit touches neither the views nor the document.
  driver.Request(57);
  // Snapshot of the top view, so the test can show that dropping the mapping redraws nothing.
  const std::vector<unsigned char> shown = top.Buffer();
  planar.log.calls.clear();
  editor->files.modified = 0;
  driver.Request(54);
  EXPECT_EQ(editor->mappingState.currentMapping, nullptr);
  EXPECT_TRUE(planar.log.calls.empty());
  EXPECT_EQ(top.Buffer(), shown);
  EXPECT_EQ(editor->files.modified, 0);
}

TEST_F(MappingCommands, ModifyMappingCopiesAnObjectsMappingAsItIsSeen) {
  const char* mapping = "mapping { mapping model { planar center ( 0.5 , 1.5 , -2 ); assx ( 1 , 0 , 0 ); "
                        "assy ( 0 , 1 , 0 ); } } ";
  const char* box = "model { box xmin 0.5; xmax 2.5; ymin -1; ymax 1.5; zmin 0; zmax 3.5; } }\n";
  // k1 holds a planar mapping centred at (0.5, 1.5, -2); "moved" wraps k2 with the same mapping in
  // a transform that shifts by (1.5, 0, -2); k3 has no mapping.
  Read((std::string("{ object name k1; ") + mapping + box +
        "{ object name moved; model { transf t ( 1.5 , 0 , -2 );\n  { object name k2; " + mapping + box +
        "} }\n{ object name k3; " + box + ".\n")
           .c_str());
  {
    CG_GraphicObjectCommData data;
    data.name = "hollow";
    CG_TransfDescription description;
    description.steps.Append(new t_Data(0, 1.5, 0.0, -2.0));
    // A transform with no child, added directly to the scene, drives the refusal message in the
    // "hollow" case.
    editor->scene.AddObject(std::make_unique<GTransf>(data, description));
  }

  struct Case {
    const char* label;
    const char* answer;  // null: cancel
    bool copied;
    Point3D center;      // of the new current mapping
    std::string message;
  };
  // Worked case: k2's centre (0.5, 1.5, -2) shifted by (1.5, 0, -2) gives the expected (2, 1.5,
  // -4) for "moved".
  const Case cases[] = {
      {"a plain object", "k1", true, {0.5, 1.5, -2}, ""},
      {"an object in a transform", "moved", true, {2, 1.5, -4}, ""},
      {"an object without a mapping", "k3", false, {}, ""},
      {"a transform without a child", "hollow", false, {}, "Cannot change object.\nGTranf has not the object"},
      {"cancel", nullptr, false, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    editor->mappingState.currentMapping = Planar({7.5, -3, 2.25});
    const CG_MappingMetod* before = editor->mappingState.currentMapping.get();
    editor->files.modified = 0;
    fakes.system.messages.clear();
    if (c.answer != nullptr) {
      fakes.listShower.AnswerText(c.answer);
    } else {
      fakes.listShower.AnswerCancel();
    }
    driver.Request(55);
    EXPECT_EQ(fakes.listShower.titles.back(), "Select an object to modify");
    EXPECT_EQ(fakes.listShower.shown.back(), (std::vector<std::string>{"camera", "k1", "moved", "k3"}));
    EXPECT_EQ(LastMessage(), c.message);
    ASSERT_NE(editor->mappingState.currentMapping, nullptr);
    if (c.copied) {
      EXPECT_NE(editor->mappingState.currentMapping.get(), before);
      EXPECT_STREQ(editor->mappingState.currentMapping->TypeName(), "planar");
      EXPECT_NEAR(editor->mappingState.currentMapping->center.x, c.center.x, 1e-12);
      EXPECT_NEAR(editor->mappingState.currentMapping->center.y, c.center.y, 1e-12);
      EXPECT_NEAR(editor->mappingState.currentMapping->center.z, c.center.z, 1e-12);
    } else {
      EXPECT_EQ(editor->mappingState.currentMapping.get(), before);
    }
    // The document counts as modified whenever an object was chosen without a refusal, even for
    // k3, where no mapping is copied.
    EXPECT_EQ(editor->files.modified, c.answer != nullptr && c.message.empty() ? 1 : 0);
    // The objects keep their own mappings where they were.
    EXPECT_DOUBLE_EQ(HeldCenter(editor->scene.FindObject("k1")).z, -2);
    EXPECT_DOUBLE_EQ(HeldCenter(editor->scene.FindObject("moved")).x, 0.5);
  }
}

}  // namespace
}  // namespace zavo::test
