// Inserting a scene file, a library fragment or a Prolog term into a scene
// that has some of its names already: the newcomers go in under a free name,
// and the user is told of every renaming, of what stayed out and of a text
// that did not read.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../document_fixture.h"
#include "models/core/point_lamp.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

// A part a user keeps in its own file: a ball, its lamp, its material (and
// the material "standard" every scene of the editor carries, see below).
constexpr const char* kPart =
    "{ material name brick; model { phong Ka 0.2; Kd 0.7; Ks 0.05; Od (0.7,0.3,0.2); } }\n"
    "{ object name ball; material brick; model { sphere center ( 2.5 , 0.75 , -1.25 ); radius 0.6; } }\n"
    "{ object name ball_2; model { sphere center ( -2.5 , 0.75 , -1.25 ); radius 0.6; } }\n"
    "{ lamp name sun; model { pointlamp\npos ( -4 , 6 , 3 );\n\tcolor (1,1,0.95);\n}\n}\n"
    ".\n";

class MergeNames : public DocumentTest {
protected:
  // The part as the editor saves it: with the editor's own "standard".
  MergeNames() {
    // Only what the merges say: no word of the undo history.
    editor->options.UseUndo = 0;
    std::ostringstream standard;
    editor->scene.GetMaterials().Find("standard")->Write(standard);
    WriteFile("part.qz", standard.str() + "\n" + kPart);
  }
};

TEST_F(MergeNames, ClashingObjectsAndLampsGoInUnderAFreeName) {
  ASSERT_EQ(driver.Request(69, "part.qz").result, 0);
  EXPECT_TRUE(fakes.system.messages.empty()) << fakes.system.messages.front();
  // The same part a second time: every object and the lamp again, renamed.
  ASSERT_EQ(driver.Request(69, "part.qz").result, 0);
  for (const char* name : {"ball", "ball_2", "ball_3", "ball_2_2"}) {
    SCOPED_TRACE(name);
    CG_GraphicObject* object = editor->scene.FindObject(name);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(editor->FindItem(object), nullptr);
    EXPECT_TRUE(editor->layerSet.activeLayer->Holds(editor->FindItem(object)));
  }
  EXPECT_NE(editor->scene.FindLight("sun"), nullptr);
  EXPECT_NE(editor->scene.FindLight("sun_2"), nullptr);
  ASSERT_EQ(fakes.system.messages.size(), 1u);
  EXPECT_EQ(fakes.system.messages[0],
            "Names in use, inserted as:\nobject ball as ball_3\nobject ball_2 as ball_2_2\nlamp sun as sun_2");
  EXPECT_EQ(editor->files.modified, 1);
}

TEST_F(MergeNames, AMaterialThatDiffersIsToldToStayOut) {
  Read("{ material name brick; model { phong Ka 0.1; Kd 0.5; Od (0.5,0.5,0.5); } }\n.\n");
  const std::string before = SceneText();
  driver.Request(69, "part.qz");
  ASSERT_EQ(fakes.system.messages.size(), 1u);
  EXPECT_EQ(fakes.system.messages[0], "Names in use, not inserted:\nmaterial brick");
  // The scene's own brick is the one that stays.
  EXPECT_NE(SceneText().find("Od (0.5,0.5,0.5)"), std::string::npos);
  EXPECT_NE(before.find("Od (0.5,0.5,0.5)"), std::string::npos);
}

TEST_F(MergeNames, AFileThatDoesNotReadOrOpenIsReported) {
  WriteFile("broken.qz", "{ object name cut; model { sphere center ( 0 , 0 , 0 ); radius 1; } }\n{ objekt }\n.\n");
  driver.Request(69, "broken.qz");
  ASSERT_EQ(fakes.system.messages.size(), 1u);
  EXPECT_EQ(fakes.system.messages[0], "Error in loading.\n\nError Description : Unknown section\nError Line : 2\n");
  // What read before the error is in the scene, with its item.
  ASSERT_NE(editor->scene.FindObject("cut"), nullptr);
  EXPECT_NE(editor->FindItem(editor->scene.FindObject("cut")), nullptr);

  fakes.system.messages.clear();
  driver.Request(69, "gone.qz");
  EXPECT_EQ(fakes.system.messages, std::vector<std::string>{"Cannot open gone.qz"});
}

// The same rule for what a Prolog goal builds.
TEST_F(MergeNames, ATermOfATakenNameIsRenamed) {
  fakes.console.lines.clear();
  driver.Request(79);
  ASSERT_TRUE(fakes.console.handler);
  const std::string goal =
      "?-qz_createobject0(nsection(object, attribute(name, crate), attribute(material, standard), "
      "attribute(model, nsection(box, attribute(xmin, 1.5), attribute(xmax, 2.5), attribute(ymin, 0.25), "
      "attribute(ymax, 2), attribute(zmin, 0.75), attribute(zmax, 1.25)))), x).";
  fakes.console.handler(goal.c_str());
  fakes.console.handler(goal.c_str());
  CG_GraphicObject* first = editor->scene.FindObject("crate");
  CG_GraphicObject* second = editor->scene.FindObject("crate_2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(editor->FindItem(first), nullptr);
  EXPECT_NE(editor->FindItem(second), nullptr);
  EXPECT_EQ(fakes.system.messages, std::vector<std::string>{"Names in use, inserted as:\nobject crate as crate_2"});
}

}  // namespace
}  // namespace zavo::test
