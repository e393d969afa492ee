#include "scene/graphic_object.h"

#include <ostream>

#include "geometry/bounding_object.h"
#include "geometry/real_text.h"
#include "scene/comm_data.h"
#include "scene/mapping.h"

namespace zavo {

namespace {
// Read by every StandInBox call; while it is null, each default declass conversion answers 0.
BoxFactory standInBoxFactory = nullptr;
}  // namespace

void SetStandInBoxFactory(BoxFactory factory) { standInBoxFactory = factory; }

BoxFactory StandInBoxFactory() { return standInBoxFactory; }

void ReleaseDeclassedParts(DeclassedParts& parts) {
  // Only owned objects are deleted. Each pair is reset before the size drops to 0, so no pair
  // keeps a pointer to a deleted object.
  for (long i = 0; i < parts.Size(); ++i) {
    CG_DeclassedGraphicObject& part = parts[i];
    if (part.owned) delete part.object;
    part.object = nullptr;
    part.owned = 0;
  }
  parts.SetSize(0);
}

int DeclassWrapped(DeclassedParts& parts, const std::function<int(DeclassedParts&)>& declassChild,
                   const std::function<CG_GraphicObject*(CG_DeclassedGraphicObject&)>& wrapPart) {
  DeclassedParts childParts;
  // The child may have filled some parts before failing; releasing them here means nothing leaks
  // and parts stays untouched.
  if (!declassChild(childParts)) {
    ReleaseDeclassedParts(childParts);
    return 0;
  }
  return WrapDeclassedParts(parts, childParts, wrapPart);
}

int WrapDeclassedParts(DeclassedParts& parts, DeclassedParts& childParts,
                       const std::function<CG_GraphicObject*(CG_DeclassedGraphicObject&)>& wrapPart) {
  // Every slot is nulled first so that a null child part leaves a null, unowned place and each
  // wrapper keeps its child's index. Child parts {A, null, B} become {wrap(A), null, wrap(B)},
  // with the two wrappers owned.
  parts.SetSize(childParts.Size());
  for (long i = 0; i < childParts.Size(); ++i) {
    parts[i].object = nullptr;
    parts[i].owned = 0;
  }
  for (long i = 0; i < childParts.Size(); ++i) {
    CG_DeclassedGraphicObject& part = childParts[i];
    if (part.object == nullptr) continue;
    parts[i].object = wrapPart(part);
    parts[i].owned = 1;
  }
  // The pairs are dropped without ReleaseDeclassedParts because the wrappers have taken the parts
  // over; releasing them here would delete those objects a second time.
  childParts.SetSize(0);
  return 1;
}

namespace {

// A new record with the object's name and common attributes. A type that makes
// no copies itself (NewCommData gives null) is asked through GetCommData and
// gets its attributes back through SetCommData; the copy takes a clone of the
// mapping.
std::unique_ptr<CG_GraphicObjectCommData> CommDataCopy(CG_GraphicObject& object) {
  std::unique_ptr<CG_GraphicObjectCommData> copy = object.NewCommData();
  if (copy) return copy;
  // Seeded with the fields the object keeps itself, so name, IDname and toll carry over even if
  // GetCommData leaves them as they are.
  CG_GraphicObjectCommData held;
  held.name = object.name;
  held.IDname = object.IDname;
  held.toll = object.toll;
  object.GetCommData(held);
  copy = std::make_unique<CG_GraphicObjectCommData>();
  copy->name = held.name;
  copy->IDname = held.IDname;
  copy->toll = held.toll;
  copy->material = held.material;
  copy->texture = held.texture;
  copy->bump = held.bump;
  // The mapping is cloned, not taken, because SetCommData below must hand the original back to the
  // object.
  if (held.mapping) copy->mapping.reset(held.mapping->Clone());
  // GetCommData may move the object's mapping out into held; this call gives it back, leaving the
  // object as it was.
  object.SetCommData(held);
  return copy;
}

}  // namespace
}  // namespace zavo

CG_GraphicObject::CG_GraphicObject(const CG_GraphicObjectCommData& data)
    : name(data.name), IDname(data.IDname), toll(data.toll) {}

CG_GraphicObject::CG_GraphicObject(const CG_GraphicObject& other)
    : DblListItem(other),
      CG_LightSourceBase(other),
      name(other.name),
      IDname(other.IDname),
      toll(other.toll) {}

int CG_GraphicObject::ContainsIDname(const char*) const { return 0; }

std::unique_ptr<CG_GraphicObjectCommData> CG_GraphicObject::NewCommData() const { return nullptr; }

std::unique_ptr<CG_GraphicObject> CG_GraphicObject::Clone() const { return nullptr; }

int CG_GraphicObject::DeclassToRayTraceable(zavo::DeclassedParts& parts) { return DeclassToBox(parts); }

std::unique_ptr<CG_GraphicObjectIntrInfo> CG_GraphicObject::NewIntrInfo() const { return nullptr; }

int CG_GraphicObject::Intersect(const Ray&, CG_GraphicObjectIntrInfo&) const { return 0; }

void CG_GraphicObject::HitDetails(const Ray&, CG_GraphicObjectIntrInfo&, int, CG_Material&, Point3D&,
                                  Point3D&) const {}

int CG_GraphicObject::MappingTest(const std::type_info&) const { return 0; }

