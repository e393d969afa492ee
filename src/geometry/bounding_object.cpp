/*
 * Gives every bounding volume box-based defaults for intersection, union and conversion, and
 * writes a box volume's "{ box" block. Each public operation swaps roles by calling its
 * box-returning partner on the argument, which combines the two volumes' GetBox results.
 */
#include "geometry/bounding_object.h"

#include <ostream>
#include <string>

#include "geometry/bounding_box_text.h"

std::unique_ptr<BoundingObject> BoundingObject::Intersect(const BoundingObject& other) const {
  return other.IntersectBox(*this);
}

std::unique_ptr<BoundingBox> BoundingObject::IntersectBox(const BoundingObject& other) const {
  GEO_Box common;
  // A null result means the boxes are disjoint on some axis. Boxes that only touch still give a
  // flat box here.
  if (!GEO_Box::Intersection(GetBox(), common, other.GetBox())) return nullptr;
  return std::make_unique<BoundingBox>(common);
}

std::unique_ptr<BoundingObject> BoundingObject::Union(const BoundingObject& other) const {
  return other.UnionBox(*this);
}

std::unique_ptr<BoundingBox> BoundingObject::UnionBox(const BoundingObject& other) const {
  GEO_Box both;
  GEO_Box::Union(GetBox(), both, other.GetBox());
  return std::make_unique<BoundingBox>(both);
}

std::unique_ptr<BoundingObject> BoundingObject::ToBox(const BoundingObject& other) const {
  return other.BoxOf(*this);
}

std::unique_ptr<BoundingBox> BoundingObject::BoxOf(const BoundingObject& other) const {
  return std::make_unique<BoundingBox>(other.GetBox());
}

void BoundingBox::Save(std::ostream& os) const {
  // The block goes out in one write (the hierarchy caches and logs write one
  // per node).
  std::string text;
  AppendSaved(text);
  os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void BoundingBox::AppendSaved(std::string& out) const {
  // kBoxBlockMax is PutBoxBlock's longest text, so the stack buffer always holds the block. The
  // returned end pointer bounds the span appended.
  char text[zavo::kBoxBlockMax];
  out.append(text, zavo::PutBoxBlock(text, box));
}
