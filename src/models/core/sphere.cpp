/*
 * Implements the sphere object. Centre and radius live in shape_, and div and progress are kept
 * for tessellation. RenewBounding recomputes bounding_ after each constructor and after
 * SetDescription, so the box follows the shape. Intersect fills the sphere's own hit record
 * through IntersectSphere, using the object's toll. HitDetails and HitGeometry turn a chosen
 * crossing into a point and outward normal. All three declass forms ignore their mode and share
 * Tessellate.
 */
#include "models/core/sphere.h"

#include <cmath>
#include <typeinfo>
#include <utility>

#include "geometry/ray.h"

GSphere::GSphere(CG_GraphicObjectCommData& data, const CG_SphereDescription& description)
    : UniformModelObject(data),
      shape_{description.center, description.radius},
      div_(description.div),
      progress_(description.progress) {
  RenewBounding();
}

GSphere::GSphere(CG_GraphicObjectCommData&& data, const CG_SphereDescription& description)
    : UniformModelObject(std::move(data)),
      shape_{description.center, description.radius},
      div_(description.div),
      progress_(description.progress) {
  RenewBounding();
}

void GSphere::RenewBounding() {
  // The half-width is sqrt(2) times the radius. For centre (1, 0, 0) and radius 2, h is about
  // 2.83, and the box runs from (-1.83, -2.83, -2.83) to (3.83, 2.83, 2.83).
  const double h = std::sqrt(2.0) * shape_.radius;
  bounding_.box.SetPoint(shape_.center - Point3D{h, h, h});
  bounding_.Extend(shape_.center + Point3D{h, h, h});
}

// *data is an lvalue, so the copying constructor is chosen and the record's mapping moves into the
// new sphere.
std::unique_ptr<CG_GraphicObject> GSphere::Clone() const {
  std::unique_ptr<CG_GraphicObjectCommData> data = NewCommData();
  if (!data) return nullptr;
  CG_SphereDescription description;
  GetDescription(description);
  return std::make_unique<GSphere>(*data, description);
}

std::unique_ptr<CG_GraphicObjectIntrInfo> GSphere::NewIntrInfo() const {
  return std::make_unique<CG_SphereIntrInfo>();
}

int GSphere::Intersect(const Ray& ray, CG_GraphicObjectIntrInfo& record) const {
  return zavo::IntersectSphere(shape_, toll, ray, static_cast<CG_SphereIntrInfo&>(record));
}

const zavo::SphereShape* GSphere::PlainSphere() const {
  // This is an exact type match: a derived class such as GXPointLamp answers null even though it
  // holds the same shape_.
  return typeid(*this) == typeid(GSphere) ? &shape_ : nullptr;
}

void GSphere::HitDetails(const Ray& ray, CG_GraphicObjectIntrInfo& record, int index, CG_Material& material,
                         Point3D& point, Point3D& normal) const {
  point = ray.PointAt(record.Value(index));
  // Dividing by the radius gives a unit normal for a point on the surface. For example, centre
  // (0,0,0), radius 2 and point (0,2,0) give (0,1,0).
  normal = (point - shape_.center) * (1.0 / shape_.radius);
  // The mapping is applied before EvalTexture works at the same point.
  MapPoint(material, point);
  EvalTexture(point, normal);
}

namespace {

// HitGeometry of a sphere with the uniform data `data`, at the crossing t.
[[gnu::noinline]] const CG_Material* SphereHitGeometry(const GUniformObjectData& data,
                                                       const zavo::SphereShape& shape, const Ray& ray,
                                                       const CG_GraphicObjectIntrInfo& record, int index,
                                                       Point3D& point, Point3D& normal) {
  // Without a held material there is nothing to return: the answer is null, and point and normal
  // are left unset.
  const CG_Material* held = data.HeldMaterial();
  if (held == nullptr) return nullptr;
  point = ray.PointAt(record.Value(index));
  normal = (point - shape.center) * (1.0 / shape.radius);
  data.EvalTexture(point, normal);
  return held;
}

}  // namespace

const CG_Material* GSphere::HitGeometry(const Ray& ray, CG_GraphicObjectIntrInfo& record, int index, Point3D& point,
                                        Point3D& normal) const {
  // The common sphere, without a call: the material's model held as it is
  // (no texture), no bump texture to bend the normal, the crossing read from
  // the sphere's own record (as Intersect fills it).
  if (texture == nullptr && material != nullptr && material->model != nullptr && bump == nullptr) {
    // The cast relies on the record having come from NewIntrInfo, which makes a CG_SphereIntrInfo.
    point = ray.PointAt(static_cast<const CG_SphereIntrInfo&>(record).Value(index));
    normal = (point - shape_.center) * (1.0 / shape_.radius);
    return material->model;
  }
  return SphereHitGeometry(*this, shape_, ray, record, index, point, normal);
}

int GSphere::DeclassToFaced(zavo::DeclassedParts& parts, int) { return Tessellate(parts); }

int GSphere::DeclassToTriangleMesh(zavo::DeclassedParts& parts) { return Tessellate(parts); }

int GSphere::DeclassToIndexedMesh(zavo::DeclassedParts& parts, int) { return Tessellate(parts); }

void GSphere::GetDescription(CG_SphereDescription& description) const {
  description.center = shape_.center;
  description.radius = shape_.radius;
  description.div = div_;
  description.progress = progress_;
}

void GSphere::SetDescription(const CG_SphereDescription& description) {
  shape_.center = description.center;
  shape_.radius = description.radius;
  div_ = description.div;
  progress_ = description.progress;
  RenewBounding();
}
