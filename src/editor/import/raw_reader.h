#pragma once

// RAW files: plain texts of numbers separated by white space. The triangle
// reader takes the file line by line: every line that is not blank holds the
// nine numbers of a triangle (or of several triangles, nine numbers each),
// and any other line is an error with its number. The point readers take
// three or two numbers per point (z = 0) from the stream of numbers; a word
// that is not a finite number ends their list like the end of the input, and
// an incomplete last group is dropped.

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/point3d.h"

namespace zavo {

using RawTriangle = std::array<Point3D, 3>;

// What is wrong with a RAW file, and the line (from 1).
struct RawError {
  long line = 0;
  std::string what;
};

// The triangles of the text in file order; none, and error set, when a line
// is not nine numbers a triangle ("nine numbers expected").
std::vector<RawTriangle> ReadRawTriangles(std::istream& in, RawError& error);
// dimensions 3 (x y z) or 2 (x y, z = 0).
std::vector<Point3D> ReadRawPoints(std::istream& in, int dimensions);

// The triangles with their corners merged: one face per triangle in file
// order; a corner equal in x, y and z to a vertex found before (exactly; -0
// equals 0) takes the first such vertex, else it becomes a new vertex.
struct RawMesh {
  std::vector<Point3D> vertices;
  std::vector<std::array<std::uint32_t, 3>> faces;
};

// progress is called after each triangle with the number merged so far.
RawMesh MergeRawTriangles(const std::vector<RawTriangle>& triangles,
                          const std::function<void(long)>& progress = {});

// The number of faces of the mesh with three different vertices.
long ProperFaceCount(const RawMesh& mesh);

// The pbrep text of the mesh, coordinates written exactly; faces with a
// repeated vertex are left out.
void WriteRawPbrep(std::ostream& os, const RawMesh& mesh);

}  // namespace zavo
