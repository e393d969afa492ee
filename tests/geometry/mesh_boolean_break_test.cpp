// A user break during a mesh boolean: whichever step it comes in, the
// operation ends with the empty mesh, never a part of the result.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/user_break.h"
#include "geometry/mesh_boolean.h"
#include "mesh_fixtures.h"
#include "solid_meshes.h"

namespace {

// A break source that says yes at its polls-th poll (a poll comes every few
// milliseconds), and a watch for the run.
class BreakAtPoll {
public:
  explicit BreakAtPoll(int polls) {
    zavo::SetBreakSource([this, polls] { return ++asked == polls; });
  }
  ~BreakAtPoll() { zavo::SetBreakSource({}); }

  int asked = 0;
  const zavo::BreakWatch watch;
};

TEST(MeshBooleanBreak, ABreakLeavesTheEmptyMeshOrTheWholeResult) {
  const auto a = zavo::test::SphereMesh({0, 0, -5}, 1.3, 160);
  const auto b = zavo::test::SphereMesh({0.9, 0.55, -4.1}, 0.95, 160);
  const std::string whole = zavo::test::WritePbrep(*MeshSubtract(*a, *b), 0);
  int broken = 0;
  for (const int polls : {2, 6, 20, 60, 180}) {
    SCOPED_TRACE(polls);
    zavo::test::Recorder progress;
    const zavo::MeshBooleanProgressScope scope(&progress);
    std::string text;
    {
      BreakAtPoll stop(polls);
      const auto result = MeshSubtract(*a, *b);
      text = zavo::test::WritePbrep(*result, 0);
      if (stop.asked >= polls) {
        ++broken;
        EXPECT_EQ(result->faces.Count(), 0u);
        EXPECT_STREQ(result->name.Text(), "intr");
      }
    }
    EXPECT_TRUE(text == whole || text == zavo::test::WritePbrep(BRepModel3("intr"), 0));
    // A break in the first milliseconds stops the intersections: no
    // "Wait..." follows.
    if (polls == 2) {
      for (const std::string& t : progress.texts) EXPECT_EQ(t.rfind("Computing intrs ", 0), 0u) << t;
    }
  }
  EXPECT_GE(broken, 1);
}

// The last steps (reading the result back, closing its gaps) poll too: a
// break in them must not leave a half-repaired result. The polls of an
// unbroken run say where the end lies; breaks are asked around it.
TEST(MeshBooleanBreak, ABreakNearTheEndLeavesTheEmptyMeshOrTheWholeResult) {
  const auto a = zavo::test::SphereMesh({0, 0, -5}, 1.3, 160);
  const auto b = zavo::test::SphereMesh({0.9, 0.55, -4.1}, 0.95, 160);
  int polls = 0;
  std::string whole;
  {
    zavo::SetBreakSource([&polls] { return ++polls < 0; });
    const zavo::BreakWatch watch;
    whole = zavo::test::WritePbrep(*MeshSubtract(*a, *b), 0);
  }
  zavo::SetBreakSource({});
  const std::string empty = zavo::test::WritePbrep(BRepModel3("intr"), 0);
  for (const int at : {polls - 2, polls - 1, polls, polls + 1}) {
    if (at < 1) continue;
    SCOPED_TRACE(at);
    BreakAtPoll stop(at);
    const auto result = MeshSubtract(*a, *b);
    const std::string text = zavo::test::WritePbrep(*result, 0);
    if (stop.asked >= at) {
      EXPECT_EQ(text, empty);
    } else {
      EXPECT_EQ(text, whole);
    }
  }
}

}  // namespace
