/*
 * Places one child object under a pair of matrices: forward_ takes child-frame points into the
 * scene, and inverse_ takes scene points into the child's frame. SetTransformList is the one path
 * that installs the steps, the child and the matrices, and it then refreshes the cached bound_.
 * GetTransformList hands the child back out and leaves child_ null, so every forwarding method
 * fails in Child() until SetTransformList runs again. Intersect stores the child-frame ray and the
 * child's record in a CG_TransfIntrInfo, so HitDetails must be given the same record afterwards.
 * Declassing wraps each child part in a new transf that carries copies of the steps.
 */
#include "models/core/transf.h"

#include <utility>

#include "foundation/runtime_error_box.h"

CG_TransfDescription::~CG_TransfDescription() {
  // A borrowed child (ownsChild 0) stays alive; only a child the description was told to keep is
  // deleted.
  if (ownsChild && child != nullptr) delete child;
  steps.Clear();
}

GTransf::GTransf(const CG_GraphicObjectCommData& data, CG_TransfDescription& description)
    : NameOnlyObject(data) {
  // Both matrices start as identity; SetTransformList overwrites them only after the steps have
  // composed.
  forward_.SetIdentity();
  inverse_.SetIdentity();
  SetTransformList(description);
}

GTransf::~GTransf() {
  bound_.reset();
  if (ownsChild_ && child_ != nullptr) delete child_;
  steps_.Clear();
}

void GTransf::GetTransformList(CG_TransfDescription& description) {
  zavo::HandOver(child_, ownsChild_, description.child, description.ownsChild);
  // Clearing first makes the result independent of whatever steps the description held before.
  description.steps.Clear();
  description.steps.CopyFrom(steps_);
}

void GTransf::SetTransformList(CG_TransfDescription& description) {
  // Everything that can fail comes first: a throw changes nothing.
  Transformation forward;
  Transformation inverse;
  // The matrices go into locals, so forward_ and inverse_ are overwritten only after this returns.
  ComposeSteps(description.steps, forward, inverse);
  List<t_Data> steps;
  steps.CopyFrom(description.steps);

  zavo::HandOver(description.child, description.ownsChild, child_, ownsChild_);
  // The old steps are dropped, then each staged node is moved across with RemoveHead and Append,
  // so no step is copied a second time.
  steps_.Clear();
  while (t_Data* step = steps.RemoveHead()) steps_.Append(step);
  forward_ = forward;
  inverse_ = inverse;
  // The bound depends on both the child's box and forward_, so it is renewed last, once both are
  // in place.
  RenewBound();
}

const CG_GraphicObject& GTransf::Child() const {
  // Every forwarding method reaches the child through here, so use between GetTransformList and
  // SetTransformList is caught at this point.
  if (child_ == nullptr) RuntimeErrorBox("GTransf: no child");
  return *child_;
}

CG_GraphicObject& GTransf::Child() {
  if (child_ == nullptr) RuntimeErrorBox("GTransf: no child");
  return *child_;
}

void GTransf::RenewBound() {
  // Resetting first means a child without a box leaves no stale bound from an earlier child or
  // step list.
  bound_.reset();
  GEO_Box box;
  if (!CG_GraphicObject::GetBox(child_, box)) return;
  const double xs[2] = {box.xmin, box.xmax};
  const double ys[2] = {box.ymin, box.ymax};
  const double zs[2] = {box.zmin, box.zmax};
  auto mapped = std::make_unique<BoundingBox>(TransformPoint(forward_, {xs[0], ys[0], zs[0]}));
  // Bits 0, 1 and 2 of corner choose min or max for x, y and z; corner 6 (binary 110), for
  // example, is (xmin, ymax, zmax). All eight corners are mapped because a rotation can carry any
  // of them to an extreme.
  for (int corner = 1; corner < 8; ++corner) {
    mapped->Extend(TransformPoint(forward_, {xs[corner & 1], ys[(corner >> 1) & 1], zs[(corner >> 2) & 1]}));
  }
  bound_ = std::move(mapped);
}

Point3D GTransf::MapNormal(const Point3D& normal) const {
  // Scaling x by 2, for example, turns the normal (1,1,0) into (0.5,1,0) before it is normalised.
  return UnitVector(ApplyLinearPartTransposed(inverse_, normal));
}

// ---- Common data, cloning ----

std::unique_ptr<CG_GraphicObject> GTransf::Clone() const {
  if (!ownsChild_) return nullptr;
  std::unique_ptr<CG_GraphicObjectCommData> data = NewCommData();
  if (!data) return nullptr;
  std::unique_ptr<CG_GraphicObject> child = Child().Clone();
  if (!child) return nullptr;
  CG_TransfDescription description;
  // The clone's child is released into the description with ownsChild 1, so the description's
  // destructor deletes it if the GTransf constructor throws.
  description.child = child.release();
  description.ownsChild = 1;
  description.steps.CopyFrom(steps_);
  return std::make_unique<GTransf>(*data, description);
}

