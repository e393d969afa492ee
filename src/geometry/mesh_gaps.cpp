// The gap repair of triangle meshes (CloseMeshGaps) and the edge-use count.
//
// The repair adds, one after the other, the first triangle that the search
// over the boundary edges finds (see mesh_builders.h), and searches again.
// Each search here gives the triangle a search over the whole mesh gives,
// without going over the whole mesh: the uses of every side are counted
// once and updated as triangles are added, the boundary edges are kept in
// their order, and a search tries only the edges whose answer may have
// changed. An edge's answer depends only on the boundary edges at its two
// vertices and on the uses of the sides at them; an added triangle (a, b, w)
// changes those only at a, b and w. So an edge that failed fails again until
// a triangle is added at one of its vertices.

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/user_break.h"
#include "geometry/mesh_builders.h"

namespace {

// The face read as a triangle: the first three entries of its first contour
// as 0-based vertex numbers; false when it has fewer than three.
bool TriangleOf(const Face3& face, std::int32_t (&v)[3]) {
  const ContourFace3* contour = face.contours.First();
  if (contour == nullptr || contour->vertices.Count() < 3) return false;
  for (std::uint32_t i = 0; i < 3; ++i) v[i] = static_cast<std::int32_t>(ContourFace3::VertexIndex(contour->vertices[i]));
  return true;
}

std::uint64_t EdgeKey(std::int32_t a, std::int32_t b) {
  if (b < a) std::swap(a, b);
  return (std::uint64_t{static_cast<std::uint32_t>(a)} << 32) | static_cast<std::uint32_t>(b);
}

using Triangle = std::array<std::int32_t, 3>;

class GapCloser {
public:
  explicit GapCloser(const BRepModel3& mesh) {
    const std::uint32_t n = mesh.faces.Count();
    triangles_.resize(n);
    present_.resize(n);
    std::vector<std::uint64_t> keys;
    keys.reserve(std::size_t{n} * 3);
    for (std::uint32_t f = 0; f < n; ++f) {
      std::int32_t v[3];
      present_[f] = TriangleOf(mesh.faces[f], v);
      if (!present_[f]) continue;
      triangles_[f] = {v[0], v[1], v[2]};
      for (int s = 0; s < 3; ++s) keys.push_back(EdgeKey(v[s], v[(s + 1) % 3]));
    }
    // The faces at each vertex, in order.
    std::size_t vertices = mesh.vertices.Count();
    for (std::uint32_t f = 0; f < n; ++f) {
      if (!present_[f]) continue;
      for (const std::int32_t v : triangles_[f]) vertices = std::max(vertices, static_cast<std::size_t>(v) + 1);
    }
    first_.assign(vertices + 1, 0);
    for (std::uint32_t f = 0; f < n; ++f) {
      if (!present_[f]) continue;
      for (const std::int32_t v : triangles_[f]) ++first_[static_cast<std::size_t>(v) + 1];
    }
    for (std::size_t v = 1; v < first_.size(); ++v) first_[v] += first_[v - 1];
    faceAt_.resize(first_.back());
    std::vector<std::uint32_t> fill(first_.begin(), first_.end() - 1);
    for (std::uint32_t f = 0; f < n; ++f) {
      if (!present_[f]) continue;
      for (const std::int32_t v : triangles_[f]) faceAt_[fill[static_cast<std::size_t>(v)]++] = f;
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 0; i < keys.size();) {
      std::size_t j = i;
      while (j < keys.size() && keys[j] == keys[i]) ++j;
      counted_.push_back({keys[i], static_cast<int>(j - i)});
      i = j;
    }
    for (std::uint32_t f = 0; f < n; ++f) {
      if (!present_[f]) continue;
      for (int s = 0; s < 3; ++s) {
        if (Uses(From(f, s), To(f, s)) % 2 != 0) Enter(Position(f, s));
      }
    }
  }

  // The triangle the search over every boundary edge finds first; false when
  // there is none. The edges that failed since nothing changed at their
  // vertices fail again: only the others are tried, in order.
  bool Find(Triangle& found) {
    for (auto it = candidates_.begin(); it != candidates_.end();) {
      if (TryEdge(*it, found)) return true;
      it = candidates_.erase(it);
    }
    return false;
  }

