// The Phong material module: creation and its name checks, the modify dialog
// and what OK and Cancel take back, the preview of the dialog's values in the
// library's preview folder, "Put in library", and the working directory
// around both buttons.

#include "editor/modules/phong_material_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "models/registry.h"
#include "phong_fixture.h"
#include "scene/material.h"
#include "scene/registry.h"
#include "scene/scene.h"

namespace zavo::test {
namespace {

// The text of a material as the scene writer gives it.
std::string Written(const CG_NamedMaterial& material) {
  // The text is compared whole, so two materials count as equal only when everything the writer
  // puts out matches, in the same order and format.
  std::ostringstream out;
  material.Write(out);
  return out.str();
}

constexpr const char* kKd = "Kd (diffusive-reflection)";

TEST(PhongMaterialModule, CreateAsksForAValidName) {
  struct Case {
    std::vector<std::string> answer;  // empty: Cancel
    const char* made;                 // null: nothing made
    const char* message;              // null: none
  };
  // The "" case answers OK with an empty name, while the last case, with no answer texts, answers
  // Cancel; "standard" shows that the module itself accepts the name of the editor's default
  // material.
  const Case cases[] = {
      {{"glass"}, "glass", nullptr},
      {{"standard"}, "standard", nullptr},  // the editor then replaces the model
      {{""}, nullptr, "I need the material name"},
      {{"my mat"}, nullptr, "'my mat' not a valid name\ncharacter ' ' not valid."},
      {{"2tone"}, nullptr, "'2tone' not a valid name\ncharacter '2' not valid."},
      {{}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // A Cancel case has no answer text, so it is traced as "(cancel)"; answer[0] would be out of
    // range there.
    SCOPED_TRACE(c.answer.empty() ? "(cancel)" : c.answer[0]);
    PhongDocument d;
    if (c.answer.empty()) {
      d.doc.fakes.multiEdit.AnswerCancel();
    } else {
      d.doc.fakes.multiEdit.AnswerTexts(c.answer);
    }
    const std::unique_ptr<CG_NamedMaterial> made = d.Module().Create(*d.doc.editor);
    // The prompt is checked in every case, refused ones included: one field, labelled "name", that
    // starts empty.
    ASSERT_EQ(d.doc.fakes.multiEdit.calls.size(), 1u);
    EXPECT_EQ(d.doc.fakes.multiEdit.calls[0].title, "Creating phong");
    EXPECT_EQ(d.doc.fakes.multiEdit.calls[0].labels, std::vector<std::string>{"name"});
    EXPECT_EQ(d.doc.fakes.multiEdit.calls[0].texts, std::vector<std::string>{""});
    // A refused name gives exactly one message and no material, while Cancel gives neither.
    EXPECT_EQ(d.Messages(), c.message != nullptr ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    if (c.made == nullptr) {
      EXPECT_EQ(made, nullptr);
      continue;
    }
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, c.made);
    ASSERT_NE(dynamic_cast<CG_MaterialPhong*>(made->model), nullptr);
    // The made material is compared through the writer's text with a default Phong model of the
    // same name, so Create sets only the name and leaves every coefficient at its default.
    CG_NamedMaterial fresh(c.made, new CG_MaterialPhong());
    EXPECT_EQ(Written(*made), Written(fresh));
  }
}

TEST(PhongMaterialModule, ModifyShowsTheValuesOfANewMaterial) {
  PhongDocument d;
  CG_NamedMaterial& glass = d.AddMaterial("glass");
  // With the last argument false the fixture answers Cancel, and Modify then returns null; here
  // the call only captures the dialog.
  EXPECT_EQ(d.Modify(glass, {}, {}, false), nullptr);
  ASSERT_EQ(d.dialog.calls.size(), 1u);
  EXPECT_EQ(d.dialog.calls[0].title, "Modifing Phong material");
  // Each line is "<widget> <label> = <value>", and the Advanced group's items are indented by two
  // spaces; the values are the defaults of a new Phong model, and Kh also shows its range.
  EXPECT_EQ(d.dialog.calls[0].tree, (std::vector<std::string>{
                                        "Bitmap_obj bitmap",
                                        "Button_obj preview",
                                        "Edit_obj name = glass",
                                        "Edit_obj Ks (specular-reflection coefficient) = 0.2",
                                        "Edit_obj Kt (transmission coefficient) = 0",
                                        "Edit_obj ni (index of refraction) = 1",
                                        "Edit_obj Ka (ambient-reflection coefficient) = 0.2",
                                        "Edit_obj Kd (diffusive-reflection) = 0.6",
                                        "Edit_obj n (specular-reflection exponent) = 10",
                                        "Color_obj Od (diffuse color) = 0.5 0.5 0.5",
                                        "Color_obj Os (specular color) = 0.5 0.5 0.5",
                                        "LogicalSet_obj Advanced",
                                        "  Check_obj Shadows = 1",
                                        "  Check_obj doubleside = 1",
                                        "  ScrollBar_obj Kh = 0.2 (0..1)",
                                        "  Edit_obj anglet = 0",
                                        "  Edit_obj angles = 0",
                                        "  Button_obj Put in library",
                                    }));
  // A blank picture of the preview's size.
  ASSERT_EQ(d.dialog.pictures.size(), 1u);
  // Before any preview the picture is blank and 50 by 50, the preview size when the test sets
  // none.
  EXPECT_EQ(d.dialog.pictures[0].Width(), 50);
  EXPECT_EQ(d.dialog.pictures[0].Height(), 50);
}

TEST(PhongMaterialModule, OkTakesTheDialogsValuesAndCancelNothing) {
  // The edits cover every field of the dialog except Kh, which each case appends itself; the name
  // "other", the word "dull" and the fraction in "12.7" are meant to show what OK does with them.
  const std::vector<std::pair<std::string, std::string>> edits = {
      {"name", "other"},
      {"Ks (specular-reflection coefficient)", "0.35"},
      {"Kt (transmission coefficient)", "0.15"},
      {"ni (index of refraction)", "1.45"},
      {"Ka (ambient-reflection coefficient)", "dull"},
      {kKd, "0.55"},
      {"n (specular-reflection exponent)", "12.7"},
      {"Od (diffuse color)", "0.9 0.7 0.15"},
      {"Os (specular color)", "1 1 0.95"},
      {"Advanced/Shadows", "0"},
      {"Advanced/doubleside", "0"},
      {"Advanced/anglet", "0.05"},
      {"Advanced/angles", "0.03"},
  };
  struct Case {
    const char* kh;
    double keptKh;
  };
  // A Kh of "0" from the dialog keeps the stored 0.45, while "0.7" replaces it.
  for (const Case& c : {Case{"0", 0.45}, Case{"0.7", 0.7}}) {
    SCOPED_TRACE(c.kh);
    PhongDocument d;
    CG_NamedMaterial& glass = d.AddMaterial("glass");
    auto& phong = dynamic_cast<CG_MaterialPhong&>(*glass.model);
    // Kh is set to a value other than zero, so the "0" case can tell a kept value from one
    // overwritten with zero.
    phong.Kh = 0.45;
    auto values = edits;
    values.emplace_back("Advanced/Kh", c.kh);

    // Cancel comes first: every field was edited, yet the written text must not change.
    const std::string before = Written(glass);
    EXPECT_EQ(d.Modify(glass, values, {}, false), nullptr);
    EXPECT_EQ(Written(glass), before);

    // Without the flag the fixture answers OK, and Modify returns the material it was given.
    EXPECT_EQ(d.Modify(glass, values, {}), &glass);
    // The name field was edited to "other", but OK leaves the name as it was.
    EXPECT_EQ(glass.name, "glass");
    EXPECT_DOUBLE_EQ(phong.Ks, 0.35);
    EXPECT_DOUBLE_EQ(phong.Kt, 0.15);
    EXPECT_DOUBLE_EQ(phong.ni, 1.45);
    // "dull" has no number in it and is read as 0.
    EXPECT_DOUBLE_EQ(phong.Ka, 0.0);
    EXPECT_DOUBLE_EQ(phong.Kd, 0.55);
    // "12.7" gives the integer exponent 12, so the fraction is dropped.
    EXPECT_EQ(phong.n, 12);
    EXPECT_DOUBLE_EQ(phong.Od.y, 0.7);
    EXPECT_DOUBLE_EQ(phong.Os.z, 0.95);
    EXPECT_EQ(phong.shadows, 0);
    EXPECT_EQ(phong.doubleside, 0);
    EXPECT_DOUBLE_EQ(phong.Kh, c.keptKh);
    EXPECT_DOUBLE_EQ(phong.anglet, 0.05);
    EXPECT_DOUBLE_EQ(phong.angles, 0.03);
    EXPECT_TRUE(d.Messages().empty());
  }
}

// The preview renders the dialog's values in the preview folder, whether the
// library directory is absolute or the default ".", and leaves the working
// directory as it was.
TEST(PhongMaterialModule, PreviewRendersTheDialogsValuesInThePreviewFolder) {
  // The constructor flag picks the library: an absolute path, or "." relative to the working
  // directory.
  for (const bool relative : {false, true}) {
    SCOPED_TRACE(relative ? "library ." : "absolute library");
    PhongDocument d(relative);
    const fs::path before = fs::current_path();
    CG_NamedMaterial& glass = d.AddMaterial("glass");
    // Three separate dialog sessions, each pressing preview, fill pictures 0, 1 and 2: the
    // defaults, then only Advanced values changed, then a higher Kd.
    d.Modify(glass, {}, {"preview"}, false);
    d.Modify(glass, {{"Advanced/Kh", "0.9"}, {"Advanced/Shadows", "0"}}, {"preview"}, false);
    d.Modify(glass, {{kKd, "0.95"}}, {"preview"}, false);
    EXPECT_TRUE(d.Messages().empty());
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(d.doc.fakes.system.plotted, 0);

    const BitmapManager& first = d.dialog.pictures[0];
    ASSERT_EQ(first.Width(), 50);
    ASSERT_EQ(first.Height(), 50);
    BitmapManager file;
    // The last preview is also saved in the library's preview folder, and that file holds the same
    // pixels as picture 2.
    ASSERT_EQ(file.Load(d.library / "mpreview" / "__zavo__.bmp"), 1);
    EXPECT_EQ(Pixels(file), Pixels(d.dialog.pictures[2]));
    // The lit ball in the middle; the Advanced values do not reach the
    // preview, a brighter diffuse term does.
    int r = 0, g = 0, b = 0;
    first.GetPixel(20, 20, r, g, b);
    EXPECT_GT(r, 60);
    EXPECT_EQ(Pixels(d.dialog.pictures[1]), Pixels(first));
    EXPECT_NE(Pixels(d.dialog.pictures[2]), Pixels(first));
    // Rendering leaves no file behind in the working directory.
    EXPECT_TRUE(fs::is_empty(d.work.path()));
  }
}

TEST(PhongMaterialModule, APreviewThatCannotBeMadeLeavesThePicture) {
  struct Case {
    const char* name;
    const char* fastScene;  // null: no file
    std::vector<int> breaks;  // the user-break answers, in order
    const char* message;
  };
  // An empty scene text keeps the fixture's fast scene, so in the last two cases only the
  // user-break answers decide the outcome: a break while loading is reported as an error, while a
  // break while rendering stops without a message.
  const Case cases[] = {
      {"no preview scene", nullptr, {}, "Error in preview"},
      {"no material preview", "{ material\n\tname other;\n\tmodel { phong Kd 0.5; }\n}\n.\n", {}, "Error in preview"},
      {"unreadable scene", "{ object\n\tname ;\n}\n.\n", {}, "Error in preview"},
      {"user break while loading", "", {1}, "Error in preview"},
      // The reader asks once for each of the eight sections and at the end.
      {"user break while rendering", "", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhongDocument d;
    const fs::path fast = d.library / "mpreview" / "fast.qz";
    if (c.fastScene == nullptr) {
      fs::remove(fast);
    } else if (*c.fastScene != '\0') {
      WriteFile(fast, c.fastScene);
    }
    // The system fake hands out the break answers in order, one for each user-break check.
    d.doc.fakes.system.breaks.assign(c.breaks.begin(), c.breaks.end());
    CG_NamedMaterial& glass = d.AddMaterial("glass");
    d.Modify(glass, {}, {"preview"}, false);
    EXPECT_EQ(d.Messages(), c.message != nullptr ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    // Even when the preview fails, the working directory ends up back at the test's work folder.
    EXPECT_EQ(fs::current_path(), d.work.path());
    EXPECT_FALSE(fs::exists(d.library / "mpreview" / "__zavo__.bmp"));
    BitmapManager blank;
    blank.Create(50, 50);
    EXPECT_EQ(Pixels(d.dialog.pictures[0]), Pixels(blank));
  }
}

// The material file of "Put in library", read back by the scene reader.
CG_MaterialPhong ReadLibraryMaterial(const fs::path& file, const char* name) {
  // A full registry is built so that the scene reader knows the phong model.
  CG_ModelRegistry registry;
  BuildRegistry(registry);
  CG_GraphicScene scene(registry);
  std::istringstream in(ReadFile(file));
  EXPECT_NE(scene.Get(in), 0);
  const CG_NamedMaterial* material = scene.GetMaterials().Find(name);
  const auto* phong = material != nullptr ? dynamic_cast<const CG_MaterialPhong*>(material->model) : nullptr;
  EXPECT_NE(phong, nullptr);
  // A missing material, or one with another model, records a failure and returns a default model,
  // so the callers' checks fail instead of dereferencing null.
  return phong != nullptr ? *phong : CG_MaterialPhong();
}

TEST(PhongMaterialModule, PutInLibraryWritesTheModifiedMaterialsFile) {
  for (const bool relative : {false, true}) {
    SCOPED_TRACE(relative ? "library ." : "absolute library");
    PhongDocument d(relative);
    const fs::path before = fs::current_path();
    CG_NamedMaterial& glass = d.AddMaterial("glass");
    const std::string kept = Written(glass);
    // The edits include a new name and a Kh value, to show which of the dialog's values reach the
    // library file.
    d.Modify(glass, {{"name", "other"}, {kKd, "0.45"}, {"n (specular-reflection exponent)", "30.2"},
                     {"Od (diffuse color)", "0.9 1 0.9"}, {"Advanced/Kh", "0.8"}},
             {"Advanced/Put in library"}, false);
    EXPECT_TRUE(d.Messages().empty());
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(Written(glass), kept);  // Cancel: the file stays, the material is unchanged
    // The file is named after the material's current name, not after the edited name.
    EXPECT_FALSE(fs::exists(d.library / "material" / "other.qz"));

    const fs::path file = d.library / "material" / "glass.qz";
    const std::string text = ReadFile(file);
    // The file opens with the material header in the writer's tab layout and ends with the scene
    // terminator "\n}\n.\n".
    EXPECT_EQ(text.rfind("{ material\n\tname glass;\n\tmodel \t{ phong ", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 5), "\n}\n.\n");
    const CG_MaterialPhong stored = ReadLibraryMaterial(file, "glass");
    EXPECT_DOUBLE_EQ(stored.Kd, 0.45);
    // "30.2" is stored as the integer 30.
    EXPECT_EQ(stored.n, 30);
    EXPECT_DOUBLE_EQ(stored.Od.x, 0.9);
    // A field the dialog did not change keeps the template default of 0.2.
    EXPECT_DOUBLE_EQ(stored.Ks, 0.2);
    EXPECT_DOUBLE_EQ(stored.Kh, 0.2);  // the template's: the Advanced group is not read
  }
}

TEST(PhongMaterialModule, PutInLibraryReportsAFileItCannotWrite) {
  PhongDocument d;
  // A regular file where the "material" folder should be makes the write fail.
  WriteFile(d.library / "material", "a file where the folder should be");
  CG_NamedMaterial& glass = d.AddMaterial("glass");
  d.Modify(glass, {}, {"Advanced/Put in library"}, false);
  // The message names the full target path, and the file in the way is left untouched.
  EXPECT_EQ(d.Messages(), std::vector<std::string>{"Cannot write " + (d.library / "material" / "glass.qz").string()});
  EXPECT_EQ(ReadFile(d.library / "material"), "a file where the folder should be");
  EXPECT_EQ(fs::current_path(), d.work.path());
}

}  // namespace
}  // namespace zavo::test
