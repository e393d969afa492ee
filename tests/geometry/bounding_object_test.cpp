/*
 * Checks BoundingBox as a BoundingObject. Intersect, Union and ToBox reach the second volume's
 * IntersectBox, UnionBox and BoxOf, as the Spy subclass records, and each returns a volume owned
 * by the caller. It also covers growing a box from a point, Save's tab-indented text block, and
 * that WriteBound's streamed text matches what PutBoxBound writes into a fixed buffer and what
 * AppendBound adds to a string.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>

#include "geometry/bounding_box_text.h"
#include "geometry/bounding_object.h"
#include "geometry/geo_text.h"

namespace {

// Box fields are ordered xmin, xmax, ymin, ymax, zmin, zmax.
GEO_Box Cube(double lo, double hi) { return {lo, hi, lo, hi, lo, hi}; }

// A volume that records which half of a double dispatch reached it.
class Spy : public BoundingBox {
public:
  explicit Spy(const GEO_Box& b) : BoundingBox(b) {}
  // Mutable so the const overrides can record; one letter per call, in call order.
  mutable std::string seen;
  std::unique_ptr<BoundingBox> IntersectBox(const BoundingObject& o) const override {
    seen += "I";
    return BoundingBox::IntersectBox(o);
  }
  std::unique_ptr<BoundingBox> UnionBox(const BoundingObject& o) const override {
    seen += "U";
    return BoundingBox::UnionBox(o);
  }
  std::unique_ptr<BoundingBox> BoxOf(const BoundingObject& o) const override {
    seen += "B";
    return BoundingBox::BoxOf(o);
  }
};

TEST(BoundingObject, DoubleDispatchGivesTheCallerNewVolumes) {
  const BoundingBox a(GEO_Box{0, 2, 0, 2, 0, 2});
  const Spy b(GEO_Box{1, 3, 1, 3, -1, 1});

  const auto meet = a.Intersect(b);
  ASSERT_NE(meet, nullptr);
  // The overlap on each axis: x and y [0, 2] with [1, 3] give [1, 2], z [0, 2] with [-1, 1] gives
  // [0, 1].
  EXPECT_EQ(meet->GetBox(), (GEO_Box{1, 2, 1, 2, 0, 1}));
  const auto both = a.Union(b);
  EXPECT_EQ(both->GetBox(), (GEO_Box{0, 3, 0, 3, -1, 2}));
  // ToBox of A with B is a box of A's box; B only chooses the implementation.
  const auto boxed = a.ToBox(b);
  EXPECT_EQ(boxed->GetBox(), a.GetBox());
  EXPECT_EQ(b.seen, "IUB");

  // Boxes apart on every axis give nullptr, not an empty box.
  EXPECT_EQ(a.Intersect(BoundingBox(Cube(5, 6))), nullptr);
  EXPECT_DOUBLE_EQ(a.Volume(), 8);
  EXPECT_EQ(a.HitByRay(Ray{{-1, 1, 1}, {1, 0, 0}}), 1);
  // The same origin with the direction reversed points away from the box.
  EXPECT_EQ(a.HitByRay(Ray{{-1, 1, 1}, {-1, 0, 0}}), 0);

  const std::unique_ptr<BoundingObject> copy = a.Clone();
  EXPECT_EQ(copy->GetBox(), a.GetBox());
  EXPECT_NE(copy.get(), &a);
}

TEST(BoundingBox, GrowsFromAPoint) {
  BoundingBox b(Point3D{1, 1, 1});
  b.Extend({0, 2, 1});
  EXPECT_EQ(b.GetBox(), (GEO_Box{0, 1, 1, 2, 1, 1}));
}

TEST(BoundingBox, SaveAndBoundBlock) {
  // Save writes six significant digits: 1.2345678 becomes 1.23457, 3e20 becomes 3e+20.
  const BoundingBox b(GEO_Box{-1, 1.2345678, 0, 2.5, 1e-7, 3e20});
  std::ostringstream os;
  b.Save(os);
  EXPECT_EQ(os.str(),
            "\t{ box\n"
            "\t\txmin -1;\n"
            "\t\txmax 1.23457;\n"
            "\t\tymin 0;\n"
            "\t\tymax 2.5;\n"
            "\t\tzmin 1e-07;\n"
            "\t\tzmax 3e+20;\n"
            "\t}\n");
  std::ostringstream bound;
  WriteBound(bound, b);
  EXPECT_EQ(bound.str(), "{ bound\n\tmodel " + os.str() + "}\n");
}

TEST(BoundingBox, BoundPutInABufferOrAppendedIsTheWrittenBound) {
  const double tiny = -1.2345678e-300;  // among the longest texts of a real
  const GEO_Box boxes[] = {
      {-1, 1.2345678, 0, 2.5, 1e-7, 3e20},
      {tiny, tiny, tiny, tiny, tiny, tiny},
      {-0.0, 0.0, -1e100, 1e100, -123456.5, 0.000123456789},
      {-1, 2.5, 0, 1.2345678, -0.0, 1e-7},
  };
  // Each box again after the others: sides met before are written alike.
  for (int k = 0; k < 12; ++k) {
    // Twelve rounds over four boxes, so each is written three times.
    const GEO_Box& box = boxes[k % std::size(boxes)];
    std::ostringstream bound;
    WriteBound(bound, BoundingBox(box));
    char text[zavo::kBoxBoundMax];
    // PutBoxBound returns the number of characters written; no terminator is relied on.
    const std::string put(text, zavo::PutBoxBound(text, box));
    EXPECT_EQ(put, bound.str());
    std::string appended = "x";
    AppendBound(appended, BoundingBox(box));
    EXPECT_EQ(appended, "x" + bound.str());
  }
}

}  // namespace
