/*
 * A flip object that forwards every query to one child and negates the child's shading normal. The
 * constructor moves the child and its owned flag out of the declassed pair and clears the pair, so
 * only the flip deletes an owned child. Clone and the declass methods build new flips around the
 * child's clone or parts. GetChildren reports the single child.
 */
#include "models/core/flip.h"

#include "foundation/runtime_error_box.h"

CG_FlipDescription::~CG_FlipDescription() {
  // Only an owned child is destroyed here; a borrowed one is left to its owner.
  if (owned && child != nullptr) delete child;
}

GFlip::GFlip(const CG_GraphicObjectCommData& data, CG_DeclassedGraphicObject& pair)
    : NameOnlyObject(data), child_(pair.object), owned_(pair.owned) {
  if (child_ == nullptr) RuntimeErrorBox("GFlip: no child");
  // The pair keeps neither the child nor the flag, so its holder will not delete the child a
  // second time.
  pair.object = nullptr;
  pair.owned = 0;
}

GFlip::~GFlip() {
  if (owned_) delete child_;
}

std::unique_ptr<CG_GraphicObject> GFlip::Clone() const {
  // A borrowed child has another owner, so no clone is made from it.
  if (!owned_) return nullptr;
  std::unique_ptr<CG_GraphicObjectCommData> data = NewCommData();
  if (!data) return nullptr;
  std::unique_ptr<CG_GraphicObject> child = child_->Clone();
  if (!child) return nullptr;
  // The clone's ownership passes to the new flip, which deletes it in its destructor.
  CG_DeclassedGraphicObject pair{child.release(), 1};
  return std::make_unique<GFlip>(*data, pair);
}

std::unique_ptr<CG_GraphicObjectIntrInfo> GFlip::NewIntrInfo() const {
  std::unique_ptr<CG_GraphicObjectIntrInfo> child = child_->NewIntrInfo();
  if (!child) return nullptr;
  return std::make_unique<CG_FlipIntrInfo>(std::move(child));
}

int GFlip::Intersect(const Ray& ray, CG_GraphicObjectIntrInfo& record) const {
  return child_->Intersect(ray, *static_cast<CG_FlipIntrInfo&>(record).child);
}

void GFlip::HitDetails(const Ray& ray, CG_GraphicObjectIntrInfo& record, int index, CG_Material& material,
                       Point3D& point, Point3D& normal) const {
  // Flip records are made by NewIntrInfo, so the child's own record sits inside.
  CG_GraphicObjectIntrInfo& childRecord = *static_cast<CG_FlipIntrInfo&>(record).child;
  Point3D childPoint;
  Point3D childNormal;
  child_->HitDetails(ray, childRecord, index, material, childPoint, childNormal);
  // The child's point is discarded; the point is taken on the ray at the hit's value.
  point = ray.PointAt(childRecord.Value(index));
  // Negating the normal makes the shading face the other way.
  normal = -childNormal;
}

namespace {

// A new flip around the part's object, which takes the part over.
CG_GraphicObject* WrapInFlip(CG_DeclassedGraphicObject& part) {
  CG_GraphicObjectCommData data;
  // The new flip takes the part's object; its constructor clears the part, so the part no longer
  // owns it.
  data.name = part.object->name;
  return new GFlip(data, part);
}

}  // namespace

int GFlip::DeclassToRayTraceable(zavo::DeclassedParts& parts) {
  // Every part the child hands out is wrapped by WrapInFlip, so each part keeps the flip's
  // inversion.
  return zavo::DeclassWrapped(
      parts, [this](zavo::DeclassedParts& c) { return child_->DeclassToRayTraceable(c); }, WrapInFlip);
}

int GFlip::DeclassToFaced(zavo::DeclassedParts& parts, int) {
  return zavo::DeclassWrapped(
      parts, [this](zavo::DeclassedParts& c) { return child_->DeclassToFaced(c, 0); }, WrapInFlip);
}

int GFlip::DeclassToTriangleMesh(zavo::DeclassedParts& parts) {
  return zavo::DeclassWrapped(
      parts, [this](zavo::DeclassedParts& c) { return child_->DeclassToTriangleMesh(c); }, WrapInFlip);
}

int GFlip::DeclassToIndexedMesh(zavo::DeclassedParts& parts, int) {
  return zavo::DeclassWrapped(
      parts, [this](zavo::DeclassedParts& c) { return child_->DeclassToIndexedMesh(c, 0); }, WrapInFlip);
}

int GFlip::GetChildren(Seq<CG_GraphicObject*>& children) {
  // A flip has exactly one child.
  children.SetSize(1);
  children[0] = child_;
  return 1;
}
