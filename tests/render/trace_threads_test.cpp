// The one rule for the threads that trace a render's pixels: the scene's
// threads, at most one a row, and one thread for the renders whose image
// depends on the order of the random draws or on a lamp's own state.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "render/render_fixtures.h"

namespace zavo::test {
namespace {

struct ThreadCase {
  const char* what;
  int count;         // SetThreadCount
  int dimy;
  int antiAlias;
  int spreadRays;    // UseDistribuiteTS
  bool areaLamp;
  int traced;        // TraceThreads; 0: one a core, at most one a row
};

TEST(TraceThreads, OneRuleForEveryRender) {
  const ThreadCase cases[] = {
      {"the count set", 3, 40, 0, 0, false, 3},
      {"adaptive anti-aliasing", 5, 40, 2, 0, false, 5},
      {"at most one a row", 8, 3, 0, 0, false, 3},
      {"no rows", 4, 0, 0, 0, false, 1},
      {"one a core", 0, 100000, 0, 0, false, 0},
      {"one a core, one row", 0, 1, 0, 0, false, 1},
      {"a negative count is one a core", -2, 100000, 0, 0, false, 0},
      {"distributed sampling", 4, 40, -1, 0, false, 1},
      {"spread rays", 4, 40, 0, 1, false, 1},
      {"an area lamp", 4, 40, 0, 0, true, 1},
      {"an area lamp, one a core", 0, 40, 2, 0, true, 1},
  };
  const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  for (const ThreadCase& c : cases) {
    SCOPED_TRACE(c.what);
    RenderScene f;
    std::string text = "{ object\n\tname ball;\n\tmodel { sphere center ( 0.5 , 0.5 , -3 ); radius 0.5; }\n}\n";
    if (c.areaLamp) text += "{ object\n\tname panel;\n\tmodel { arealamp p (-1,-1,10); p (1,-1,10); p (1,1,10); }\n}\n";
    ASSERT_EQ(f.Load(text + "."), 1);
    f.scene.SetThreadCount(c.count);
    GParam& param = f.scene.GetParam();
    param.dimy = c.dimy;
    param.anti_alias = c.antiAlias;
    param.UseDistribuiteTS = c.spreadRays;
    f.scene.PrepareTraceData();
    const int expected = c.traced != 0 ? c.traced : std::min(cores, std::max(c.dimy, 1));
    EXPECT_EQ(f.scene.TraceThreads(), expected);
    // The scene's other work takes the count set, or one a core.
    EXPECT_EQ(f.scene.Threads(), c.count > 0 ? c.count : cores);
  }
}

}  // namespace
}  // namespace zavo::test
