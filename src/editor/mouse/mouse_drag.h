#pragma once

// The value that the pointer's way from the drag start gives a mouse
// manipulation (the object and lamp drags), and the coordinates of a point by
// axis.

#include "editor/document/mouse_mode.h"
#include "geometry/point3d.h"

class EditorMouse;

namespace zavo {

enum class DragKind { kMove, kRotate, kScale };

// The kind of step of a drag's mouse mode.
DragKind DragKindOfMode(MouseMode mode);

// The step of a drag from the editor's drag start (in its drag view) to
// pixel (x, y) of the view:
// - move: the world point under (x, y) minus the one under the start, each
//   view giving the coordinate it does not show from its box centre;
// - rotate: the angle of EditorMouse::DragAngle on the axis that the
//   drag view does not show, 0 on the two it shows;
// - scale: the factor of EditorMouse::DragScale on all three axes.
// False, value untouched, when a view it needs is not a plane view.
bool DragValue(const EditorMouse& editor, DragKind kind, int view, int x, int y, Point3D& value);

// Coordinate 0 x, 1 y, 2 z of the point.
double& Coordinate(Point3D& point, int axis);

}  // namespace zavo
