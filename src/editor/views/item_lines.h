#pragma once

// The lines of one painting of an item: drawn with the painting's pen in draw
// modes 0 and 1, inverted in mode 2. An inverting painting inverts each
// segment once, however often the item's parts and edges repeat it (the
// front and back edges of a box fall on the same pixels in a parallel
// view): a segment inverted twice would vanish, and the inverted item with
// it. Inverting the same item again still restores the view.

#include <set>
#include <tuple>

class CG_WireFrameImage;

namespace zavo {

class ItemLines {
public:
  ItemLines(CG_WireFrameImage& surface, int mode) : surface_(surface), mode_(mode) {}
  void Line(int x1, int y1, int x2, int y2);

private:
  CG_WireFrameImage& surface_;
  int mode_;
  std::set<std::tuple<int, int, int, int>> inverted_;
};

}  // namespace zavo
