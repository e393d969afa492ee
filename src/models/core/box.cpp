/*
 * Builds an axis-aligned box object that answers ray queries and also serves as a fixed
 * eight-vertex polygon mesh. The constructors and SetDescription each pass through BoxOfCorners
 * and SetBox, so box_ and the bounding volume are replaced together. The ray queries fill the
 * two-slot record that NewIntrInfo makes. HitDetails and HitGeometry then read back the slot that
 * an earlier query chose. The mesh queries read the static tables above through Corner, which
 * turns a vertex number from 1 into a point of box_.
 */
#include "models/core/box.h"

#include <utility>

#include "scene/material.h"

namespace {

// The mesh tables, vertex numbers from 1. Triangle and MeshTriangle list
// different corner orders for some triangles; each answers its own table.
constexpr int kFaces[6][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 5, 8, 4},
                              {4, 8, 7, 3}, {3, 7, 6, 2}, {2, 6, 5, 1}};
constexpr int kTriangles[12][3] = {{1, 2, 3}, {3, 4, 1}, {5, 6, 7}, {7, 8, 5}, {1, 5, 8}, {1, 4, 8},
                                   {4, 8, 7}, {7, 3, 4}, {3, 2, 6}, {6, 7, 3}, {5, 6, 2}, {2, 1, 5}};
constexpr int kMeshTriangles[12][3] = {{1, 2, 3}, {3, 4, 1}, {5, 7, 6}, {7, 5, 8}, {1, 8, 5}, {1, 4, 8},
                                       {4, 7, 8}, {7, 4, 3}, {3, 2, 6}, {6, 7, 3}, {5, 6, 2}, {2, 1, 5}};
constexpr int kEdges[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7},
                               {7, 8}, {8, 5}, {1, 5}, {4, 8}, {3, 7}, {6, 2}};

// True for 0 to count - 1. The mesh methods use it to leave their outputs untouched for any index
// outside a table.
bool InRange(int i, int count) { return i >= 0 && i < count; }

// The outward unit normals of the sides 0 to 5 (xmin, xmax, ymin, ymax, zmin,
// zmax), as GEO_Box::SideNormal gives them.
constexpr double kSideNormals[6][3] = {{-1.0, 0.0, 0.0}, {1.0, 0.0, 0.0},  {0.0, -1.0, 0.0},
                                       {0.0, 1.0, 0.0},  {0.0, 0.0, -1.0}, {0.0, 0.0, 1.0}};

// Starts from one corner and extends to the other rather than assigning the six bounds, so a
// minimum above its maximum still makes a proper box.
GEO_Box BoxOfCorners(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax) {
  GEO_Box box;
  box.SetPoint({xmin, ymin, zmin});
  box.Extend({xmax, ymax, zmax});
  return box;
}

}  // namespace

// Both constructors run the bounds through BoxOfCorners, so GetDescription later gives the box as
// stored, not the raw description.
GBox::GBox(CG_GraphicObjectCommData& data, const CG_BoxDescription& d) : UniformModelObject(data) {
  SetBox(BoxOfCorners(d.xmin, d.xmax, d.ymin, d.ymax, d.zmin, d.zmax));
}

GBox::GBox(CG_GraphicObjectCommData& data, const GEO_Box& b) : UniformModelObject(data) {
  SetBox(BoxOfCorners(b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax));
}

// Remakes the bounding volume from the new box on every call, so the two never disagree; the
// previous volume is freed.
void GBox::SetBox(const GEO_Box& box) {
  box_ = box;
  bounding_ = std::make_unique<BoundingBox>(box_);
}

// A failed NewCommData gives null. Otherwise the copy gets a fresh common-data record and the same
// box.
std::unique_ptr<CG_GraphicObject> GBox::Clone() const {
  std::unique_ptr<CG_GraphicObjectCommData> data = NewCommData();
  if (!data) return nullptr;
  return std::make_unique<GBox>(*data, box_);
}

std::unique_ptr<CG_GraphicObjectIntrInfo> GBox::NewIntrInfo() const { return std::make_unique<CG_BoxIntrInfo>(); }

int GBox::Intersect(const Ray& ray, CG_GraphicObjectIntrInfo& record) const {
  auto& hits = static_cast<CG_BoxIntrInfo&>(record);
  hits.count = box_.RayRange(ray, hits.hits, toll);
  // With two crossings the smaller t is moved to slot 0, whatever order RayRange left them in, so
  // Value(0) is the nearer hit.
  if (hits.count == 2 && hits.hits[0].t > hits.hits[1].t) std::swap(hits.hits[0], hits.hits[1]);
  return hits.count;
}

int GBox::IntersectAny(const Ray& ray, CG_GraphicObjectIntrInfo& record) const {
  auto& hits = static_cast<CG_BoxIntrInfo&>(record);
  // Writes only slot 0, so afterwards only index 0 is meaningful to HitDetails and HitGeometry.
  hits.count = box_.IntersectRay(ray, hits.hits[0], toll);
  return hits.count;
}

int GBox::HitsBefore(const Ray& ray, double limit, CG_GraphicObjectIntrInfo&) const {
  // Needs no hit data, so the record is ignored: 1 for any crossing before limit, else 0.
  return box_.CrossedBefore(ray, toll, limit) ? 1 : 0;
}

