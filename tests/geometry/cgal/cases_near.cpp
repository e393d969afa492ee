// Near-coincident inputs: faces 1e-9 apart, shared faces, edges and
// vertices, solids touching from inside, identical solids and A op A,
// solids turned or scaled by a rounding, thin slivers.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "verify_support.h"

namespace zavo::cgal_test {
namespace {

// The three operations checked for every pair of solids.
constexpr Op kOps[] = {Op::kUnion, Op::kIntersection, Op::kDifference};

// An expectation marked as a touching case, with every other field left at its default.
Expectation Touching() {
  Expectation e;
  e.touching = true;
  return e;
}

// An expectation whose belowWeld flag is set when the perturbation is smaller than the weld, and
// left clear otherwise.
Expectation BelowWeld(bool below) {
  Expectation e;
  e.belowWeld = below;
  return e;
}

// An axis-aligned box held as a low and a high corner, indexed x, y, z.
struct Box {
  double lo[3], hi[3];
  double Volume() const { return (hi[0] - lo[0]) * (hi[1] - lo[1]) * (hi[2] - lo[2]); }
};

std::string Text(const char* name, const Box& b) { return BoxText(name, b.lo[0], b.hi[0], b.lo[1], b.hi[1], b.lo[2], b.hi[2]); }

// The volume the two boxes share, with each axis's overlap clamped at 0. For example, x ranges
// 0..2 and 1..3 overlap by 1, and disjoint ranges give a volume of 0.
double Common(const Box& a, const Box& b) {
  double v = 1;
  for (int k = 0; k < 3; ++k) v *= std::max(0.0, std::min(a.hi[k], b.hi[k]) - std::max(a.lo[k], b.lo[k]));
  return v;
}

double Known(Op op, const Box& a, const Box& b) {
  const double c = Common(a, b);
  // Union is a + b − common, intersection is the common part and difference is a − common. For
  // example, unit cubes that overlap by half give 1.5, 0.5 and 0.5.
  return op == Op::kUnion ? a.Volume() + b.Volume() - c : (op == Op::kIntersection ? c : a.Volume() - c);
}

// Two boxes, each turned and placed by the same transf (or none).
void BoxPair(const std::string& kind, const std::string& what, const Box& a, const Box& b, bool touching,
             const Point3D& turn = {}, const Point3D& shift = {}, bool belowWeld = false) {
  // Any nonzero turn or shift wraps both boxes in a placed object, with inner names a_ and b_
  // under the outer names a and b.
  const bool placed = turn.x != 0 || turn.y != 0 || turn.z != 0 || shift.x != 0 || shift.y != 0 || shift.z != 0;
  const std::string ta = placed ? Placed("a", Text("a_", a), turn, shift) : Text("a", a);
  const std::string tb = placed ? Placed("b", Text("b_", b), turn, shift) : Text("b", b);
  const auto ma = MeshOfObject(ta), mb = MeshOfObject(tb);
  ASSERT_TRUE(ma && mb);
  for (const Op op : kOps) {
    Expectation e;
    e.touching = touching;
    // Turned boxes keep their volume to a few roundings.
    e.volume = Known(op, a, b);
    e.tolerance = 1e-12;
    e.belowWeld = belowWeld;
    // On a failure, both object texts are printed so that the case can be run again.
    if (!Verify(kind, what, op, *ma, *mb, e)) ADD_FAILURE() << ta << "\n" << tb;
  }
}

TEST(VerifyNear, BoxesApartByARoundingOrTouching) {
  const Box a{{-0.37, -0.41, -0.29}, {0.83, 0.67, 0.71}};
  // The list includes 0, so each near-face case also runs with the faces exactly equal.
  const double eps[] = {1e-9, 1e-12, 1e-15, 0.0};
  const Point3D turns[] = {{0, 0, 0}, {0.3, -1.1, 2.2}};
  for (const Point3D& turn : turns) {
    const std::string frame = turn.x != 0 ? " turned" : "";
    // The shift goes with the turn, so only the turned run is also moved.
    const Point3D shift = turn.x != 0 ? Point3D{0.123, -0.456, 0.789} : Point3D{};
    for (const double e : eps) {
      const std::string d = " eps " + Num(e);
      // Faces e apart: overlapping by e, a gap of e, equal.
      BoxPair("near faces", "overlap" + d + frame, a, {{a.hi[0] - e, -0.2, -0.1}, {1.4, 0.3, 0.5}}, false, turn, shift, e < 1e-11);
      BoxPair("near faces", "gap" + d + frame, a, {{a.hi[0] + e, -0.2, -0.1}, {1.4, 0.3, 0.5}}, false, turn, shift, e < 1e-11);
      // The same face plane, a larger face: a step of e.
      BoxPair("near faces", "step" + d + frame, a, {{a.hi[0] - e, a.lo[1], a.lo[2]}, {1.4, a.hi[1], a.hi[2] + e}}, false,
              turn, shift, e < 1e-11);
    }
    // Shared faces, edges, vertices.
    BoxPair("shared", "whole face" + frame, a, {{a.hi[0], a.lo[1], a.lo[2]}, {1.4, a.hi[1], a.hi[2]}}, false, turn, shift);
    BoxPair("shared", "part of a face" + frame, a, {{a.hi[0], -0.2, -0.1}, {1.4, 0.91, 0.5}}, false, turn, shift);
    // From the edge cases onward, the boxes meet only along a segment or at a point, so these are
    // marked as touching.
    BoxPair("shared", "edge" + frame, a, {{a.hi[0], a.hi[1], -0.1}, {1.4, 0.97, 0.5}}, true, turn, shift);
    BoxPair("shared", "part of an edge" + frame, a, {{a.hi[0], a.hi[1], 0.1}, {1.4, 0.97, 1.5}}, true, turn, shift);
    BoxPair("shared", "vertex" + frame, a, {{a.hi[0], a.hi[1], a.hi[2]}, {1.4, 0.97, 1.5}}, true, turn, shift);
    // Inside, touching from inside on one, two, three faces; equal.
    BoxPair("inside touching", "one face" + frame, a, {{0.1, a.lo[1], -0.1}, {0.5, 0.3, 0.5}}, false, turn, shift);
    BoxPair("inside touching", "two faces" + frame, a, {{0.1, a.lo[1], -0.1}, {0.5, 0.3, a.hi[2]}}, false, turn, shift);
    BoxPair("inside touching", "corner" + frame, a, {{a.lo[0], a.lo[1], a.lo[2]}, {0.5, 0.3, 0.5}}, false, turn, shift);
    BoxPair("inside touching", "slab" + frame, a, {{a.lo[0], a.lo[1], 0.1}, {a.hi[0], a.hi[1], 0.3}}, false, turn, shift);
    // A box against an identical copy of itself.
    BoxPair("identical", "box" + frame, a, a, false, turn, shift);
  }
}

// The object, and itself again: read twice, and turned, moved or scaled by
// a rounding.
void SelfPairs(const std::string& name, const std::string& object) {
  const auto once = MeshOfObject(Placed("a", object, {0.7, -0.4, 1.9}, {0.11, 0.07, -0.13}));
  ASSERT_TRUE(once);
  // The very same mesh object is passed as both operands.
  for (const Op op : kOps) Verify("A op A", name + " same mesh", op, *once, *once);
  // The same text is meshed a second time, as a separate model on the same transf.
  const auto twice = MeshOfObject(Placed("b", object, {0.7, -0.4, 1.9}, {0.11, 0.07, -0.13}));
  for (const Op op : kOps) Verify("A op A", name + " read twice", op, *once, *twice);
  const double eps[] = {1e-7, 1e-10, 1e-13};
  for (const double e : eps) {
    const auto turned = MeshOfObject(Placed("b", object, {0.7 + e, -0.4, 1.9 - e}, {0.11, 0.07, -0.13}));
    // Only 1e-13 is flagged as below the weld. The steps of 1e-7 and 1e-10 are expected to be
    // resolved.
    const Expectation below = BelowWeld(e < 1e-11);
    for (const Op op : kOps) Verify("A op A nearly", name + " turned by " + Num(e), op, *once, *turned, below);
    const auto moved = MeshOfObject(Placed("b", object, {0.7, -0.4, 1.9}, {0.11 + e, 0.07, -0.13 - e}));
    for (const Op op : kOps) Verify("A op A nearly", name + " moved by " + Num(e), op, *once, *moved, below);
    const auto scaled =
        MeshOfObject(Placed("b", object, {0.7, -0.4, 1.9}, {0.11, 0.07, -0.13}, {1 + e, 1 + e, 1 + e}));
    for (const Op op : kOps) Verify("A op A nearly", name + " scaled by 1+" + Num(e), op, *once, *scaled, below);
  }
}

TEST(VerifyNear, IdenticalAndNearlyIdenticalSolids) {
  SelfPairs("box", BoxText("s", -0.31, 0.77, -0.52, 0.43, -0.66, 0.29));
  SelfPairs("sphere 7", SphereText("s", 0.83, 7));
  SelfPairs("sphere 24", SphereText("s", 0.83, 24));
  SelfPairs("cylinder 13", CylinderText("s", 0.61, 0.37, 13));
  SelfPairs("cone 17", ConeText("s", 0.61, 0.97, 17));
}

TEST(VerifyNear, SolidsTurnedByOneStepOfTheirTessellation) {
  // The vertices of one lie a rounding from the other's.
  for (const int div : {6, 16, 33}) {
    // One step of the tessellation is 2π / div, so a turn by a step brings vertices onto one
    // another's positions up to rounding.
    const double step = 2 * std::numbers::pi / div;
    const auto s = MeshOfObject(SphereText("s", 0.9, div, {0.1, 0.2, 0.3}));
    const auto t = MeshOfObject(Placed("t", SphereText("t_", 0.9, div), {0, 0, step}, {0.1, 0.2, 0.3}));
    for (const Op op : kOps) Verify("turned by a step", "sphere " + std::to_string(div), op, *s, *t);
    // The cylinders use div + 1 sides, so the turn of 2π / div is not a whole step for them.
    const auto c = MeshOfObject(CylinderText("c", 0.7, 0.4, div + 1));
    const auto d = MeshOfObject(Placed("d", CylinderText("d_", 0.7, 0.4, div + 1), {0, 0, step}, {}));
    for (const Op op : kOps) Verify("turned by a step", "cylinder " + std::to_string(div), op, *c, *d);
    // A turn by half of that angle puts each vertex between two of the other cylinder's vertices.
    const auto h = MeshOfObject(Placed("d", CylinderText("d_", 0.7, 0.4, div + 1), {0, 0, step / 2}, {}));
    for (const Op op : kOps) Verify("turned by half a step", "cylinder " + std::to_string(div), op, *c, *h);
  }
}

TEST(VerifyNear, SolidsTouchingAtPolesRimsAndApexes) {
  const double r = 0.77;
  // A box with half-side r around the origin, which is the same r as the sphere's radius, so the
  // sphere touches each of the box's faces.
  const auto box = MeshOfObject(BoxText("b", -r, r, -r, r, -r, r));
  for (const int div : {4, 8, 12, 20, 36}) {
    const std::string d = std::to_string(div);
    // A sphere inside the box touching its faces (at the poles, and at
    // equator points where the division puts some).
    const auto sphere = MeshOfObject(SphereText("s", r, div));
    for (const Op op : kOps) Verify("touching", "sphere in a box div " + d, op, *box, *sphere, Touching());
    for (const Op op : kOps) Verify("touching", "box round a sphere div " + d, op, *sphere, *box, Touching());
    // A cylinder in the box, caps in its faces, rim on its sides.
    const auto cylinder = MeshOfObject(CylinderText("c", r, r, div + 1));
    for (const Op op : kOps) Verify("touching", "cylinder in a box div " + d, op, *box, *cylinder, Touching());
    // A cone whose apex touches the box from outside and from inside.
    const auto above = MeshOfObject(Placed("k", ConeText("k_", 0.4, 0.9, div + 1), {std::numbers::pi, 0, 0}, {0.1, -0.2, r}));
    for (const Op op : kOps) Verify("touching", "cone apex on a box div " + d, op, *box, *above, Touching());
    const auto under = MeshOfObject(Placed("k", ConeText("k_", 0.4, 0.9, div + 1), {}, {0.1, -0.2, r}));
    for (const Op op : kOps) Verify("touching", "cone apex in a box's face div " + d, op, *box, *under, Touching());
    // Two spheres touching at a pole.
    const auto top = MeshOfObject(SphereText("t", r, div, {0, 0, 2 * r}));
    for (const Op op : kOps) Verify("touching", "spheres at a pole div " + d, op, *sphere, *top, Touching());
  }
}

TEST(VerifyNear, ThinSlivers) {
  const auto sphere = MeshOfObject(SphereText("s", 0.93, 40, {0.01, 0.02, 0.03}));
  for (const double t : {1e-3, 1e-6, 1e-9, 1e-12}) {
    // Only the thickness of 1e-12 is flagged as below the weld.
    const Expectation below = BelowWeld(t < 1e-11);
    const auto slab = MeshOfObject(Placed("p", BoxText("p_", -1.3, 1.3, -1.2, 1.4, 0.1, 0.1 + t), {0.2, 0.1, 0}, {}));
    for (const Op op : kOps) Verify("slivers", "slab " + Num(t) + " through a sphere", op, *sphere, *slab, below);
    // A sphere shrunk by the factor 1 − t, which leaves a shell of thickness 0.93·t between the
    // two.
    const auto inner = MeshOfObject(SphereText("i", 0.93 * (1 - t), 40, {0.01, 0.02, 0.03}));
    for (const Op op : kOps) Verify("slivers", "shell of " + Num(t), op, *sphere, *inner, below);
    // The same sphere shifted by t along x.
    const auto off = MeshOfObject(SphereText("i", 0.93, 40, {0.01 + t, 0.02, 0.03}));
    for (const Op op : kOps) Verify("slivers", "sphere moved by " + Num(t), op, *sphere, *off, below);
  }
  // Cylinders of many sides: caps fanned into needles.
  const auto fine = MeshOfObject(Placed("c", CylinderText("c_", 0.5, 0.8, 1000), {0.3, 0.2, 0.1}, {0.05, 0, 0}));
  const auto box = MeshOfObject(BoxText("b", -0.3, 0.4, -0.6, 0.35, -0.2, 0.9));
  for (const Op op : kOps) Verify("slivers", "cylinder div 1000 and a box", op, *fine, *box);
  // A second fine cylinder with 999 sides and a different turn, so that the two sets of needles
  // cross.
  const auto fine2 = MeshOfObject(Placed("c", CylinderText("c_", 0.5, 0.8, 999), {1.3, 0.2, 0.1}, {0.05, 0, 0}));
  for (const Op op : kOps) Verify("slivers", "two cylinders div 1000", op, *fine, *fine2);
}

}  // namespace
}  // namespace zavo::cgal_test