// ---- Ray tracing ----

std::unique_ptr<CG_GraphicObjectIntrInfo> GTransf::NewIntrInfo() const {
  std::unique_ptr<CG_GraphicObjectIntrInfo> child = Child().NewIntrInfo();
  if (!child) return nullptr;
  return std::make_unique<CG_TransfIntrInfo>(std::move(child));
}

int GTransf::Intersect(const Ray& ray, CG_GraphicObjectIntrInfo& record) const {
  // The record must be the one that NewIntrInfo made, because this static_cast does no check.
  auto& hits = static_cast<CG_TransfIntrInfo&>(record);
  // The local ray is kept in the record because HitDetails must give the child the same ray it
  // intersected.
  hits.localRay = ray.TransformBy(inverse_);
  const int n = Child().Intersect(hits.localRay, *hits.child);
  // A negative count from the child is treated as no hits.
  const auto count = static_cast<std::uint32_t>(n > 0 ? n : 0);
  // The buffer is resized only when the count changes, so it is reused across rays.
  if (hits.hits.Count() != count) hits.hits.SetSize(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const Point3D local = hits.localRay.PointAt(hits.child->Value(static_cast<int>(i)));
    // Each hit point on the local ray is mapped forward, and its scene distance is measured. For
    // example, with a forward scale of 2, the local point (0,0,1) lies at (0,0,2), and its value
    // is the distance from ray.origin to that point.
    hits.hits[i] = Distance3D(ray.origin, TransformPoint(forward_, local));
  }
  return static_cast<int>(count);
}

int GTransf::ImplicitInside(const Point3D& point, int& inside) const {
  // Only the point needs mapping, because an invertible matrix does not change whether a point is
  // inside.
  return Child().ImplicitInside(TransformPoint(inverse_, point), inside);
}

void GTransf::HitDetails(const Ray& ray, CG_GraphicObjectIntrInfo& record, int index, CG_Material& material,
                         Point3D& point, Point3D& normal) const {
  auto& hits = static_cast<CG_TransfIntrInfo&>(record);
  Point3D localPoint;
  Point3D localNormal;
  // The child works in its own frame with the stored local ray and its own record.
  Child().HitDetails(hits.localRay, *hits.child, index, material, localPoint, localNormal);
  // The scene point is read off the scene ray at the stored distance rather than by mapping
  // localPoint forward.
  point = ray.PointAt(hits.Value(index));
  normal = MapNormal(localNormal);
}

// ---- Declass ----

namespace {

// A new transf of copies of the steps around the part's object, which takes
// the part over.
CG_GraphicObject* WrapInTransf(const List<t_Data>& steps, CG_DeclassedGraphicObject& part) {
  CG_GraphicObjectCommData data;
  data.name = part.object->name;
  CG_TransfDescription description;
  description.child = part.object;
  description.ownsChild = part.owned;
  // The pointer and the flag are cleared after copying so the object has a single holder.
  part.object = nullptr;
  part.owned = 0;
  description.steps.CopyFrom(steps);
  return new GTransf(data, description);
}

}  // namespace

int GTransf::WrapDeclass(zavo::DeclassedParts& parts,
                         const std::function<int(zavo::DeclassedParts&)>& declassChild) const {
  // The lambda captures this and reads steps_ each time it wraps a part, so the transf must exist
  // for the whole call.
  return zavo::DeclassWrapped(parts, declassChild,
                              [this](CG_DeclassedGraphicObject& part) { return WrapInTransf(steps_, part); });
}

int zavo::WrapPartsInTransfs(const List<t_Data>& steps, DeclassedParts& parts, DeclassedParts& childParts) {
  // The steps list is captured by reference and must stay alive for the whole call.
  return WrapDeclassedParts(parts, childParts,
                            [&steps](CG_DeclassedGraphicObject& part) { return WrapInTransf(steps, part); });
}

int GTransf::DeclassToRayTraceable(zavo::DeclassedParts& parts) {
  return WrapDeclass(parts, [this](zavo::DeclassedParts& c) { return Child().DeclassToRayTraceable(c); });
}

int GTransf::DeclassToFaced(zavo::DeclassedParts& parts, int) {
  // The mode argument is not passed on; the child always gets 0.
  return WrapDeclass(parts, [this](zavo::DeclassedParts& c) { return Child().DeclassToFaced(c, 0); });
}

int GTransf::DeclassToTriangleMesh(zavo::DeclassedParts& parts) {
  return WrapDeclass(parts, [this](zavo::DeclassedParts& c) { return Child().DeclassToTriangleMesh(c); });
}

int GTransf::DeclassToIndexedMesh(zavo::DeclassedParts& parts, int) {
  return WrapDeclass(parts, [this](zavo::DeclassedParts& c) { return Child().DeclassToIndexedMesh(c, 0); });
}

