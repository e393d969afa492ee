// The table of the render modes: each name found once, only as written.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "render/render_modes.h"

namespace zavo::test {
namespace {

TEST(RenderModes, EachNameFindsItsOwnRow) {
  std::set<std::string> names;
  for (const RenderMode& mode : RenderModes()) {
    SCOPED_TRACE(mode.name);
    EXPECT_TRUE(names.insert(mode.name).second);
    EXPECT_EQ(FindRenderMode(mode.name), &mode);
    EXPECT_NE(mode.make, nullptr);
    // The images are BMP files.
    if (mode.image) EXPECT_STREQ(mode.extension, ".bmp");
  }
  EXPECT_EQ(names, (std::set<std::string>{"raytracing", "preview", "depth", "vrml", "tgl", "dxf", "t_analysis"}));
}

TEST(RenderModes, OnlyTheExactNameIsAMode) {
  for (const char* name : {"", "Raytracing", "DXF", "ray", "raytracing ", " depth", "t_analysis2", "wrl"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FindRenderMode(name), nullptr);
  }
  // A name cut at a NUL byte is not the mode before it.
  EXPECT_EQ(FindRenderMode(std::string("dxf\0x", 5)), nullptr);
}

}  // namespace
}  // namespace zavo::test
