/*
 * Draws an item's lines on a view's surface: pen lines, or XOR lines in draw mode 2.
 */
#include "editor/views/item_lines.h"

#include <utility>

#include "editor/document/wire_frame_image.h"

namespace zavo {

void ItemLines::Line(int x1, int y1, int x2, int y2) {
  if (mode_ != 2) {
    surface_.PenLine(x1, y1, x2, y2);
    return;
  }
  // The same segment either way round.
  if (std::pair(x2, y2) < std::pair(x1, y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // A segment already drawn is skipped, since a second XOR line would erase the first.
  if (inverted_.emplace(x1, y1, x2, y2).second) surface_.DrawXorLine(x1, y1, x2, y2);
}

}  // namespace zavo