// ---- Meshes ----

void GTransf::Vertex(int i, Point3D& point) const {
  Point3D local;
  Child().Vertex(i, local);
  point = TransformPoint(forward_, local);
}

void GTransf::Triangle(int i, Point3D& a, Point3D& b, Point3D& c, Point3D& colour) const {
  Point3D la, lb, lc;
  // The colour is passed through unmapped; only the three corners move.
  Child().Triangle(i, la, lb, lc, colour);
  a = TransformPoint(forward_, la);
  b = TransformPoint(forward_, lb);
  c = TransformPoint(forward_, lc);
}

void GTransf::MeshVertex(int i, Point3D& point) const {
  Point3D local;
  Child().MeshVertex(i, local);
  point = TransformPoint(forward_, local);
}

// ---- Curves ----

int GTransf::Evaluate(double t, Point3D& point) const {
  Point3D local;
  const int ok = Child().Evaluate(t, local);
  if (ok) point = TransformPoint(forward_, local);
  return ok;
}

int GTransf::Derive(double t, Point3D& vector) const {
  Point3D local;
  const int ok = Child().Derive(t, local);
  // A derivative is a direction, so only the linear part applies and the translation does not.
  if (ok) vector = ApplyLinearPart(forward_, local);
  return ok;
}

int GTransf::GetControl(int i, Point3D& point) const {
  Point3D local;
  const int ok = Child().GetControl(i, local);
  if (ok) point = TransformPoint(forward_, local);
  return ok;
}

int GTransf::SetControl(int i, const Point3D& point) {
  // The point is mapped back into the child's frame, so GetControl after SetControl returns the
  // same point up to rounding.
  return Child().SetControl(i, TransformPoint(inverse_, point));
}

// ---- Children, materials, textures ----

int GTransf::GetChildren(Seq<CG_GraphicObject*>& children) {
  // Without a child the list is empty, yet the call still returns 1.
  if (child_ == nullptr) {
    children.SetSize(0);
    return 1;
  }
  children.SetSize(1);
  children[0] = child_;
  return 1;
}

int GTransf::GetMaterials(Seq<CG_NamedMaterial*>& materials) const {
  if (child_ == nullptr) {
    materials.SetSize(0);
    return 1;
  }
  return child_->GetMaterials(materials);
}

int GTransf::GetTextures(Seq<CG_Texture*>& textures) const {
  if (child_ == nullptr) {
    textures.SetSize(0);
    return 1;
  }
  return child_->GetTextures(textures);
}

// ---- Wrapper matrices ----

void GTransf::GetMeshTransform(Transformation& m) const {
  // When the child has no matrix of its own, its mesh vertices are already final, so forward_
  // alone takes them into the scene.
  if (!Child().HasMeshTransform()) {
    m = forward_;
    return;
  }
  Transformation inner;
  // Starting from identity keeps inner defined even if the child's getter leaves it as it is.
  inner.SetIdentity();
  Child().GetMeshTransform(inner);
  // m is forward_ times inner, so raw vertices pass through the innermost matrix first and through
  // this wrapper's matrix last.
  ComposeTransformations(m, forward_, inner);
}

void GTransf::RawMeshVertex(int i, Point3D& point) const {
  // Must match GetMeshTransform: when the child adds a matrix, its raw vertices are used;
  // otherwise its mesh vertices are the raw data for forward_ alone.
  if (Child().HasMeshTransform()) {
    Child().RawMeshVertex(i, point);
  } else {
    Child().MeshVertex(i, point);
  }
}

void GTransf::GetVertexTransform(Transformation& m) const {
  if (!Child().HasVertexTransform()) {
    m = forward_;
    return;
  }
  Transformation inner;
  inner.SetIdentity();
  Child().GetVertexTransform(inner);
  ComposeTransformations(m, forward_, inner);
}

void GTransf::RawVertex(int i, Point3D& point) const {
  if (Child().HasVertexTransform()) {
    Child().RawVertex(i, point);
  } else {
    Child().Vertex(i, point);
  }
}

int GTransf::RawBox(GEO_Box& box) const {
  // Returns the box of the innermost untransformed vertices, to match RawVertex.
  if (Child().HasVertexTransform()) return Child().RawBox(box);
  return CG_GraphicObject::GetBox(child_, box);
}

int GTransf::FieldDisplacement(const Point3D& point, Point3D& vector) const {
  Point3D local;
  // Returns 0 with vector untouched when the child gives no displacement.
  if (!Child().FieldDisplacement(TransformPoint(inverse_, point), local)) return 0;
  vector = ApplyLinearPart(forward_, local);
  return 1;
}

// ---- Lamp part ----

Point3D GTransf::ColourAt(const Point3D& point, const Point3D& toLamp) const {
  return zavo::ColourInFrame(Child(), inverse_, point, toLamp);
}

Point3D GTransf::Position() const { return TransformPoint(forward_, Child().Position()); }
