#pragma once

// The four views' state: the surface each shows on, its mode, the world box
// it shows, the active view and what the views draw besides the items. The
// document holds it (EditorDocument::views); only editor/views writes it,
// every folder may read it (scripts/check_editor_layers.sh).

class CG_WireFrameImage;

namespace zavo {

struct ViewSet {
  CG_WireFrameImage* image[4] = {nullptr, nullptr, nullptr, nullptr};
  int mode[4] = {0, 0, 0, 0};  // 0 off, 1 Preview, 2 Top, 3 Side, 4 Front
  // The world box each view shows: minimum x, y, z, then maximum x, y, z.
  double box[4][6] = {{-10, -10, -10, 10, 10, 10}, {-10, -10, -10, 10, 10, 10},
                      {-10, -10, -10, 10, 10, 10}, {-10, -10, -10, 10, 10, 10}};
  int active = -1;    // the view clicks select in; -1: none
  int markSize = 4;   // half size in pixels of the marks in the views
  int showAxes = 0;   // the parallel views draw the lines through the origin

  // A new document has no active view.
  void ForgetScene() { active = -1; }
};

}  // namespace zavo