int CG_GraphicObject::HasMaterialOfClass(const CG_Material&) const { return 0; }

int CG_GraphicObject::IsFaced(int) const { return 0; }

int CG_GraphicObject::DeclassToFaced(zavo::DeclassedParts& parts, int) { return DeclassToBox(parts); }

void CG_GraphicObject::Vertex(int, Point3D&) const {}

int CG_GraphicObject::FaceLoopCount(int) const { return 0; }

void CG_GraphicObject::FaceIndices(int, int, Seq<int>&) const {}

void CG_GraphicObject::FaceColour(int, Point3D&) const {}

int CG_GraphicObject::DeclassToTriangleMesh(zavo::DeclassedParts& parts) { return DeclassToBox(parts); }

void CG_GraphicObject::Triangle(int, Point3D&, Point3D&, Point3D&, Point3D&) const {}

int CG_GraphicObject::DeclassToIndexedMesh(zavo::DeclassedParts& parts, int) { return DeclassToBox(parts); }

int CG_GraphicObject::DeclassToIndexedMeshOrBox(zavo::DeclassedParts& parts) {
  // Under the default DeclassToIndexedMesh, this fixed box is reached only when the object has no
  // bounding volume.
  if (DeclassToIndexedMesh(parts, 0)) return 1;
  return StandInBox(parts, GEO_Box{-1, 1, -1, 1, -1, 1});
}

void CG_GraphicObject::MeshVertex(int, Point3D&) const {}

void CG_GraphicObject::MeshTriangle(int, int&, int&, int&) const {}

int CG_GraphicObject::Evaluate(double, Point3D&) const { return 0; }

int CG_GraphicObject::Derive(double, Point3D&) const { return 0; }

int CG_GraphicObject::GetControl(int, Point3D&) const { return 0; }

int CG_GraphicObject::SetControl(int, const Point3D&) { return 0; }

// The answers of GetControl and SetControl are not looked at, so the result is 1 even for an
// object without control points.
int CG_GraphicObject::CopyControl(int from, int to) {
  Point3D point;
  GetControl(from, point);
  SetControl(to, point);
  return 1;
}

int CG_GraphicObject::SetControlCount(int) { return 0; }

int CG_GraphicObject::SetOpen(int) { return 0; }

int CG_GraphicObject::GetChildren(Seq<CG_GraphicObject*>&) { return 0; }

int CG_GraphicObject::GetMaterials(Seq<CG_NamedMaterial*>&) const { return 0; }

int CG_GraphicObject::GetTextures(Seq<CG_Texture*>&) const { return 0; }

void CG_GraphicObject::Edge(int, int&, int&) const {}

void CG_GraphicObject::GetMeshTransform(Transformation&) const {}

void CG_GraphicObject::RawMeshVertex(int, Point3D&) const {}

void CG_GraphicObject::GetVertexTransform(Transformation&) const {}

void CG_GraphicObject::RawVertex(int, Point3D&) const {}

int CG_GraphicObject::RawBox(GEO_Box&) const { return 0; }

int CG_GraphicObject::SetFrameCount(double) { return 0; }

int CG_GraphicObject::SetFrame(double) { return 0; }

int CG_GraphicObject::FieldDisplacement(const Point3D&, Point3D&) const { return 0; }

int CG_GraphicObject::GetView(CG_ViewReference&) const { return 0; }

int CG_GraphicObject::SetView(const CG_ViewReference&) { return 0; }

// Static so that it can take a null object; box is written only after both checks pass.
int CG_GraphicObject::GetBox(const CG_GraphicObject* object, GEO_Box& box) {
  if (object == nullptr) return 0;
  const BoundingObject* volume = object->GetBoundingObject();
  if (volume == nullptr) return 0;
  box = volume->GetBox();
  return 1;
}

int CG_GraphicObject::DeclassToBox(zavo::DeclassedParts& parts) {
  GEO_Box box;
  if (!GetBox(this, box)) return 0;
  return StandInBox(parts, box);
}

int CG_GraphicObject::StandInBox(zavo::DeclassedParts& parts, const GEO_Box& box) {
  zavo::BoxFactory factory = zavo::StandInBoxFactory();
  if (factory == nullptr) return 0;
  // A fresh record for each call; the factory may take its mapping over, and the record itself is
  // destroyed when this returns.
  std::unique_ptr<CG_GraphicObjectCommData> data = zavo::CommDataCopy(*this);
  std::unique_ptr<CG_GraphicObject> standIn = factory(*data, box);
  if (!standIn) return 0;
  parts.SetSize(1);
  parts[0].object = standIn.release();
  parts[0].owned = 1;
  return 1;
}

void CG_GraphicObject::WriteIDnameAndToll(std::ostream& os) const {
  // Nothing is written for a null or empty IDname.
  if (IDname.Text() != nullptr && IDname.Text()[0] != '\0') os << "\tIDname " << IDname << ";\n";
  // Compared through WrittenAlike against a fresh record's toll, so a toll that would be written
  // the same as the default gives no line; a toll of 0.02 writes one.
  if (!zavo::WrittenAlike(toll, CG_GraphicObjectCommData().toll)) {
    os << "\ttoll ";
    zavo::WriteReal(os, toll);
    os << ";\n";
  }
}
