// Grid snapping.

#include <cmath>

#include "editor/commands/editor_commands.h"

void EditorCommands::SnapToGrid(Point3D& point) const {
  if (options.UseGrid == 0) return;
  const double d = options.GridDim;
  // A spacing of 0 (or one that is not a number) has no grid to snap to.
  if (d == 0.0 || !std::isfinite(d)) return;
  point = Point3D(std::floor(point.x / d) * d, std::floor(point.y / d) * d, std::floor(point.z / d) * d);
}

