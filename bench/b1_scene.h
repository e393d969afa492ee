#pragma once
// The bounded objects of the B1 scene of the speed comparisons (K x K spheres
// on a slab under a ground box 2000 wide: ../shared/bench/gen_bench.py
// spheres K), as the hierarchy builders and the cache reader see them.

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/bounding_object.h"
#include "render/seq_graphic_object.h"
#include "scene/comm_data.h"
#include "scene/graphic_object.h"
#include "scene/trace_data.h"

namespace zavo::bench {

// An object that only has a name and a box volume.
class BoxObject : public CG_GraphicObject {
public:
  BoxObject(const CG_GraphicObjectCommData& data, const GEO_Box& box) : CG_GraphicObject(data), volume_(box) {}
  int GetCommData(CG_GraphicObjectCommData&) override { return 0; }
  int SetCommData(CG_GraphicObjectCommData&) override { return 0; }
  void Write(std::ostream&) const override {}
  const BoundingObject* GetBoundingObject() const override { return &volume_; }

private:
  BoundingBox volume_;
};

class NoHits : public CG_GraphicObjectIntrInfo {
public:
  double Value(int) const override { return 0.0; }
  int Count() const override { return 0; }
};

// Six decimals, as the scene file has them.
inline double Written(double v) { return std::round(v * 1e6) / 1e6; }

// The bounded objects in scene order: the ground box, then the K x K spheres
// (a sphere's box reaches sqrt(2) r from its centre).
struct B1Scene {
  explicit B1Scene(int k) {
    Add("ground", {-1000, 1000, -1, 0, -1000, 1000});
    const double s = 2.0 / k, r = Written(0.4 * s), h = std::sqrt(2.0) * r;
    for (int i = 0; i < k; ++i) {
      for (int j = 0; j < k; ++j) {
        const double x = Written(-1 + (i + 0.5) * s), z = Written(-1 + (j + 0.5) * s);
        Add("s" + std::to_string(i) + "_" + std::to_string(j), {x - h, x + h, r - h, r + h, z - h, z + h});
      }
    }
    seq.SetSize(static_cast<std::uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) seq[static_cast<std::uint32_t>(i)] = entries[i].get();
  }
  void Add(const std::string& name, const GEO_Box& box) {
    CG_GraphicObjectCommData data;
    data.name = name.c_str();
    entries.push_back(std::make_unique<CG_GraphicObjectQZData>(new BoxObject(data, box), 1, std::make_unique<NoHits>()));
  }
  std::vector<std::unique_ptr<CG_GraphicObjectQZData>> entries;
  SeqGraphicObject seq;
};

}  // namespace zavo::bench
