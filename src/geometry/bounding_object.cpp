#include "geometry/bounding_object.h"

#include <cstring>
#include <ostream>
#include <string>

#include "geometry/real_text.h"

std::unique_ptr<BoundingObject> BoundingObject::Intersect(const BoundingObject& other) const {
  return other.IntersectBox(*this);
}

std::unique_ptr<BoundingBox> BoundingObject::IntersectBox(const BoundingObject& other) const {
  GEO_Box common;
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
  const struct {
    const char* key;
    double value;
  } lines[] = {{"\t\txmin ", box.xmin}, {"\t\txmax ", box.xmax}, {"\t\tymin ", box.ymin},
               {"\t\tymax ", box.ymax}, {"\t\tzmin ", box.zmin}, {"\t\tzmax ", box.zmax}};
  constexpr char kOpen[] = "\t{ box\n";
  constexpr char kClose[] = "\t}\n";
  char text[sizeof kOpen + 6 * (8 + zavo::kRealTextMax + 2) + sizeof kClose];
  char* p = text;
  std::memcpy(p, kOpen, sizeof kOpen - 1);
  p += sizeof kOpen - 1;
  for (const auto& line : lines) {
    std::memcpy(p, line.key, 7);  // a tab, a tab, the key and a blank
    p = zavo::PutReal(p + 7, line.value);
    *p++ = ';';
    *p++ = '\n';
  }
  std::memcpy(p, kClose, sizeof kClose - 1);
  p += sizeof kClose - 1;
  out.append(text, p);
}
