#include "editor/import/raw_reader.h"

#include <cmath>
#include <string>

#include "editor/commands/mesh_side_text.h"
#include "foundation/number_text.h"

namespace zavo {

namespace {

// Reads numbers until the input ends or a word is no finite number, and
// answers them in groups of size (an incomplete last group is dropped).
std::vector<double> ReadNumbers(std::istream& in, std::size_t group) {
  std::vector<double> numbers;
  std::string word;
  double value = 0.0;
  while (in >> word && NumberTextToDouble(word, value) && std::isfinite(value)) numbers.push_back(value);
  numbers.resize(numbers.size() - numbers.size() % group);
  return numbers;
}

bool HasThreeVertices(const std::array<std::uint32_t, 3>& f) { return f[0] != f[1] && f[1] != f[2] && f[0] != f[2]; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// The numbers of one line; false when a word of it is no finite number.
bool LineNumbers(const std::string& line, std::vector<double>& numbers) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::size_t end = i;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (end == i) break;
    double value = 0;
    if (!NumberTextToDouble(std::string_view(line).substr(i, end - i), value) || !std::isfinite(value)) return false;
    numbers.push_back(value);
    i = end;
  }
  return true;
}

}  // namespace

std::vector<RawTriangle> ReadRawTriangles(std::istream& in, RawError& error) {
  std::vector<double> v;
  std::string line;
  for (long number = 1; std::getline(in, line); ++number) {
    const std::size_t before = v.size();
    if (!LineNumbers(line, v) || (v.size() - before) % 9 != 0) {
      error = RawError{number, "nine numbers expected"};
      return {};
    }
  }
  if (in.bad()) {
    error = RawError{0, "cannot be read"};
    return {};
  }
  std::vector<RawTriangle> triangles;
  triangles.reserve(v.size() / 9);
  for (std::size_t i = 0; i < v.size(); i += 9) {
    triangles.push_back({Point3D{v[i], v[i + 1], v[i + 2]}, Point3D{v[i + 3], v[i + 4], v[i + 5]},
                         Point3D{v[i + 6], v[i + 7], v[i + 8]}});
  }
  return triangles;
}

std::vector<Point3D> ReadRawPoints(std::istream& in, int dimensions) {
  const std::size_t group = dimensions == 2 ? 2 : 3;
  const std::vector<double> v = ReadNumbers(in, group);
  std::vector<Point3D> points;
  points.reserve(v.size() / group);
  for (std::size_t i = 0; i < v.size(); i += group) {
    points.push_back({v[i], v[i + 1], group == 3 ? v[i + 2] : 0.0});
  }
  return points;
}

RawMesh MergeRawTriangles(const std::vector<RawTriangle>& triangles, const std::function<void(long)>& progress) {
  RawMesh mesh;
  MergedVertices merged;
  mesh.faces.reserve(triangles.size());
  long count = 0;
  for (const RawTriangle& triangle : triangles) {
    mesh.faces.push_back({merged.Add(triangle[0]), merged.Add(triangle[1]), merged.Add(triangle[2])});
    if (progress) progress(++count);
  }
  mesh.vertices = merged.Points();
  return mesh;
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
  os << "faces\n" << ProperFaceCount(mesh) << '\n';
  for (const auto& f : mesh.faces) {
    if (!HasThreeVertices(f)) continue;
    os << "{ 1\n\t{ 3 " << f[0] << ' ' << f[1] << ' ' << f[2] << "}\n\n}\n";
  }
  os << "}\n";
}

}  // namespace zavo
