#include "geometry/raw_to_brep.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/fragmented_seq.h"
#include "foundation/parallel_for.h"
#include "foundation/number_text.h"
#include "geometry/exact_point_index.h"
#include "geometry/real_text.h"

namespace {

// White space as the C locale's streams skip it.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The white-space separated numbers of a text, one after the other.
class Numbers {
public:
  explicit Numbers(std::string_view text) : text_(text) {}

  // The next one; false at the end or at a text that is no number.
  bool Next(double& value) {
    while (at_ < text_.size() && Blank(text_[at_])) ++at_;
    const std::size_t start = at_;
    while (at_ < text_.size() && !Blank(text_[at_])) ++at_;
    return at_ > start && zavo::NumberTextToDouble(text_.substr(start, at_ - start), value);
  }

  // Whether nothing but white space is left.
  bool AtEnd() {
    while (at_ < text_.size() && Blank(text_[at_])) ++at_;
    return at_ == text_.size();
  }

private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The numbers of the text up to the first text that is no number, read in
// pieces that end at white space, on the loading threads.
std::vector<double> ReadNumbers(std::string_view text) {
  const int threads = zavo::LoadingThreads();
  const std::size_t pieces = text.size() < (1 << 16) ? 1 : static_cast<std::size_t>(threads) * 4;
  std::vector<std::size_t> starts{0};
  for (std::size_t k = 1; k < pieces; ++k) {
    std::size_t at = std::max(starts.back(), text.size() * k / pieces);
    while (at < text.size() && !Blank(text[at])) ++at;
    starts.push_back(at);
  }
  starts.push_back(text.size());
  std::vector<std::vector<double>> read(pieces);
  std::vector<char> stopped(pieces, 0);
  zavo::ParallelFor(pieces, threads, [&](std::size_t k) {
    Numbers in(text.substr(starts[k], starts[k + 1] - starts[k]));
    for (double v; in.Next(v);) read[k].push_back(v);
    stopped[k] = !in.AtEnd();
  });
  std::vector<double> numbers;
  for (std::size_t k = 0; k < pieces; ++k) {
    numbers.insert(numbers.end(), read[k].begin(), read[k].end());
    if (stopped[k] != 0) break;
  }
  return numbers;
}

void AppendInt(std::string& out, long v) {
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// The index of the first vertex exactly equal to p, or of p appended.
int VertexIndex(FragmentedSeq<Point3D, long>& vertices, zavo::ExactPointIndex& index, const Point3D& p) {
  const long found = index.Find(p);
  if (found >= 0) return static_cast<int>(found);
  const long i = vertices.Size();
  vertices.SetSize(i + 1);
  vertices[i] = p;
  index.Add(p, i);
  return static_cast<int>(i);
}

}  // namespace

std::string zavo::RawTextToBRep(std::string_view raw) {
  // Nine numbers a triangle; an incomplete last one is dropped.
  const std::vector<double> numbers = ReadNumbers(raw);
  const std::size_t triangles = numbers.size() / 9;

  FragmentedSeq<Point3D, long> vertices;
  zavo::ExactPointIndex index;
  index.Reserve(triangles);
  std::vector<Xqztri> faces;
  faces.reserve(triangles);
  long proper = 0;
  for (std::size_t t = 0; t < triangles; ++t) {
    const double* v = numbers.data() + 9 * t;
    const Xqztri f{VertexIndex(vertices, index, {v[0], v[1], v[2]}), VertexIndex(vertices, index, {v[3], v[4], v[5]}),
                   VertexIndex(vertices, index, {v[6], v[7], v[8]})};
    faces.push_back(f);
    if (f.first != f.second && f.second != f.third && f.first != f.third) ++proper;
  }

  std::string out;
  out.reserve(static_cast<std::size_t>(vertices.Size()) * 3 * (zavo::kRealTextMax + 1) + faces.size() * 48 + 64);
  out = "{ pbrep\nvertices\n";
  AppendInt(out, vertices.Size());
  out += '\n';
  for (long i = 0; i < vertices.Size(); ++i) {
    zavo::AppendReal(out, vertices[i].x);
    out += ' ';
    zavo::AppendReal(out, vertices[i].y);
    out += ' ';
    zavo::AppendReal(out, vertices[i].z);
    out += '\n';
  }
  out += "faces\n";
  AppendInt(out, proper);
  out += '\n';
  for (const Xqztri& f : faces) {
    if (f.first == f.second || f.second == f.third || f.first == f.third) continue;
    out += "{ 1\n\t{ 3 ";
    AppendInt(out, f.first);
    out += ' ';
    AppendInt(out, f.second);
    out += ' ';
    AppendInt(out, f.third);
    out += "}\n\n}\n";
  }
  out += "}\n";
  return out;
}

int RawToBRep(std::istream& raw, std::ostream& pbrep) {
  std::string text;
  char chunk[1 << 16];
  while (raw.read(chunk, sizeof chunk) || raw.gcount() > 0) text.append(chunk, static_cast<std::size_t>(raw.gcount()));
  const std::string out = zavo::RawTextToBRep(text);
  pbrep.write(out.data(), static_cast<std::streamsize>(out.size()));
  return 1;
}
