/*
 * GAnim places its child object at the current frame by building transformation steps from two
 * optional paths: rotate_ turns the child about center_, and move_ carries center_ along a path.
 * It then wraps either the child itself or the child's declassed parts in transformations.
 * SetDescription and GetDescription move the three object pointers and their owns flags between
 * GAnim and CG_AnimDescription, and the destructors delete only the objects whose flag is set.
 * frame_, from_ and to_ give a fraction that picks a point within each path's parameter range.
 */
#include "models/core/anim.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/matrix.h"
#include "models/core/transf.h"

namespace {

// acos (a / sqrt (a^2 + b^2)) in [0, pi]; 0 when the root is 0.
double AngleOf(double a, double b) {
  // For example, a = 0, b = 1 gives pi/2, and a = -1, b = 0 gives pi. The negated test also sends
  // a NaN root to 0.
  const double root = std::sqrt(a * a + b * b);
  if (!(root > 0.0)) return 0.0;
  // The clamp keeps rounding from pushing the ratio just past ±1, where acos would return NaN.
  return std::acos(std::clamp(a / root, -1.0, 1.0));
}

double Alpha(const Point3D& d) { return AngleOf(d.x, d.y); }
double Beta(const Point3D& d) { return AngleOf(d.x, d.z); }

// The path's point at the fraction f of its parameter range.
Point3D PathPoint(const CG_GraphicObject& path, double f) {
  const double u0 = path.ParamMin();
  Point3D p;
  // For example, parameters [2, 6] with f = 0.5 evaluate at 4.
  path.Evaluate(u0 + (path.ParamMax() - u0) * f, p);
  return p;
}

// Deletes only an owned object, then clears the pointer and flag so a second call does nothing.
void Release(CG_GraphicObject*& object, int& owns) {
  if (owns && object != nullptr) delete object;
  object = nullptr;
  owns = 0;
}

}  // namespace

CG_AnimDescription::~CG_AnimDescription() {
  Release(object, ownsObject);
  Release(move, ownsMove);
  Release(rotate, ownsRotate);
}

GAnim::GAnim(const CG_GraphicObjectCommData& data, CG_AnimDescription& description) : NameOnlyObject(data) {
  SetDescription(description);
}

GAnim::~GAnim() {
  Release(object_, ownsObject_);
  Release(move_, ownsMove_);
  Release(rotate_, ownsRotate_);
}

void GAnim::SetDescription(CG_AnimDescription& description) {
  const auto take = [](CG_GraphicObject*& mine, int& owns, CG_GraphicObject*& given, int& givenOwns) {
    // Skipping the delete when the same pointer comes back keeps an object from being freed while
    // it is adopted.
    if (owns && mine != nullptr && mine != given) delete mine;
    mine = given;
    owns = givenOwns;
    // Clearing the description's pointer and flag keeps its destructor from deleting what GAnim
    // now holds.
    given = nullptr;
    givenOwns = 0;
  };
  center_ = description.center;
  from_ = description.from;
  to_ = description.to;
  take(object_, ownsObject_, description.object, description.ownsObject);
  take(move_, ownsMove_, description.move, description.ownsMove);
  take(rotate_, ownsRotate_, description.rotate, description.ownsRotate);
}

void GAnim::GetDescription(CG_AnimDescription& description) {
  // The reverse hand-over: afterwards GAnim holds no objects until SetDescription runs again.
  const auto give = [](CG_GraphicObject*& mine, int& owns, CG_GraphicObject*& taker, int& takerOwns) {
    if (takerOwns && taker != nullptr && taker != mine) delete taker;
    taker = mine;
    takerOwns = owns;
    mine = nullptr;
    owns = 0;
  };
  description.center = center_;
  description.from = from_;
  description.to = to_;
  give(object_, ownsObject_, description.object, description.ownsObject);
  give(move_, ownsMove_, description.move, description.ownsMove);
  give(rotate_, ownsRotate_, description.rotate, description.ownsRotate);
}

// ---- Frames ----

int GAnim::SetFrameCount(double count) {
  frameCount_ = count;
  return 1;
}

int GAnim::SetFrame(double frame) {
  frame_ = frame;
  return 1;
}

// Below from_ gives 0 and above to_ gives 1. In between, the result is the frame offset over the
// whole-frame span: from 2, to 12, frame 7 gives 5 / 10 = 0.5.
double GAnim::Fraction() const {
  if (frame_ < from_) return 0.0;
  if (frame_ > to_) return 1.0;
  double n = std::trunc(std::fabs(to_ - from_));
  // A zero span would divide by zero; with from = to = 3 and frame 3 the result is 0.
  if (n == 0.0) n = 1.0;
  return (frame_ - from_) / n;
}