  // Adds the triangle as the next face.
  void Add(const Triangle& t) {
    const auto f = static_cast<std::uint32_t>(triangles_.size());
    triangles_.push_back(t);
    present_.push_back(true);
    for (const std::int32_t v : t) addedAt_[v].push_back(f);
    for (int s = 0; s < 3; ++s) {
      const std::int32_t a = From(f, s);
      const std::uint64_t key = EdgeKey(a, To(f, s));
      ++added_[key];
      // The earlier sides along this pair of vertices change sides of the
      // boundary (they are found through the faces at a).
      for (const std::uint32_t g : FacesAt(a, faces_)) {
        if (g == f) continue;
        for (int k = 0; k < 3; ++k) {
          if (EdgeKey(From(g, k), To(g, k)) != key) continue;
          const std::uint64_t p = Position(g, k);
          if (boundary_.count(p) != 0) {
            Leave(p);
          } else {
            Enter(p);
          }
        }
      }
    }
    for (int s = 0; s < 3; ++s) {
      if (Uses(From(f, s), To(f, s)) % 2 != 0) Enter(Position(f, s));
    }
    // What changed at the triangle's corners: their edges are tried again.
    for (const std::int32_t v : t) {
      const auto at = atVertex_.find(v);
      if (at != atVertex_.end()) candidates_.insert(at->second.begin(), at->second.end());
    }
  }

private:
  static std::uint64_t Position(std::uint32_t face, int side) { return std::uint64_t{face} * 3 + static_cast<std::uint64_t>(side); }
  std::int32_t From(std::uint32_t face, int side) const { return triangles_[face][static_cast<std::size_t>(side)]; }
  std::int32_t To(std::uint32_t face, int side) const { return triangles_[face][static_cast<std::size_t>((side + 1) % 3)]; }

  int Uses(std::int32_t a, std::int32_t b) const {
    const std::uint64_t key = EdgeKey(a, b);
    int n = 0;
    const auto it = std::lower_bound(counted_.begin(), counted_.end(), std::pair<std::uint64_t, int>{key, 0});
    if (it != counted_.end() && it->first == key) n = it->second;
    const auto more = added_.find(key);
    return more == added_.end() ? n : n + more->second;
  }

