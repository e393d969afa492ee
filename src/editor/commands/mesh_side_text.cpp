/*
 * Turns doubles into the shortest text that reads back exactly, and merges mesh corners:
 * MergedVertices maps each exact position to its index in a point list grown alongside the map.
 * ProperLoop tidies face loops of those indices, and WeldTolerance gives a size-relative distance
 * for WeldOutline's removal of near-repeated points.
 */
#include "editor/commands/mesh_side_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <ostream>
#include <utility>

namespace zavo {

std::string ExactRealText(double v) {
  char text[40];
  // With no precision given, to_chars writes the shortest form that reads back to v; on an error
  // the text is "0".
  const auto [end, error] = std::to_chars(text, text + sizeof text, v);
  if (error != std::errc()) return "0";
  return std::string(text, end);
}

void WriteExactPoint(std::ostream& os, const Point3D& p, const char* separator) {
  os << ExactRealText(p.x) << separator << ExactRealText(p.y) << separator << ExactRealText(p.z);
}

std::size_t MergedVertices::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = std::bit_cast<std::uint64_t>(k.x);
  h = h * 0x9E3779B97F4A7C15ULL ^ std::bit_cast<std::uint64_t>(k.y);
  h = h * 0x9E3779B97F4A7C15ULL ^ std::bit_cast<std::uint64_t>(k.z);
  return static_cast<std::size_t>(h ^ (h >> 29));
}

std::uint32_t MergedVertices::Add(const Point3D& p) {
  // Adding 0 turns -0 into 0, so that equal coordinates hash alike.
  const Key key{p.x + 0.0, p.y + 0.0, p.z + 0.0};
  // A new vertex's number is the list's size before the push, so adding A, B, A gives 0, 1, 0. A
  // point with a NaN coordinate never matches a key.
  const auto [at, added] = found_.try_emplace(key, static_cast<std::uint32_t>(points_.size()));
  if (added) points_.push_back(p);
  return at->second;
}

std::vector<Point3D> MergedVertices::TakePoints() {
  found_ = {};
  return std::exchange(points_, {});
}

std::vector<std::uint32_t> ProperLoop(const std::vector<std::uint32_t>& loop) {
  std::vector<std::uint32_t> kept;
  for (const std::uint32_t v : loop) {
    if (kept.empty() || kept.back() != v) kept.push_back(v);
  }
  while (kept.size() > 1 && kept.back() == kept.front()) kept.pop_back();
  if (kept.size() < 3) kept.clear();
  return kept;
}

double WeldTolerance(const std::vector<Point3D>& points) {
  if (points.empty()) return 0.0;
  Point3D low = points.front(), high = points.front();
  for (const Point3D& p : points) {
    low = Point3D{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = Point3D{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  // The box's largest side sets the scale: a drawing 1000 units across gets 1e-6, and an infinite
  // or NaN extent gives 0.
  const double size = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
  return std::isfinite(size) ? size * 1e-9 : 0.0;
}

namespace {

bool Close(const Point3D& a, const Point3D& b, double tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

}  // namespace

std::vector<Point3D> WeldOutline(const std::vector<Point3D>& outline, double tolerance, bool closed) {
  std::vector<Point3D> kept;
  for (const Point3D& p : outline) {
    // Each point is compared with the last kept point, not the last one read: with tolerance 1, x
    // = 0, 0.6, 1.2 keeps 0 and 1.2.
    if (kept.empty() || !Close(kept.back(), p, tolerance)) kept.push_back(p);
  }
  while (closed && kept.size() > 1 && Close(kept.back(), kept.front(), tolerance)) kept.pop_back();
  return kept;
}

}  // namespace zavo
