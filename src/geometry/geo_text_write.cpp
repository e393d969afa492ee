/*
 * Writes points, six-number records and bound blocks as text. PutRecord6 builds a record in a
 * fixed buffer with a pluggable per-number writer, and the result is then appended to a string or
 * written to a stream in one piece. A box volume takes the same direct path instead of formatting
 * through a stream.
 */
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <typeinfo>

#include "geometry/bounding_box_text.h"
#include "geometry/geo_text.h"
#include "geometry/real_text.h"

using zavo::WriteReal;

void WritePoint3D(const Point3D& point, std::ostream& os) {
  os << "( ";
  WriteReal(os, point.x);
  os << " , ";
  WriteReal(os, point.y);
  os << " , ";
  WriteReal(os, point.z);
  os << " )";
}

// The buffer bound covers six reals, five three-character separators, and the four characters of
// the brackets with their spaces.
static_assert(kNumberRecord6Max >= 6 * zavo::kRealTextMax + 5 * 3 + 4, "room for six reals and their marks");

namespace {

template <class Put>
char* PutRecord6(char* out, const double (&values)[6], Put put) {
  // memcpy writes no terminator; each put returns the end of what it wrote, and the next part
  // starts there.
  std::memcpy(out, "[ ", 2);
  out = put(out + 2, values[0]);
  for (int i = 1; i < 6; ++i) {
    // " , " written with one more character, which the real takes.
    std::memcpy(out, " , ", 4);
    out = put(out + 3, values[i]);
  }
  std::memcpy(out, " ]", 2);
  return out + 2;
}

}  // namespace

char* PutNumberRecord6(char* out, const double (&values)[6]) {
  return PutRecord6(out, values, [](char* at, double v) { return zavo::PutReal(at, v); });
}

char* PutNumberRecord6(char* out, const double (&values)[6], zavo::RealTextMemo& reals) {
  return PutRecord6(out, values, [&reals](char* at, double v) { return reals.Put(at, v); });
}

void AppendNumberRecord6(std::string& out, double xmin, double xmax, double ymin, double ymax, double zmin,
                         double zmax) {
  // The text is not terminated; end marks how much of the buffer it fills.
  char text[kNumberRecord6Max];
  const char* const end = PutNumberRecord6(text, {xmin, xmax, ymin, ymax, zmin, zmax});
  out.append(text, static_cast<std::size_t>(end - text));
}

void WriteNumberRecord6(std::ostream& os, double xmin, double xmax, double ymin, double ymax, double zmin,
                        double zmax) {
  // Made whole, then written at once: hierarchy files hold a record a node.
  std::string text;
  text.reserve(128);
  AppendNumberRecord6(text, xmin, xmax, ymin, ymax, zmin, zmax);
  os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void WriteBound(std::ostream& os, const BoundingObject& volume) {
  os << "{ bound\n\tmodel ";
  volume.Save(os);
  os << "}\n";
}

void AppendBound(std::string& out, const BoundingObject& volume) {
  // Only an object of exactly BoundingBox type takes the direct path; a derived type still goes
  // through its own Save.
  if (typeid(volume) == typeid(BoundingBox)) {
    // The whole text made at once: a box volume saves its block as PutBoxBlock.
    char text[zavo::kBoxBoundMax];
    const char* const end = zavo::PutBoxBound(text, static_cast<const BoundingBox&>(volume).box);
    out.append(text, static_cast<std::size_t>(end - text));
    return;
  }
  out += "{ bound\n\tmodel ";
  std::ostringstream os;
  volume.Save(os);
  out += os.str();
  out += "}\n";
}
