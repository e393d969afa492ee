// The libraries of render parameters and fields (requests 83 and 85): the
// entries listed, the merge on OK, a folder that cannot be listed, Cancel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/requests/graphic_editor.h"
#include "editor_fakes.h"
#include "library_fixture.h"

namespace zavo::test {
namespace {

// Each case builds its own editor with undo off and its library directory set to a fresh
// LibraryFolder. Members are built in declaration order, so the library folder exists before the
// constructor body reads its path.
struct Document {
  Document() : editor(CG_GraphicEditor::Create(0)), driver(*editor) {
    fakes.AttachTo(*editor);
    editor->options.UseUndo = 0;
    editor->scene.SetLibraryDir(library.Path().c_str());
  }

  LibraryFolder library;
  std::unique_ptr<CG_GraphicEditor> editor;
  EditorFakes fakes;
  EditorDriver driver;
};

TEST(EditorLibraries, ListOnlySceneFilesByName) {
  struct Case {
    int request;
    const char* title;
    const char* tree;  // in byte order: capitals first
  };
  // The list shows only files ending in ".qz" in any case, by name without the extension, in byte
  // order. So "B" and "Lo" come before "a" and "hi", while "c.txt", "notes.txt" and the folder
  // "d.qzd" are left out.
  for (const Case& c : {Case{83, "Library param", "ListBox_obj Param =  [B|Lo|a|hi]"},
                        Case{85, "Library field", "ListBox_obj Field =  [B|a|f1]"}}) {
    SCOPED_TRACE(c.title);
    Document d;
    const std::string folder = c.request == 83 ? "param/" : "field/";
    d.library.Put(folder + "a.qz", "{ param\n  dimx 90;\n}\n.\n");
    d.library.Put(folder + "B.QZ", "{ param\n  dimx 91;\n}\n.\n");
    d.library.Put(folder + "c.txt", "not a scene\n");
    d.library.Put(folder + "d.qzd/x.qz", ".\n");
    // Cancel returns 0 and merges nothing: the width stays at 100 and the document stays
    // unmodified.
    d.fakes.dialog.AnswerCancel();
    EXPECT_EQ(d.driver.Request(c.request).result, 0);
    ASSERT_EQ(d.fakes.dialog.calls.size(), 1u);
    EXPECT_EQ(d.fakes.dialog.calls[0].title, c.title);
    EXPECT_EQ(d.fakes.dialog.calls[0].tree, std::vector<std::string>{c.tree});
    EXPECT_EQ(d.editor->scene.GetParam().dimx, 100);
    EXPECT_EQ(d.editor->files.modified, 0);
  }
}

// Choosing "hi" merges its fragment, and request 3 then reports 64 by 48. Choosing "f1" adds the
// object f1 to the scene and gives it an item in the editor.
TEST(EditorLibraries, OkMergesTheChosenFragment) {
  Document d;
  d.fakes.dialog.Answer({{{"Param", "hi"}}, {}, true});
  EXPECT_EQ(d.driver.Request(83).result, 1);
  const RequestResult size = d.driver.Request(3);
  EXPECT_EQ(size.value, 64);
  EXPECT_EQ(size.value2, 48);

  d.fakes.dialog.Answer({{{"Field", "f1"}}, {}, true});
  EXPECT_EQ(d.driver.Request(85).result, 1);
  EXPECT_NE(d.editor->scene.FindObject("f1"), nullptr);
  EXPECT_NE(d.editor->FindItem(d.editor->scene.FindObject("f1")), nullptr);
  EXPECT_EQ(d.driver.Request(76).result, 1);
}

// A library path that does not exist lists no entries. OK with nothing chosen still returns 1 and
// leaves the width at 100.
TEST(EditorLibraries, AFolderThatCannotBeListedOffersNothing) {
  Document d;
  d.editor->scene.SetLibraryDir((d.library.Path() + "/missing").c_str());
  d.fakes.dialog.Answer({{}, {}, true});
  EXPECT_EQ(d.driver.Request(83).result, 1);
  EXPECT_EQ(d.fakes.dialog.calls[0].tree, std::vector<std::string>{"ListBox_obj Param =  []"});
  EXPECT_EQ(d.editor->scene.GetParam().dimx, 100);
}

}  // namespace
}  // namespace zavo::test
