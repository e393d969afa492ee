// The sphere's tessellation into an inline boundary-mesh object.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/mesh_builders.h"
#include "geometry/ray.h"
#include "models/core/brep.h"
#include "models/core/sphere.h"

namespace {

// Tessellation densities: below 2 the mesh has no ring; above the largest
// the mesh would not fit in memory. The stored div stays as read.
constexpr int kMinTessellationDiv = 2;
constexpr int kMaxTessellationDiv = 1000;

}  // namespace

int GSphere::Tessellate(zavo::DeclassedParts& parts) const {
  std::unique_ptr<CG_GraphicObjectCommData> data = NewCommData();
  if (!data) return 0;
  // div meridians at the angles 2 pi j / div, each from the +z pole to the
  // -z pole in div steps of pi / div: the poles once, div - 1 rings between.
  const int div = std::clamp(div_, kMinTessellationDiv, kMaxTessellationDiv);
  const double step = 2.0 * std::numbers::pi / div;
  const auto at = [this](const Point3D& d) { return Ray::FromDirection(shape_.center, d).PointAt(shape_.radius); };
  std::vector<Point3D> rings;
  rings.reserve(static_cast<std::size_t>(div) * static_cast<std::size_t>(div - 1));
  for (int i = 1; i < div; ++i) {
    const double theta = i * step / 2.0;
    for (int j = 0; j < div; ++j) {
      const double phi = j * step;
      rings.push_back(at({std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta), std::cos(theta)}));
    }
  }
  CG_BRepDescription mesh;
  mesh.isInline = 1;
  mesh.mesh = MakeRevolutionBRep(name.Text(), at({0.0, 0.0, 1.0}), rings, static_cast<std::uint32_t>(div),
                                 at({0.0, 0.0, -1.0}));
  mesh.costr = 0.0;
  mesh.progress = progress_;
  parts.SetSize(1);
  parts[0].object = new GBRep(*data, mesh);
  parts[0].owned = 1;
  return 1;
}