void GAnim::FrameSteps(List<t_Data>& steps) const {
  const double f = Fraction();
  // The rotation runs about center_: it is moved to the origin first and back last. Between, the
  // start direction's angles are applied, then the current direction's angles negated.
  if (rotate_ != nullptr) {
    Point3D start;
    // The path's first point is the reference direction, so at f = 0 both angle pairs are equal.
    rotate_->Evaluate(rotate_->ParamMin(), start);
    const Point3D d0 = UnitVector(start);
    const Point3D d1 = UnitVector(PathPoint(*rotate_, f));
    steps.Append(new t_Data(zavo::kStepTranslate, -center_.x, -center_.y, -center_.z));
    steps.Append(new t_Data(zavo::kStepRotate, 0.0, 0.0, Alpha(d0)));
    steps.Append(new t_Data(zavo::kStepRotate, 0.0, Beta(d0), 0.0));
    steps.Append(new t_Data(zavo::kStepRotate, 0.0, 0.0, -Alpha(d1)));
    steps.Append(new t_Data(zavo::kStepRotate, 0.0, -Beta(d1), 0.0));
    steps.Append(new t_Data(zavo::kStepTranslate, center_.x, center_.y, center_.z));
  }
  // The translation takes center_ to the path point and is appended after the rotation steps.
  if (move_ != nullptr) {
    const Point3D p = PathPoint(*move_, f) - center_;
    steps.Append(new t_Data(zavo::kStepTranslate, p.x, p.y, p.z));
  }
}

// ---- Declass ----

int GAnim::WrapObject(zavo::DeclassedParts& parts) const {
  CG_GraphicObjectCommData data;
  // object_ must be non-null; every caller checks this first.
  data.name = object_->name;
  CG_TransfDescription description;
  FrameSteps(description.steps);
  description.child = object_;
  // The wrapper only refers to object_, which stays owned by GAnim.
  description.ownsChild = 0;
  try {
    auto wrapper = std::make_unique<GTransf>(data, description);
    parts.SetSize(1);
    // The wrapper goes into parts only after GTransf is built without throwing; on xMatrix parts
    // is left as it was.
    parts[0].object = wrapper.release();
    parts[0].owned = 1;
    return 1;
  } catch (const xMatrix&) {
    return 0;
  }
}

int GAnim::WrapParts(zavo::DeclassedParts& parts, zavo::DeclassedParts& objectParts) const {
  List<t_Data> steps;
  FrameSteps(steps);
  Transformation forward;
  Transformation inverse;
  try {
    // Only checks that the steps compose; forward and inverse are not used afterwards.
    ComposeSteps(steps, forward, inverse);
  } catch (const xMatrix&) {
    // On failure the child's parts are released here, since they are handed nowhere else.
    zavo::ReleaseDeclassedParts(objectParts);
    return 0;
  }
  return zavo::WrapPartsInTransfs(steps, parts, objectParts);
}

int GAnim::DeclassToRayTraceable(zavo::DeclassedParts& parts) {
  if (object_ == nullptr) return 0;
  // A child already of the wanted kind is wrapped whole; otherwise its declassed parts are each
  // wrapped.
  if (object_->IsRayTraceable()) return WrapObject(parts);
  zavo::DeclassedParts own;
  if (!object_->DeclassToRayTraceable(own)) {
    zavo::ReleaseDeclassedParts(own);
    return 0;
  }
  return WrapParts(parts, own);
}

int GAnim::DeclassToFaced(zavo::DeclassedParts& parts, int) {
  if (object_ == nullptr) return 0;
  // The mode argument is ignored and the child is asked with mode 0.
  if (object_->IsFaced(0)) return WrapObject(parts);
  zavo::DeclassedParts own;
  if (!object_->DeclassToFaced(own, 0)) {
    zavo::ReleaseDeclassedParts(own);
    return 0;
  }
  return WrapParts(parts, own);
}

int GAnim::DeclassToTriangleMesh(zavo::DeclassedParts& parts) {
  if (object_ == nullptr) return 0;
  if (object_->IsTriangleMesh()) return WrapObject(parts);
  zavo::DeclassedParts own;
  if (!object_->DeclassToTriangleMesh(own)) {
    zavo::ReleaseDeclassedParts(own);
    return 0;
  }
  return WrapParts(parts, own);
}

int GAnim::DeclassToIndexedMesh(zavo::DeclassedParts& parts, int) {
  if (object_ == nullptr) return 0;
  if (object_->IsIndexedMesh()) return WrapObject(parts);
  zavo::DeclassedParts own;
  if (!object_->DeclassToIndexedMesh(own, 0)) {
    zavo::ReleaseDeclassedParts(own);
    return 0;
  }
  return WrapParts(parts, own);
}

// Lists the present objects in the order object, move, rotate, so there are at most three.
int GAnim::GetChildren(Seq<CG_GraphicObject*>& children) {
  CG_GraphicObject* present[3];
  std::uint32_t n = 0;
  for (CG_GraphicObject* child : {object_, move_, rotate_}) {
    if (child != nullptr) present[n++] = child;
  }
  children.SetSize(n);
  for (std::uint32_t i = 0; i < n; ++i) children[i] = present[i];
  return 1;
}
