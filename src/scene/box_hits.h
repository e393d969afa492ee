#pragma once

// The record of a box's hits: what the box model answers with, and what the
// renderer's nearest search fills straight, without the virtual calls of an
// object's test and record, with the same result.

#include "geometry/box.h"
#include "scene/graphic_object.h"

namespace zavo {

// The hits of one ray: count (0 to 2) and the crossings (parameter and side
// 0 xmin, 1 xmax, 2 ymin, 3 ymax, 4 zmin, 5 zmax), nearest first.
class BoxHits : public CG_GraphicObjectIntrInfo {
public:
  double Value(int i) const final { return hits[i == 1 ? 1 : 0].t; }
  int Count() const final { return count; }

  int count = 0;
  BoxHitRecord hits[2];
};

}  // namespace zavo
