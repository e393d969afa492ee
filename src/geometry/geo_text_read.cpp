/*
 * Reads points and six-number records from a scanner. On a mismatch, a point keeps the coordinates
 * already read, while a record leaves the box untouched, since it is set only after the closing
 * bracket.
 */
#include "geometry/geo_text.h"

int ReadPoint3D(Point3D& point, ScannerMemo& scanner) {
  double* const coords[3] = {&point.x, &point.y, &point.z};
  return zavo::ReadNumberTuple(scanner, '(', ')', 3, [&](std::uint32_t i, double v) { *coords[i] = v; });
}

int ReadNumberRecord6(ScannerMemo& scanner, GEO_Box& box) {
  using zavo::IsToken;
  double v[6];
  if (!IsToken(scanner, '[')) return 0;
  scanner.Next();
  for (int i = 0; i < 6; ++i) {
    if (i > 0) {
      if (!IsToken(scanner, ',')) return 0;
      scanner.Next();
    }
    // An error token fails the form even though any other token reads as a real or as zero.
    if (scanner.Kind() == zavo::kTokenError || !zavo::TokenToDoubleOrZero(scanner, v[i])) return 0;
    scanner.Next();
  }
  if (!IsToken(scanner, ']')) return 0;
  scanner.Next();
  box.SetPoint({v[0], v[2], v[4]});
  box.Extend({v[1], v[3], v[5]});
  return 1;
}
