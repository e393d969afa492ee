// The library that ships beside the program: every material, render-parameter
// set and field example is a scene fragment that its library dialog inserts
// into a scene, and every material shows a preview rendered by the shipped
// preview scene on its first use.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "editor/requests/graphic_editor.h"
#include "editor_fakes.h"
#include "scene/material.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

const fs::path kShipped = fs::path(ZAVO_SOURCE_DIR) / "apps" / "zavo" / "library";

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".qz") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A document whose library is a copy of the shipped one (previews are cached
// into it), in a working directory of its own.
class ShippedLibrary : public ::testing::Test {
protected:
  ShippedLibrary() : cwd(work.path()) {
    fs::copy(kShipped, library.path(), fs::copy_options::recursive);
    fakes.AttachTo(*editor);
    editor->options.UseUndo = 0;
    driver.Request(81, library.path().c_str());
  }

  TempDir library;
  TempDir work;
  ScopedCwd cwd;
  std::unique_ptr<CG_GraphicEditor> editor = CG_GraphicEditor::Create(0);
  EditorFakes fakes;
  EditorDriver driver{*editor};
};

TEST_F(ShippedLibrary, HoldsADozenMaterialsAndSomeParameterSetsAndFields) {
  EXPECT_GE(Entries(kShipped / "material").size(), 12u);
  for (const char* m : {"gold", "silver", "chrome", "glass", "rubber", "plastic"}) {
    const std::vector<std::string> materials = Entries(kShipped / "material");
    EXPECT_NE(std::find(materials.begin(), materials.end(), m), materials.end()) << m;
  }
  EXPECT_EQ(Entries(kShipped / "param"), (std::vector<std::string>{"antialiased", "draft", "final", "preview"}));
  EXPECT_GE(Entries(kShipped / "field").size(), 3u);
}

// Each material goes into the scene under its own name, and the dialog shows
// its picture: rendered on the first use, cached beside the material, a ball
// that is neither blank nor one flat colour.
TEST_F(ShippedLibrary, EveryMaterialInsertsAndShowsItsPreview) {
  for (const std::string& m : Entries(kShipped / "material")) {
    SCOPED_TRACE(m);
    fakes.dialog.Answer({{{"Material", m}}, {"preview", "Insert"}, true});
    driver.Request(82);
    EXPECT_TRUE(fakes.system.messages.empty()) << fakes.system.messages.front();
    const CG_NamedMaterial* material = editor->scene.GetMaterials().Find(m.c_str());
    ASSERT_NE(material, nullptr);
    EXPECT_NE(dynamic_cast<const CG_MaterialPhong*>(material->model), nullptr);
    BitmapManager cached;
    ASSERT_EQ(cached.Load(library / "material" / (m + ".bmp")), 1);
    ASSERT_EQ(cached.Width(), 50);
    ASSERT_EQ(cached.Height(), 50);
    int centre[3], corner[3];
    cached.GetPixel(25, 25, centre[0], centre[1], centre[2]);
    cached.GetPixel(1, 48, corner[0], corner[1], corner[2]);
    EXPECT_NE(std::vector<int>(centre, centre + 3), std::vector<int>(corner, corner + 3));
  }
}

TEST_F(ShippedLibrary, EveryParameterSetSetsTheRender) {
  struct Case {
    const char* set;
    const char* render;
    int dimx, dimy, antiAlias;
  };
  for (const Case& c : {Case{"draft", "raytracing", 320, 240, 0}, Case{"final", "raytracing", 800, 600, 0},
                        Case{"antialiased", "raytracing", 800, 600, 2}, Case{"preview", "preview", 640, 480, 0}}) {
    SCOPED_TRACE(c.set);
    editor->scene.GetParam().anti_alias = 0;
    fakes.dialog.Answer({{{"Param", c.set}}, {}, true});
    EXPECT_EQ(driver.Request(83).result, 1);
    EXPECT_TRUE(fakes.system.messages.empty()) << fakes.system.messages.front();
    const GParam& p = editor->scene.GetParam();
    EXPECT_EQ(std::string(p.render.Text()), c.render);
    EXPECT_EQ(p.dimx, c.dimx);
    EXPECT_EQ(p.dimy, c.dimy);
    EXPECT_EQ(p.anti_alias, c.antiAlias);
  }
}

// A field example goes in as a field object with an item in the views; a
// second insert of the same example goes in beside it under a new name.
TEST_F(ShippedLibrary, EveryFieldExampleInsertsAField) {
  for (const std::string& f : Entries(kShipped / "field")) {
    SCOPED_TRACE(f);
    for (const std::string& name : {f, f + "_2"}) {
      fakes.dialog.Answer({{{"Field", f}}, {}, true});
      EXPECT_EQ(driver.Request(85).result, 1);
      CG_GraphicObject* field = editor->scene.FindObject(name.c_str());
      ASSERT_NE(field, nullptr) << name;
      EXPECT_EQ(field->IsField(), 1);
      EXPECT_NE(editor->FindItem(field), nullptr);
    }
    ASSERT_EQ(fakes.system.messages.size(), 1u);
    EXPECT_EQ(fakes.system.messages[0], "Names in use, inserted as:\nobject " + f + " as " + f + "_2");
    fakes.system.messages.clear();
  }
}

}  // namespace
}  // namespace zavo::test
