// A break during a deep tree of reflected and refracted rays stops every ray
// of it: the render ends at once, without an image.

#include <gtest/gtest.h>

#include <string>

#include "foundation/user_break.h"
#include "render/render_fixtures.h"

namespace {

using zavo::test::RenderInTemp;
using zavo::test::RenderScene;

// Two large glass balls and a trace depth of 256: each hit spawns a reflected
// and a refracted ray, so the tree of one pixel never ends in practice.
const char kDeepTree[] =
    "{ param\n  render raytracing;\n  dimx 3;\n  dimy 2;\n  mode 256;\n  infltoll 0;\n}\n"
    "{ material\n\tname mirror;\n\tmodel { phong Ka 0.05; Kd 0.1; Ks 0.9; Kt 0.05; ni 1.3; Od (0.8,0.8,0.8); }\n}\n"
    "{ object\n\tname inner;\n\tmaterial mirror;\n\tmodel { sphere center ( 0.5 , 0.5 , -0.3 ); radius 3.7; }\n}\n"
    "{ object\n\tname outer;\n\tmodel { sphere center ( 0.7 , 0.3 , -2.1 ); radius 5.6; }\n}\n"
    "{ lamp\n\tname sun;\n\tmodel { pointlamp\npos ( -1.3 , 1.9 , 0.4 );\n\tcolor (1,1,0.95);\n}\n}\n.";

TEST(TraceBreak, ADeepRayTreeStopsOnceTheBreakIsSeen) {
  RenderScene f;
  ASSERT_EQ(f.Load(kDeepTree), 1);
  // The first poll comes at the first pixel; the second, a few milliseconds
  // later, inside its ray tree.
  int polls = 0;
  zavo::SetBreakSource([&polls] { return ++polls >= 2; });
  const int result = RenderInTemp(f);
  zavo::SetBreakSource({});
  EXPECT_EQ(result, 0);
}

}  // namespace
