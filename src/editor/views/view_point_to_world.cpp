/*
 * Turns a pixel or a fraction of a Top, Side or Front view into a world point on that view's
 * window. ViewPointToWorld divides the pixel by the image size and passes the fraction to
 * ViewFractionToWorld. That function fits a copy of the stored box to the image's proportions and
 * interpolates along the two axes of the view's mode. The unseen axis gets the box centre. Both
 * return 0 when the view index or image is unusable, and the second also returns 0 for modes other
 * than 2 to 4.
 */
#include "editor/views/editor_views.h"

int EditorViews::ViewPointToWorld(int view, int x, int y, Point3D& point, int& horizontal, int& vertical,
                                       int& flip) const {
  if (view < 0 || view > 3 || views.image[view] == nullptr) return 0;
  const int width = views.image[view]->GetWidth();
  const int height = views.image[view]->GetHeight();
  if (width < 1 || height < 1) return 0;
  return ViewFractionToWorld(view, static_cast<double>(x) / width, static_cast<double>(y) / height, point,
                             horizontal, vertical, flip);
}

int EditorViews::ViewFractionToWorld(int view, double fx, double fy, Point3D& point, int& horizontal,
                                          int& vertical, int& flip) const {
  if (view < 0 || view > 3 || views.image[view] == nullptr) return 0;
  const int mode = views.mode[view];
  if (mode < 2 || mode > 4) return 0;
  const int width = views.image[view]->GetWidth();
  const int height = views.image[view]->GetHeight();
  if (width < 1 || height < 1) return 0;
  int a = 0, b = 1, flag = 0;
  GetViewAxes(mode, a, b, flag);
  double box[6];
  for (int i = 0; i < 6; ++i) box[i] = views.box[view][i];
  FitWindowToView(box, width, height, a, b);
  double p[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
  p[a] = box[a] + (box[a + 3] - box[a]) * fx;
  // With a flipped vertical axis, fy 0 is the box maximum: for a box from -10 to 10, fy 0.25 gives
  // 10 - 20 × 0.25 = 5 instead of -5.
  p[b] = flag == 0 ? box[b] + (box[b + 3] - box[b]) * fy : box[b + 3] - (box[b + 3] - box[b]) * fy;
  point = Point3D{p[0], p[1], p[2]};
  horizontal = a;
  vertical = b;
  flip = flag;
  return 1;
}
