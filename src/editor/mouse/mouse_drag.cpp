// The values of the mouse manipulation's drags.

#include "editor/mouse/mouse_drag.h"

#include "editor/document/graphic_editor.h"

namespace zavo {

// Every mode but the two rotate and the two scale modes gives kMove, Select, NewCenter and the
// camera modes included.
DragKind DragKindOfMode(MouseMode mode) {
  switch (mode) {
    case MouseMode::RotateObject:
    case MouseMode::RotateLamp:
      return DragKind::kRotate;
    case MouseMode::ScaleObject:
    case MouseMode::ScaleLamp:
      return DragKind::kScale;
    default:
      return DragKind::kMove;
  }
}

// Any axis other than 0 or 1 gives z.
double& Coordinate(Point3D& point, int axis) { return axis == 0 ? point.x : axis == 1 ? point.y : point.z; }

bool DragValue(const CG_GraphicEditor& editor, DragKind kind, int view, int x, int y, Point3D& value) {
  Point3D start;
  int a = 0, b = 1, flip = 0;
  if (editor.ViewPointToWorld(editor.drag.view, editor.drag.startX, editor.drag.startY, start, a, b, flip) == 0) {
    return false;
  }
  switch (kind) {
    case DragKind::kMove: {
      Point3D end;
      if (editor.ViewPointToWorld(view, x, y, end, a, b, flip) == 0) return false;
      value = end - start;
      return true;
    }
    case DragKind::kRotate:
      value = Point3D{0, 0, 0};
      // 3 - a - b is the axis the drag view does not show: shown axes x and z (a = 0, b = 2) give
      // 1, so the turn is about y.
      Coordinate(value, 3 - a - b) = CG_GraphicEditor::DragAngle(editor.drag.startX, x);
      return true;
    case DragKind::kScale: {
      const double s = CG_GraphicEditor::DragScale(editor.drag.startX, x);
      value = Point3D{s, s, s};
      return true;
    }
  }
  // Reached only by a kind outside the three enumerators, with value left untouched.
  return false;
}

}  // namespace zavo
