/*
 * Parses RAW text into triangles, merges their corners into an indexed mesh and writes that mesh
 * as pbrep text. ForEachRawTriangle is the one parser: ReadRawTriangles collects its output, and
 * ReadRawMesh runs it twice over one stream, first to count, then to feed a RawMeshBuilder whose
 * MergedVertices gives each corner its index.
 */
#include "editor/import/raw_reader.h"

#include <cmath>
#include <string>
#include <utility>

#include "editor/commands/mesh_side_text.h"
#include "foundation/number_text.h"

namespace zavo {

namespace {

// A face that repeats a vertex index has collapsed to an edge or a point.
bool HasThreeVertices(const std::array<std::uint32_t, 3>& f) { return f[0] != f[1] && f[1] != f[2] && f[0] != f[2]; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Hands the numbers of one line to take; false when a word of it is no
// finite number.
template <class Take>
bool LineNumbers(const std::string& line, Take take) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::size_t end = i;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (end == i) break;
    double value = 0;
    // One bad word fails the whole line, but take has already seen the values before it.
    if (!NumberTextToDouble(std::string_view(line).substr(i, end - i), value) || !std::isfinite(value)) return false;
    take(value);
    i = end;
  }
  return true;
}

}  // namespace

long ForEachRawTriangle(std::istream& in, RawError& error, const std::function<void(const RawTriangle&)>& take) {
  std::string line;
  std::array<double, 9> v{};
  // filled outlives each line, but the check after each line rejects any line that leaves it
  // nonzero, so a triangle never spans two lines: a line of 18 numbers gives two triangles, a line
  // of 10 gives one and then the error.
  std::size_t filled = 0;
  long triangles = 0;
  for (long number = 1; std::getline(in, line); ++number) {
    const bool numbers = LineNumbers(line, [&](double value) {
      v[filled++] = value;
      if (filled < v.size()) return;
      filled = 0;
      ++triangles;
      if (take) {
        take(RawTriangle{Point3D{v[0], v[1], v[2]}, Point3D{v[3], v[4], v[5]}, Point3D{v[6], v[7], v[8]}});
      }
    });
    if (!numbers || filled != 0) {
      error = RawError{number, "nine numbers expected"};
      return -1;
    }
  }
  // getline stops at the end of the text and on a failure alike; only badbit tells a read error
  // apart from the end.
  if (in.bad()) {
    error = RawError{0, "cannot be read"};
    return -1;
  }
  return triangles;
}

std::vector<RawTriangle> ReadRawTriangles(std::istream& in, RawError& error) {
  std::vector<RawTriangle> triangles;
  if (ForEachRawTriangle(in, error, [&](const RawTriangle& t) { triangles.push_back(t); }) < 0) return {};
  return triangles;
}

std::vector<Point3D> ReadRawPoints(std::istream& in, int dimensions) {
  // Any dimensions other than 2 reads triples.
  const std::size_t group = dimensions == 2 ? 2 : 3;
  std::vector<Point3D> points;
  double v[3] = {0.0, 0.0, 0.0};
  std::size_t filled = 0;
  std::string word;
  double value = 0.0;
  // An incomplete last group is dropped.
  while (in >> word && NumberTextToDouble(word, value) && std::isfinite(value)) {
    v[filled++] = value;
    if (filled < group) continue;
    points.push_back({v[0], v[1], group == 3 ? v[2] : 0.0});
    filled = 0;
  }
  return points;
}

void RawMeshBuilder::Add(const RawTriangle& triangle) {
  // A braced list evaluates its elements left to right, so new vertices are numbered in corner
  // order.
  faces_.push_back({merged_.Add(triangle[0]), merged_.Add(triangle[1]), merged_.Add(triangle[2])});
}

RawMesh RawMeshBuilder::Take() {
  RawMesh mesh;
  mesh.vertices = merged_.TakePoints();
  mesh.faces = std::exchange(faces_, {});
  return mesh;
}

RawMesh MergeRawTriangles(const std::vector<RawTriangle>& triangles, const std::function<void(long)>& progress) {
  RawMeshBuilder builder;
  for (const RawTriangle& triangle : triangles) {
    builder.Add(triangle);
    if (progress) progress(builder.Count());
  }
  return builder.Take();
}

RawMesh ReadRawMesh(std::istream& in, RawError& error, const std::function<void(long)>& count,
                    const std::function<void(long)>& progress) {
  const long triangles = ForEachRawTriangle(in, error, {});
  if (triangles < 0) return {};
  if (count) count(triangles);
  // The first pass ended with eofbit and failbit set; without clearing them, seekg would fail.
  in.clear();
  if (!in.seekg(0)) {
    error = RawError{0, "cannot be read"};
    return {};
  }
  RawMeshBuilder builder;
  const long again = ForEachRawTriangle(in, error, [&](const RawTriangle& triangle) {
    if (builder.Count() == triangles) return;  // a text grown meanwhile: found below
    builder.Add(triangle);
    if (progress) progress(builder.Count());
  });
  // A different count, or a line that parsed the first time and fails now, means the text changed;
  // a plain read failure keeps its "cannot be read".
  if (again != triangles) {
    if (again >= 0 || error.line > 0) error = RawError{0, "changed while it was read"};
    return {};
  }
  return builder.Take();
}

long ProperFaceCount(const RawMesh& mesh) {
  long proper = 0;
  for (const auto& f : mesh.faces) proper += HasThreeVertices(f) ? 1 : 0;
  return proper;
}

void WriteRawPbrep(std::ostream& os, const RawMesh& mesh) {
  os << "{ pbrep\nvertices\n" << mesh.vertices.size() << '\n';
  for (const Point3D& p : mesh.vertices) {
    WriteExactPoint(os, p, " ");
    os << '\n';
  }
  // The count uses the same test as the loop below, so it equals the number of faces written.
  os << "faces\n" << ProperFaceCount(mesh) << '\n';
  for (const auto& f : mesh.faces) {
    if (!HasThreeVertices(f)) continue;
    os << "{ 1\n\t{ 3 " << f[0] << ' ' << f[1] << ' ' << f[2] << "}\n\n}\n";
  }
  os << "}\n";
}

}  // namespace zavo
