// Names of new objects, lamps and materials: the name rule with its
// messages, the check against the scene and the numbered names.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor/requests/graphic_editor.h"
#include "editor_fakes.h"
#include "models/core/point_lamp.h"

namespace zavo::test {
namespace {

// The scene holds b1, obj000001, obj000002 and obj000004, plus the lamp l1. The gap at obj000003
// is what MakeUniqueName is expected to find.
class EditorNames : public ::testing::Test {
protected:
  EditorNames() : editor(CG_GraphicEditor::Create(0)) {
    fakes.AttachTo(*editor);
    std::istringstream in(
        "{ object name b1; model { box xmin 0.6; xmax 5.6; ymin 0.6; ymax 2.6; zmin 0.1; zmax 1.1; } }\n"
        "{ object name obj000001; model { box xmin 0; xmax 1; ymin 0; ymax 1; zmin 0; zmax 1; } }\n"
        "{ object name obj000002; model { box xmin 0; xmax 1; ymin 0; ymax 1; zmin 0; zmax 1.5; } }\n"
        "{ object name obj000004; model { box xmin 0; xmax 1; ymin 0; ymax 1; zmin 0; zmax 2.5; } }\n"
        ".\n");
    // Get answers 1 on success. The "." line ends the input, and the stream message shows the
    // parser's error if the read fails.
    EXPECT_EQ(editor->scene.Get(in), 1) << editor->scene.GetErrorMessage();
    CG_PointLampDescription lamp;
    lamp.pos = Point3D(-4, 6, 3);
    editor->scene.AddLight(std::make_unique<GPointLamp>("l1", nullptr, lamp));
  }

  std::unique_ptr<CG_GraphicEditor> editor;
  EditorFakes fakes;
};

// kind -1 calls CheckName alone. Kinds 0, 1 and 2 call CheckNewName, which checks objects, lamps
// and materials by their messages. "standard" exists though the read text has no materials. An
// invalid name with kind 0 gets the rule's message, not an existence message.
TEST_F(EditorNames, NamesAreCheckedWithTheirMessages) {
  struct Case {
    const char* name;
    int kind;     // -1: CheckName alone
    int answer;
    const char* message;  // null: none
  };
  const Case cases[] = {
      {"1abc", -1, 0, "'1abc' not a valid name\ncharacter '1' not valid."},
      {"a-b", -1, 0, "'a-b' not a valid name\ncharacter '-' not valid."},
      {"", -1, 0, "'' not a valid name\nnull string not valid."},
      {nullptr, -1, 0, "'' not a valid name\nnull string not valid."},
      {"_a1", -1, 1, nullptr},
      {"Zeta_9", -1, 1, nullptr},
      {"b 1", -1, 0, "'b 1' not a valid name\ncharacter ' ' not valid."},
      {"b1", 0, 0, "Object 'b1' exist."},
      {"l1", 1, 0, "Lamp 'l1' exist."},
      {"standard", 2, 0, "Material 'standard' exist."},
      {"b1", 1, 1, nullptr},   // a lamp may bear an object's name
      {"l1", 0, 1, nullptr},
      {"b2", 0, 1, nullptr},
      {"b1", 7, 1, nullptr},   // other kinds: the name rule only
      {"9b", 0, 0, "'9b' not a valid name\ncharacter '9' not valid."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
    // Clearing messages for every case makes each expectation see only that case's output.
    fakes.system.messages.clear();
    const int answer = c.kind < 0 ? editor->CheckName(c.name) : editor->CheckNewName(c.name, c.kind);
    EXPECT_EQ(answer, c.answer);
    if (c.message == nullptr) {
      EXPECT_TRUE(fakes.system.messages.empty());
    } else {
      EXPECT_EQ(fakes.system.messages, std::vector<std::string>{c.message});
    }
  }
}

// Starting from counter 0, candidate 1 is taken (counter becomes 1), then 2 is taken (counter
// becomes 2), then 3 is free and returned. Because 3 is never created, the next call offers it
// again with the counter still at 2.
TEST_F(EditorNames, UniqueNamesCountOnlyTheTakenCandidatesPassed) {
  charString name;
  editor->MakeUniqueName("obj", 0, name);
  EXPECT_STREQ(name.Text(), "obj000003");
  EXPECT_EQ(editor->nameCounters[0], 2);
  // Not taken yet: offered again.
  editor->MakeUniqueName("obj", 0, name);
  EXPECT_STREQ(name.Text(), "obj000003");
  EXPECT_EQ(editor->nameCounters[0], 2);
  // Each kind looks at its own list and counter.
  editor->MakeUniqueName("obj", 1, name);
  EXPECT_STREQ(name.Text(), "obj000001");
  EXPECT_EQ(editor->nameCounters[1], 0);

  // With the counter at 1000000 no six-digit number is left, so the name comes back empty and the
  // counter is unchanged. From 999998, the single remaining candidate is m999999.
  editor->nameCounters[0] = 1000000;
  editor->MakeUniqueName("obj", 0, name);
  EXPECT_STREQ(name.Text(), "");
  EXPECT_EQ(editor->nameCounters[0], 1000000);
  editor->nameCounters[2] = 999998;
  editor->MakeUniqueName("m", 2, name);
  EXPECT_STREQ(name.Text(), "m999999");
  editor->ResetDocument();
  EXPECT_EQ(editor->nameCounters[2], 0);
}

}  // namespace
}  // namespace zavo::test
