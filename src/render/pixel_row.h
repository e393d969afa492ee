#pragma once

// The points of the view plane along one row of the image: what
// CG_GraphicScene::PixelRay gives for each x of that row, the same numbers,
// with what the points of a row share worked out once.

#include "geometry/point3d.h"

class CG_GraphicScene;

namespace zavo {

class PixelRow {
public:
  // The row at y (in pixels from the top, as PixelRay takes it).
  PixelRow(const CG_GraphicScene& scene, double y);

  // PixelRay (x, y).
  Point3D At(double x) const {
    const double u = umin_ + du_ * x;
    return vrp_ + u * U_ + vV_;
  }

private:
  Point3D vrp_, U_, vV_;
  double umin_ = 0.0, du_ = 0.0;
};

}  // namespace zavo
