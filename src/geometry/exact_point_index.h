#pragma once

// The first index given to each point value, for merging equal points
// through a hash of their values: two points are equal when their x, y and z
// are each equal as numbers (-0.0 equals 0.0, NaN equals nothing), so the
// answers are those of a search from the start for the first equal point.

#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "geometry/point3d.h"

namespace zavo {

class ExactPointIndex {
public:
  // The index stored for a point equal to p, or -1.
  long Find(const Point3D& p) const {
    if (!Comparable(p)) return -1;
    const auto it = map_.find(KeyOf(p));
    return it == map_.end() ? -1 : it->second;
  }

  // Stores the index for p unless a point equal to p has one; a point with
  // a NaN is never stored.
  void Add(const Point3D& p, long index) {
    if (Comparable(p)) map_.emplace(KeyOf(p), index);
  }

  void Reserve(std::size_t n) { map_.reserve(n); }

private:
  struct Key {
    std::uint64_t x, y, z;
    bool operator==(const Key&) const = default;
  };

  struct Hash {
    std::size_t operator()(const Key& k) const {
      std::uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
      h ^= k.y + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
      h ^= k.z + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
      return static_cast<std::size_t>(h);
    }
  };

  static bool Comparable(const Point3D& p) { return p.x == p.x && p.y == p.y && p.z == p.z; }

  // -0.0 is keyed as 0.0.
  static std::uint64_t Bits(double v) {
    if (v == 0.0) v = 0.0;
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
  }

  static Key KeyOf(const Point3D& p) { return {Bits(p.x), Bits(p.y), Bits(p.z)}; }

  std::unordered_map<Key, long, Hash> map_;
};

}  // namespace zavo
