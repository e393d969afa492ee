// Saving a scene into another folder carries the model files that the
// import and mesh tools wrote into the working folder along with it.

#include <filesystem>
#include <string>
#include <vector>

#include "../document_fixture.h"
#include "editor/document/side_file_carry.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

const char kTriangle[] = "{ pbrep\nvertices\n3\n512345.25 0.1 0\n512345.75 0.1 0\n512345.25 0.7 0\nfaces\n1\n"
                         "{ 1\n\t{ 3 0 1 2}\n\n}\n}\n";
const char kOtherTriangle[] = "{ pbrep\nvertices\n3\n0 0 0\n1 0 0\n0 1 0\nfaces\n1\n{ 1\n\t{ 3 0 1 2}\n\n}\n}\n";

// A mesh of the working folder, a mesh inside a group, and one found along
// the model path.
const char kScene[] =
    "{ object name wing; model { brep name wing; } }\n"
    "{ object name team; model { group\n"
    "  { object name tail; model { brep name tail; } }\n"
    "} }\n"
    "{ object name stock; model { brep name stock; } }\n"
    ".\n";

class SideFileCarry : public DocumentTest {
protected:
  SideFileCarry() {
    WriteFile(dir / "wing.brp", kTriangle);
    WriteFile(dir / "tail.brp", kOtherTriangle);
    fs::create_directory(dir / "library");
    WriteFile(dir / "library" / "stock.brp", kOtherTriangle);
    fs::create_directory(dir / "elsewhere");
    editor->scene.SetModelPath("library");
    Read(kScene);
  }
};

TEST_F(SideFileCarry, SaveAsIntoAnotherFolderCopiesTheWorkingFoldersModels) {
  EXPECT_EQ(driver.Request(68, "elsewhere/hangar").result, 1);
  EXPECT_EQ(ReadFile(dir / "elsewhere" / "wing.brp"), kTriangle);
  EXPECT_EQ(ReadFile(dir / "elsewhere" / "tail.brp"), kOtherTriangle);
  // A model of the model path is found there from any folder.
  EXPECT_FALSE(fs::exists(dir / "elsewhere" / "stock.brp"));
  EXPECT_TRUE(fakes.winSupp.questions.empty());
  EXPECT_TRUE(fakes.system.messages.empty());
  // The plain save of the scene now elsewhere carries a changed mesh too,
  // asking first since the copy there differs.
  WriteFile(dir / "wing.brp", kOtherTriangle);
  fakes.winSupp.askAnswers = {1};
  editor->files.modified = 1;
  EXPECT_EQ(driver.Request(67, "").result, 1);
  EXPECT_EQ(ReadFile(dir / "elsewhere" / "wing.brp"), kOtherTriangle);
  EXPECT_EQ(fakes.winSupp.questions.size(), 1U);
}

TEST_F(SideFileCarry, AFileOfTheSameNameThereIsReplacedOnlyOnYes) {
  WriteFile(dir / "elsewhere" / "wing.brp", "the user's own wing\n");
  WriteFile(dir / "elsewhere" / "tail.brp", kOtherTriangle);  // the same: nothing to ask
  fakes.winSupp.askAnswers = {0};
  EXPECT_EQ(driver.Request(68, "elsewhere/hangar").result, 1);
  EXPECT_EQ(ReadFile(dir / "elsewhere" / "wing.brp"), "the user's own wing\n");
  ASSERT_EQ(fakes.winSupp.questions.size(), 1U);
  EXPECT_EQ(fakes.winSupp.questions[0].first,
            "File wing.brp exists in " + fs::weakly_canonical(dir / "elsewhere").string() +
                ".\nReplace it with the model of this scene?");
  fakes.winSupp.askAnswers = {1};
  EXPECT_EQ(driver.Request(68, "elsewhere/hangar").result, 1);
  EXPECT_EQ(ReadFile(dir / "elsewhere" / "wing.brp"), kTriangle);
}

TEST_F(SideFileCarry, AModelThatCannotBeCopiedIsNamedAndTheSceneIsSaved) {
  fs::create_directory(dir / "elsewhere" / "tail.brp");  // in the way of the copy
  fakes.winSupp.askAnswers = {1};
  EXPECT_EQ(driver.Request(68, "elsewhere/hangar").result, 1);
  EXPECT_TRUE(fs::exists(dir / "elsewhere" / "hangar.qz"));
  EXPECT_EQ(ReadFile(dir / "elsewhere" / "wing.brp"), kTriangle);
  EXPECT_EQ(LastMessage(), "The scene was saved, but these model files could not be copied to " +
                               fs::weakly_canonical(dir / "elsewhere").string() +
                               ": tail.brp.\nThe scene will not find them there.");
}

TEST_F(SideFileCarry, SavingIntoTheWorkingFolderCopiesNothing) {
  EXPECT_EQ(driver.Request(68, "hangar").result, 1);
  EXPECT_TRUE(fakes.winSupp.questions.empty());
  EXPECT_TRUE(fakes.system.messages.empty());
  EXPECT_EQ(SceneModelFiles(editor->scene),
            (std::vector<fs::path>{"wing.brp", "tail.brp", fs::path("library") / "stock.brp"}));
}

}  // namespace
}  // namespace zavo::test
