// The Preview view shows what the ray-traced image shows: the pixels that
// its wire frame covers lie on the objects of the image, scaled to the view
// (the image frame is the largest rectangle of its proportions in the view,
// centred), and reach as far as
// they do, for a parallel (type 0) and a perspective (type 1) view record.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/temp_dir.h"
#include "editor/requests/graphic_editor.h"
#include "editor_fakes.h"
#include "geometry/bitmap_manager.h"

namespace zavo::test {
namespace {

// Spheres and boxes in front of the view plane, as a user lays out a first
// scene: dimx 120 by dimy 90, a plain background.
std::string Scene(const std::string& view) {
  return view +
         "{ param\n  render raytracing;\n  mode 1;\n  dimx 120;\n  dimy 90;\n  backcolor (0.1,0.2,0.3);\n"
         "  ambientcolor (0.6,0.6,0.6);\n}\n"
         "{ material\n\tname red;\n\tmodel { phong Ka 0.6; Kd 0.3; Ks 0; Od (0.85,0.15,0.1); }\n}\n"
         "{ object\n\tname ball;\n\tmaterial red;\n"
         "\tmodel { sphere center ( -0.7 , -0.65 , -4.5 ); radius 0.85; }\n}\n"
         "{ object\n\tname chrome;\n\tmaterial red;\n"
         "\tmodel { sphere center ( 1.7 , -0.8 , -5.5 ); radius 0.7; }\n}\n"
         "{ object\n\tname crate;\n\tmaterial red;\n"
         "\tmodel { box xmin 0.1; xmax 1.1; ymin -1.5; ymax -0.5; zmin -7.5; zmax -6.5; }\n}\n"
         "{ lamp\n\tname sun;\n\tmodel { pointlamp\npos ( -4 , 6 , 3 );\n\tcolor (1,1,0.95);\n}\n}\n.\n";
}

struct Framing {
  const char* name;
  std::string view;  // "{ vrc" section; empty: the default record (type 0)
  int width, height;  // the Preview view
};

struct Box2 {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  void Add(int x, int y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
};

TEST(PreviewImageFraming, TheWireFrameCoversWhatTheImageShows) {
  const Framing framings[] = {
      {"default parallel record, wide view", "", 301, 181},
      {"parallel record, tall view",
       "{ vrc\n\tvrp ( 0 , 0 , 0 );\n\tprp ( 0.25 , -0.1 , 1.6 );\n\tvup ( 0 , 1 , 0 );\n\tvpn ( 0 , 0 , 1 );\n"
       "\tumax 1.1;\n\tumin -0.7;\n\tvmax 0.3;\n\tvmin -1.05;\n\ttype 0;\n\tf 1;\n\tb 0;\n\tfon 0;\n\tbon 0;\n}\n",
       181, 263},
      {"perspective record, turned",
       "{ vrc\n\tvrp ( 0.3 , 0.4 , 1.5 );\n\tprp ( 0 , 0 , 2.2 );\n\tvup ( 0 , 1 , 0 );\n"
       "\tvpn ( 0.2 , 0.15 , 1 );\n\tumax 1.3;\n\tumin -1.3;\n\tvmax 0.975;\n\tvmin -0.975;\n\ttype 1;\n\tf 1;\n"
       "\tb 0;\n\tfon 0;\n\tbon 0;\n}\n",
       301, 221},
  };
  for (const Framing& f : framings) {
    SCOPED_TRACE(f.name);
    TempDir dir;
    std::unique_ptr<CG_GraphicEditor> editor = CG_GraphicEditor::Create(0);
    EditorFakes fakes;
    fakes.AttachTo(*editor);
    RecordingWireFrameImage preview(f.width, f.height);
    editor->SetView(0, &preview, 1);
    editor->options.UseColor = 0;
    // The scene's own view record: no camera object.
    editor->DeleteObjectNamed("camera");
    ASSERT_EQ(ReadWithItems(*editor, Scene(f.view)), 1);
    editor->ProjectAllItems();
    editor->views.image[0]->Fill(255, 255, 255);
    editor->RefreshView(0);

    // The render leaves its hierarchy cache and log in the working directory.
    ScopedCwd inDir(dir.path());
    ASSERT_EQ(editor->scene.SetOutputImage((dir / "traced").c_str()), 1);
    ASSERT_EQ(editor->scene.Render(), 1);
    BitmapManager traced;
    ASSERT_EQ(traced.Load(dir / "traced.bmp"), 1);
    const int dimx = traced.Width(), dimy = traced.Height();
    ASSERT_EQ(dimx, 120);
    int r0 = 0, g0 = 0, b0 = 0;
    traced.GetPixel(0, 0, r0, g0, b0);
    const auto onObject = [&](int x, int y) {
      int r = 0, g = 0, b = 0;
      return traced.GetPixel(x, y, r, g, b) != 0 && (r != r0 || g != g0 || b != b0);
    };

    // Image pixel (x, y) lies at view pixel (halfW + s (x - dimx/2), halfH + s (y - dimy/2)),
    // s = min(2 halfW / dimx, 2 halfH / dimy).
    const int halfW = f.width / 2, halfH = f.height / 2;
    const double s = std::min(2.0 * halfW / dimx, 2.0 * halfH / dimy);
    Box2 image;
    for (int y = 0; y < dimy; ++y) {
      for (int x = 0; x < dimx; ++x) {
        if (!onObject(x, y)) continue;
        const int cx = static_cast<int>(halfW + s * (x + 0.5 - dimx / 2.0));
        const int cy = static_cast<int>(halfH + s * (y + 0.5 - dimy / 2.0));
        if (cx >= 0 && cy >= 0 && cx < f.width && cy < f.height) image.Add(cx, cy);
      }
    }
    ASSERT_GE(image.right, 0) << "the image shows no object";

    Box2 drawn;
    long covered = 0, outside = 0;
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) {
        if (preview.image.Pixel(x, y) == RasterPixel{255, 255, 255}) continue;
        // The title is no object.
        if (y < 20 && x > f.width - 80) continue;
        drawn.Add(x, y);
        ++covered;
        const int ix = static_cast<int>((x + 0.5 - halfW) / s + dimx / 2.0);
        const int iy = static_cast<int>((y + 0.5 - halfH) / s + dimy / 2.0);
        bool near = false;
        for (int dy = -2; dy <= 2 && !near; ++dy) {
          for (int dx = -2; dx <= 2 && !near; ++dx) near = onObject(ix + dx, iy + dy);
        }
        if (!near) ++outside;
      }
    }
    ASSERT_GT(covered, 50) << "the Preview shows no object";
    EXPECT_LE(outside, covered / 100) << outside << " of " << covered << " drawn pixels off the objects";
    const int tolerance = static_cast<int>(2 * s) + 2;
    EXPECT_NEAR(drawn.left, image.left, tolerance);
    EXPECT_NEAR(drawn.right, image.right, tolerance);
    EXPECT_NEAR(drawn.top, image.top, tolerance);
    EXPECT_NEAR(drawn.bottom, image.bottom, tolerance);
  }
}

}  // namespace
}  // namespace zavo::test