void GBox::HitDetails(const Ray& ray, CG_GraphicObjectIntrInfo& record, int index, CG_Material& material,
                      Point3D& point, Point3D& normal) const {
  const auto& hits = static_cast<const CG_BoxIntrInfo&>(record);
  point = ray.PointAt(record.Value(index));
  // Any index but 1 reads slot 0, so an index outside the record never reads past the two slots.
  // The normal comes from the side stored in that slot.
  normal = box_.SideNormal(hits.hits[index == 1 ? 1 : 0]);
  MapPoint(material, point);
  EvalTexture(point, normal);
}

namespace {

// HitGeometry of a box with the uniform data `data`, at the crossing hit.
[[gnu::noinline]] const CG_Material* BoxHitGeometry(const GUniformObjectData& data, const GEO_Box& box,
                                                    const Ray& ray, const BoxHitRecord& hit, Point3D& point,
                                                    Point3D& normal) {
  // Without a held material nothing is computed: the result is null, and point and normal are left
  // as they were.
  const CG_Material* held = data.HeldMaterial();
  if (held == nullptr) return nullptr;
  point = ray.PointAt(hit.t);
  normal = box.SideNormal(hit);
  data.EvalTexture(point, normal);
  return held;
}

}  // namespace

const CG_Material* GBox::HitGeometry(const Ray& ray, CG_GraphicObjectIntrInfo& record, int index, Point3D& point,
                                     Point3D& normal) const {
  // The crossing Value (index) reads.
  const BoxHitRecord& hit = static_cast<const CG_BoxIntrInfo&>(record).hits[index == 1 ? 1 : 0];
  // The common box, without a call: the material's model held as it is (no
  // texture), no bump texture to bend the normal, the normal of a side read
  // where it is kept.
  if (texture == nullptr && material != nullptr && material->model != nullptr && bump == nullptr &&
      InRange(hit.side, 6)) {
    point = ray.PointAt(hit.t);
    // The table stands in for a SideNormal call. The InRange test above keeps hit.side a valid
    // row, so sides 0 to 5 are the only ones read here.
    const double(&n)[3] = kSideNormals[hit.side];
    normal = {n[0], n[1], n[2]};
    return material->model;
  }
  return BoxHitGeometry(*this, box_, ray, hit, point, normal);
}

Point3D GBox::Corner(int n) const {
  // Around the zmin side, then around the zmax side: (xmin, ymin), (xmax,
  // ymin), (xmax, ymax), (xmin, ymax).
  const int k = n - 1;
  // Vertex 7: k = 6 and k % 4 = 2, which gives xmax and ymax; k >= 4 gives zmax. n is not checked
  // here, so callers keep it within 1 to 8.
  const bool xMax = k % 4 == 1 || k % 4 == 2;
  const bool yMax = k % 4 >= 2;
  return {xMax ? box_.xmax : box_.xmin, yMax ? box_.ymax : box_.ymin, k >= 4 ? box_.zmax : box_.zmin};
}

void GBox::Vertex(int i, Point3D& point) const {
  // Vertex counts from 0, so i = 0 is vertex number 1. An out-of-range i leaves point as it was.
  if (InRange(i, 8)) point = Corner(i + 1);
}

void GBox::MeshVertex(int i, Point3D& point) const {
  // MeshVertex counts from 1, like the tables, so i goes to Corner unchanged.
  if (InRange(i - 1, 8)) point = Corner(i);
}

void GBox::FaceIndices(int face, int, Seq<int>& indices) const {
  if (!InRange(face, 6)) return;
  // The loop argument is ignored because a box face has one loop. The entries are vertex numbers
  // from 1, taken from kFaces.
  indices.SetSize(4);
  for (std::uint32_t k = 0; k < 4; ++k) indices[k] = kFaces[face][k];
}

void GBox::FaceColour(int, Point3D& colour) const { colour = MaterialColour(); }

void GBox::Triangle(int i, Point3D& a, Point3D& b, Point3D& c, Point3D& colour) const {
  if (!InRange(i, 12)) return;
  // Colour is set only for an index in range, together with the three corners.
  colour = MaterialColour();
  a = Corner(kTriangles[i][0]);
  b = Corner(kTriangles[i][1]);
  c = Corner(kTriangles[i][2]);
}

void GBox::MeshTriangle(int i, int& a, int& b, int& c) const {
  if (!InRange(i, 12)) return;
  // Vertex numbers from 1, as MeshVertex takes them.
  a = kMeshTriangles[i][0];
  b = kMeshTriangles[i][1];
  c = kMeshTriangles[i][2];
}

// A material without a model also gives null.
CG_Material* GBox::MeshMaterial() const { return material != nullptr ? material->model : nullptr; }

void GBox::Edge(int i, int& a, int& b) const {
  if (!InRange(i, 12)) return;
  a = kEdges[i][0];
  b = kEdges[i][1];
}

// Gives the bounds as BoxOfCorners stored them, not necessarily as they were first described.
void GBox::GetDescription(CG_BoxDescription& d) const {
  d.xmin = box_.xmin;
  d.xmax = box_.xmax;
  d.ymin = box_.ymin;
  d.ymax = box_.ymax;
  d.zmin = box_.zmin;
  d.zmax = box_.zmax;
}

void GBox::SetDescription(const CG_BoxDescription& d) {
  // Goes through SetBox, so the bounding volume is rebuilt too.
  SetBox(BoxOfCorners(d.xmin, d.xmax, d.ymin, d.ymax, d.zmin, d.zmax));
}

std::unique_ptr<CG_GraphicObject> zavo::NewStandInBox(CG_GraphicObjectCommData& data, const GEO_Box& box) {
  return std::make_unique<GBox>(data, box);
}
