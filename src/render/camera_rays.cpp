// The camera geometry of the ray tracer: the eye point and the points of the
// view plane that the rays of the pixels go through.

#include <cstring>

#include "render/pixel_row.h"
#include "scene/scene.h"

namespace {

struct Axes {
  Point3D U, V, N;
};

Axes ComputeViewAxes(const Point3D& vpn, const Point3D& vup) {
  Axes axes;
  axes.N = vpn * (1.0 / Length(vpn));
  const Point3D u = Cross(vup, vpn);
  axes.U = u * (1.0 / Length(u));
  axes.V = Cross(axes.N, axes.U);
  return axes;
}

// The axes of the last view a thread asked for are kept: the pixel loops ask
// for every pixel or row. The view's directions are compared bit for bit, so
// the answer is the one computed afresh.
Axes ViewAxes(const CG_ViewReference& view) {
  struct Last {
    Point3D vpn, vup;
    Axes axes;
    bool valid = false;
  };
  thread_local Last last;
  if (!last.valid || std::memcmp(&last.vpn, &view.vpn, sizeof(Point3D)) != 0 ||
      std::memcmp(&last.vup, &view.vup, sizeof(Point3D)) != 0) {
    last.vpn = view.vpn;
    last.vup = view.vup;
    last.axes = ComputeViewAxes(view.vpn, view.vup);
    last.valid = true;
  }
  return last.axes;
}

}  // namespace

Point3D CG_GraphicScene::EyePoint() const {
  const CG_ViewReference& view = viewReference_;
  const Axes axes = ViewAxes(view);
  return view.vrp + view.prp.x * axes.U + view.prp.y * axes.V + view.prp.z * axes.N;
}

zavo::PixelRow::PixelRow(const CG_GraphicScene& scene, double y) {
  const CG_ViewReference& view = scene.GetViewReference();
  const GParam& param = scene.GetParam();
  const Axes axes = ViewAxes(view);
  const double v = view.vmin + (view.vmax - view.vmin) / param.dimy * (param.dimy - y);
  vrp_ = view.vrp;
  U_ = axes.U;
  vV_ = v * axes.V;
  umin_ = view.umin;
  du_ = (view.umax - view.umin) / param.dimx;
}

Point3D CG_GraphicScene::PixelRay(double x, double y) const { return zavo::PixelRow(*this, y).At(x); }
