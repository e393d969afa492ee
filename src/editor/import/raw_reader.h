#pragma once

// RAW files: plain texts of numbers separated by white space. The triangle
// reader takes the file line by line: every line that is not blank holds the
// nine numbers of a triangle (or of several triangles, nine numbers each),
// and any other line is an error with its number. The point readers take
// three or two numbers per point (z = 0) from the stream of numbers; a word
// that is not a finite number ends their list like the end of the input, and
// an incomplete last group is dropped. The readers hold one line or word of
// the text at a time, never the whole text, so that a large scan takes
// little more memory than the mesh made of it.

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "editor/commands/mesh_side_text.h"
#include "geometry/point3d.h"

namespace zavo {

using RawTriangle = std::array<Point3D, 3>;

// What is wrong with a RAW file, and the line (from 1).
struct RawError {
  long line = 0;
  std::string what;
};

// Hands the triangles of the text to take (when given) one at a time in file
// order. Their number; -1, and error set, when a line is not nine numbers a
// triangle ("nine numbers expected"; take has then seen the triangles of the
// lines before it) or the text cannot be read ("cannot be read").
long ForEachRawTriangle(std::istream& in, RawError& error, const std::function<void(const RawTriangle&)>& take);
// The triangles of the text in file order; none, and error set, as above.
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

// Merges triangles one at a time as they are read.
class RawMeshBuilder {
public:
  void Add(const RawTriangle& triangle);
  // The number of triangles added.
  long Count() const { return static_cast<long>(faces_.size()); }
  // The mesh, leaving the builder empty.
  RawMesh Take();

private:
  MergedVertices merged_;
  std::vector<std::array<std::uint32_t, 3>> faces_;
};

// progress is called after each triangle with the number merged so far.
RawMesh MergeRawTriangles(const std::vector<RawTriangle>& triangles,
                          const std::function<void(long)>& progress = {});

// The mesh of the triangles of a RAW text read twice, without holding the
// triangles: a first reading counts them (count then gets their number),
// the stream goes back to its start and a second reading merges them,
// progress called after each with the number merged so far. An empty mesh
// and error set when a line is not nine numbers a triangle, or when the
// text cannot be read twice alike ("changed while it was read").
RawMesh ReadRawMesh(std::istream& in, RawError& error, const std::function<void(long)>& count = {},
                    const std::function<void(long)>& progress = {});

// The number of faces of the mesh with three different vertices.
long ProperFaceCount(const RawMesh& mesh);

// The pbrep text of the mesh, coordinates written exactly; faces with a
// repeated vertex are left out.
void WriteRawPbrep(std::ostream& os, const RawMesh& mesh);

}  // namespace zavo
