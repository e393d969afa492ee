// Request 86: the active view shows a chosen object's bounding box.

#include <cmath>

#include "editor/views/editor_views.h"

// Nothing changes and 0 is answered when no object is chosen or the chosen name finds no object in
// the scene.
int EditorViews::FitViewToObject() {
  charString chosen;
  if (ChooseObject(chosen) == 0) return 0;
  CG_GraphicObject* object = scene.FindObject(chosen.Text());
  if (object == nullptr) return 0;
  GEO_Box box;
  // Only a box from GetBox with all six bounds finite counts; otherwise the message shows, 0 is
  // answered and no view changes.
  const bool limited = CG_GraphicObject::GetBox(object, box) != 0 && std::isfinite(box.xmin) &&
                       std::isfinite(box.xmax) && std::isfinite(box.ymin) && std::isfinite(box.ymax) &&
                       std::isfinite(box.zmin) && std::isfinite(box.zmax);
  if (!limited) {
    Message("FindObject fail!\nUnlimited object.");
    return 0;
  }
  // With no active view (-1), view 0 takes the box, stored as minimum x, y, z then maximum x, y,
  // z.
  const int view = views.active < 0 ? 0 : views.active;
  double* target = views.box[view];
  target[0] = box.xmin;
  target[1] = box.ymin;
  target[2] = box.zmin;
  target[3] = box.xmax;
  target[4] = box.ymax;
  target[5] = box.zmax;
  ShowViewAnew(view);
  return 1;
}