  // The faces with vertex v, into out: those of the mesh, then the added
  // ones, each once.
  const std::vector<std::uint32_t>& FacesAt(std::int32_t v, std::vector<std::uint32_t>& out) const {
    const auto at = static_cast<std::size_t>(v);
    out.clear();
    if (at + 1 < first_.size()) out.assign(faceAt_.begin() + first_[at], faceAt_.begin() + first_[at + 1]);
    const auto more = addedAt_.find(v);
    if (more != addedAt_.end()) out.insert(out.end(), more->second.begin(), more->second.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }

  void Enter(std::uint64_t p) {
    boundary_.insert(p);
    candidates_.insert(p);
    const auto f = static_cast<std::uint32_t>(p / 3);
    const int s = static_cast<int>(p % 3);
    for (const std::int32_t v : {From(f, s), To(f, s)}) {
      std::vector<std::uint64_t>& at = atVertex_[v];
      at.insert(std::upper_bound(at.begin(), at.end(), p), p);
    }
  }

  void Leave(std::uint64_t p) {
    boundary_.erase(p);
    candidates_.erase(p);
    const auto f = static_cast<std::uint32_t>(p / 3);
    const int s = static_cast<int>(p % 3);
    for (const std::int32_t v : {From(f, s), To(f, s)}) {
      std::vector<std::uint64_t>& at = atVertex_[v];
      const auto it = std::lower_bound(at.begin(), at.end(), p);
      if (it != at.end() && *it == p) at.erase(it);
    }
  }

  // The search's test of the boundary edge at p: the first later boundary
  // edge at one of its vertices that closes a triangle with it.
  bool TryEdge(std::uint64_t p, Triangle& found) {
    const auto f = static_cast<std::uint32_t>(p / 3);
    const int s = static_cast<int>(p % 3);
    const std::int32_t from = From(f, s), to = To(f, s);
    const std::int32_t smaller = std::min(from, to), larger = std::max(from, to);
    if (smaller == larger) return false;
    std::vector<std::uint64_t>& later = later_;
    later.clear();
    for (const std::int32_t v : {smaller, larger}) {
      const auto it = atVertex_.find(v);
      if (it == atVertex_.end()) continue;
      later.insert(later.end(), std::upper_bound(it->second.begin(), it->second.end(), p), it->second.end());
    }
    std::sort(later.begin(), later.end());
    later.erase(std::unique(later.begin(), later.end()), later.end());
    const auto freeSide = [this](std::int32_t a, std::int32_t b) {
      const int n = Uses(a, b);
      return n == 0 || n % 2 == 1;
    };
    for (const std::uint64_t q : later) {
      const auto g = static_cast<std::uint32_t>(q / 3);
      const int k = static_cast<int>(q % 3);
      const std::int32_t fs = std::min(From(g, k), To(g, k)), fl = std::max(From(g, k), To(g, k));
      std::int32_t w;
      if (fs == smaller || fs == larger) {
        w = fl;
      } else if (fl == smaller || fl == larger) {
        w = fs;
      } else {
        continue;
      }
      if (w == smaller || w == larger) continue;
      if (freeSide(w, smaller) && freeSide(w, larger)) {
        found = {to, from, w};
        return true;
      }
    }
    return false;
  }

  std::vector<Triangle> triangles_;
  std::vector<bool> present_;
  // The uses of each pair of vertices by the mesh's sides, sorted by key,
  // and those the added triangles brought.
  std::vector<std::pair<std::uint64_t, int>> counted_;
  std::unordered_map<std::uint64_t, int> added_;
  // The boundary edges by position, and by vertex (each list in order).
  std::set<std::uint64_t> boundary_;
  std::unordered_map<std::int32_t, std::vector<std::uint64_t>> atVertex_;
  // The faces at each vertex: the mesh's (faceAt_[first_[v] .. first_[v +
  // 1]]) and the added ones.
  std::vector<std::uint32_t> first_;
  std::vector<std::uint32_t> faceAt_;
  std::unordered_map<std::int32_t, std::vector<std::uint32_t>> addedAt_;
  // The boundary edges whose test may succeed: those not tried since
  // something changed at their vertices.
  std::set<std::uint64_t> candidates_;
  // Scratch of the tests.
  std::vector<std::uint64_t> later_;
  std::vector<std::uint32_t> faces_;
};

}  // namespace

int CloseMeshGaps(BRepModel3& mesh) {
  // A safety net: a sound repair adds far fewer triangles than this.
  const std::uint64_t limit = std::uint64_t{mesh.faces.Count()} * 10 + 10;
  GapCloser closer(mesh);
  std::vector<Triangle> added;
  Triangle t;
  // A user break ends the repair where it stands.
  while (added.size() < limit && !zavo::BreakRequested() && closer.Find(t)) {
    closer.Add(t);
    added.push_back(t);
  }
  if (!added.empty()) {
    mesh.FreeHierarchy();
    const std::uint32_t n = mesh.faces.Count();
    // Copied faces keep their contours' vertex numbers, as each added face
    // copies them.
    mesh.faces.Resize(n + static_cast<std::uint32_t>(added.size()));
    for (std::size_t i = 0; i < added.size(); ++i) {
      auto* contour = new ContourFace3;
      contour->vertices.SetSize(3);
      for (std::uint32_t k = 0; k < 3; ++k) contour->vertices[k] = added[i][k] + 1;
      mesh.faces[n + static_cast<std::uint32_t>(i)].contours.Append(contour);
    }
  }
  mesh.UpdateFaces();
  return 1;
}

int CountEdgeUses(const BRepModel3& mesh, std::int32_t smaller, std::int32_t larger) {
  const std::uint64_t key = EdgeKey(smaller, larger);
  int count = 0;
  for (std::uint32_t f = 0; f < mesh.faces.Count(); ++f) {
    std::int32_t v[3];
    if (!TriangleOf(mesh.faces[f], v)) continue;
    for (int s = 0; s < 3; ++s) {
      if (EdgeKey(v[s], v[(s + 1) % 3]) == key) ++count;
    }
  }
  return count;
}
