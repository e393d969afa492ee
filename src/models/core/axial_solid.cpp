/*
 * Holds what cylinders and cones share: radius, half-height high_, tessellation density and
 * progress interface, with a bounding box renewed whenever these are set. Ray hits come to
 * StoreHits as up to two candidates, which it filters and orders into an AxialSolidIntrInfo.
 * HitDetails reads that record back and chooses a normal by surface part. Tessellation builds a
 * ring of rim points and hands it to MakeRevolutionBRep as one GBRep, using the subclass hooks
 * TopPoint and HasTopRim.
 */
#include "models/core/axial_solid.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "geometry/mesh_builders.h"
#include "models/core/brep.h"

namespace zavo {

namespace {

// Tessellation densities: below 4 a ring has fewer than three points; above
// the largest the mesh would not fit in memory. The stored div stays as read.
constexpr int kMinTessellationDiv = 4;
constexpr int kMaxTessellationDiv = 1000;

}  // namespace

AxialSolid::AxialSolid(CG_GraphicObjectCommData& data, const AxialSolidDescription& description)
    : UniformModelObject(data),
      radius_(description.radius),
      high_(description.high),
      div_(description.div),
      progress_(description.progress) {
  RenewBounding();
}

void AxialSolid::RenewBounding() {
  // The box runs from -high to high, so high_ is a half-height.
  auto box = std::make_unique<BoundingBox>(Point3D{-radius_, -radius_, -high_});
  box->Extend({radius_, radius_, high_});
  bounding_ = std::move(box);
}

void AxialSolid::GetDescription(AxialSolidDescription& description) const {
  description.radius = radius_;
  description.high = high_;
  description.div = div_;
  description.progress = progress_;
}

void AxialSolid::SetDescription(const AxialSolidDescription& description) {
  radius_ = description.radius;
  high_ = description.high;
  div_ = description.div;
  progress_ = description.progress;
  RenewBounding();
}

void AxialSolid::HitDetails(const Ray& ray, CG_GraphicObjectIntrInfo& record, int index, CG_Material& material,
                            Point3D& point, Point3D& normal) const {
  const auto& hits = static_cast<const AxialSolidIntrInfo&>(record);
  point = ray.PointAt(record.Value(index));
  // Any index but 1 reads slot 0, matching Value.
  switch (hits.part[index == 1 ? 1 : 0]) {
    case kTopPart:
      normal = {0.0, 0.0, 1.0};
      break;
    case kBottomPart:
      normal = {0.0, 0.0, -1.0};
      break;
    default:
      normal = SideNormal(ray, point);
      break;
  }
  MapPoint(material, point);
  EvalTexture(point, normal);
}

int AxialSolid::StoreHits(AxialSolidIntrInfo& record, int n, const double t[2], const int part[2]) const {
  int kept = 0;
  for (int k = 0; k < n; ++k) {
    // Candidates behind the ray start or nearer than toll are dropped.
    if (t[k] < toll) continue;
    record.t[kept] = t[k];
    record.part[kept] = part[k];
    ++kept;
  }
  // For example, t = {7, 3} is stored as {3, 7}, with the parts swapped alongside.
  if (kept == 2 && record.t[1] < record.t[0]) {
    std::swap(record.t[0], record.t[1]);
    std::swap(record.part[0], record.part[1]);
  }
  record.count = kept;
  return kept;
}

int AxialSolid::DeclassToFaced(DeclassedParts& parts, int) { return Tessellate(parts); }

int AxialSolid::DeclassToTriangleMesh(DeclassedParts& parts) { return Tessellate(parts); }

int AxialSolid::DeclassToIndexedMesh(DeclassedParts& parts, int) { return Tessellate(parts); }

int AxialSolid::Tessellate(DeclassedParts& parts) const {
  std::unique_ptr<CG_GraphicObjectCommData> data = NewCommData();
  // Without a copy of the common data nothing is made, and parts is left as it was.
  if (!data) return 0;
  // div 2 becomes 4, giving three points a ring at 120° apart.
  const int n = std::clamp(div_, kMinTessellationDiv, kMaxTessellationDiv);
  // The n - 1 points split the full turn so 2 pi is not repeated: div 10 gives 9 points 40° apart.
  const double step = 2.0 * std::numbers::pi / (n - 1);
  const auto around = static_cast<std::uint32_t>(n - 1);
  std::vector<Point3D> rings;
  for (const bool top : {true, false}) {
    // Types without a top rim, such as the cone, give only the bottom ring.
    if (top && !HasTopRim()) continue;
    for (std::uint32_t i = 0; i < around; ++i) {
      const double alpha = i * step;
      rings.push_back({radius_ * std::cos(alpha), radius_ * std::sin(alpha), top ? high_ : -high_});
    }
  }
  CG_BRepDescription mesh;
  mesh.isInline = 1;
  // The rings go top first, then bottom, and (0, 0, -high) is the bottom centre.
  mesh.mesh = MakeRevolutionBRep(name.Text(), TopPoint(), rings, around, {0.0, 0.0, -high_});
  mesh.costr = 0.0;
  mesh.progress = progress_;
  parts.SetSize(1);
  parts[0].object = new GBRep(*data, mesh);
  parts[0].owned = 1;
  return 1;
}

}  // namespace zavo
