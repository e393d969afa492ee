// CSG objects nested twenty deep, converted to meshes while the scene is
// read (_csg_convert 1): a sphere (div 40) less twenty boxes, each the next
// level's second child. The boxes share their side planes y = +-0.45 and
// their floor z = -0.3 and overlap along x, so every box's faces lie on the
// walls that the boxes before it left: many segments on one triangle, in
// one plane.
// - BM_NestedScene: reading the whole scene (all twenty booleans);
// - BM_OneLevel/n: the boolean of level n alone, the mesh of the levels
//   before it minus the box.
// The work runs on every core (the machine's loading threads).
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "geometry/mesh_boolean.h"
#include "models/core/brep.h"
#include "models/core/brep_from_mesh.h"
#include "models/core/csg.h"
#include "models/registry.h"
#include "scene/registry.h"
#include "scene/scene.h"

namespace {

std::string Box(int k) {
  std::ostringstream os;
  os << "{ object name b" << k << "; model { box xmin " << -0.95 + 0.06 * k << "; xmax " << -0.35 + 0.065 * k
     << "; ymin -0.45; ymax 0.45; zmin -0.3; zmax 1.3; } }";
  return os.str();
}

// The scene of the sphere less the first `levels` boxes.
std::string Nested(int levels) {
  std::string csg = "{ object name s; model { sphere center ( 0 , 0 , 0 ); radius 1; div 40; } }";
  for (int k = 0; k < levels; ++k) {
    csg = "{ object name c" + std::to_string(k) + "; model { subtract\nfirst " + csg + "\nsecond " + Box(k) +
          ";\n} }";
  }
  return "{ param _csg_convert 1; }\n" + csg + "\n.\n";
}

struct Registry {
  Registry() { BuildRegistry(registry); }
  CG_ModelRegistry registry;
};

CG_ModelRegistry& TheRegistry() {
  static Registry r;
  return r.registry;
}

std::unique_ptr<CG_GraphicScene> Read(const std::string& text) {
  auto scene = std::make_unique<CG_GraphicScene>(TheRegistry());
  std::istringstream in(text);
  if (!scene->Load(in)) return nullptr;
  return scene;
}

void BM_NestedScene(benchmark::State& state) {
  const std::string text = Nested(20);
  std::size_t faces = 0;
  for (auto _ : state) {
    const std::unique_ptr<CG_GraphicScene> scene = Read(text);
    const auto* csg = scene ? dynamic_cast<const GCSG*>(scene->FindObject("c19")) : nullptr;
    if (csg == nullptr || csg->MeshObject() == nullptr) {
      state.SkipWithError("no mesh");
      break;
    }
    faces = csg->MeshObject()->Mesh().faces.Count();
  }
  state.counters["faces"] = static_cast<double>(faces);
}
BENCHMARK(BM_NestedScene)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OneLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const std::unique_ptr<CG_GraphicScene> scene = Read(Nested(level - 1));
  const auto* csg = scene ? dynamic_cast<const GCSG*>(scene->FindObject(("c" + std::to_string(level - 2)).c_str())) : nullptr;
  const std::unique_ptr<CG_GraphicScene> box = Read(Box(level - 1) + "\n.\n");
  const CG_GraphicObject* b = box ? box->FindObject(("b" + std::to_string(level - 1)).c_str()) : nullptr;
  if (csg == nullptr || csg->MeshObject() == nullptr || b == nullptr) {
    state.SkipWithError("no mesh");
    return;
  }
  const std::unique_ptr<BRepModel3> first = BuildBRepModel3FromMesh(*csg->MeshObject());
  const std::unique_ptr<BRepModel3> second = BuildBRepModel3FromMesh(*b);
  std::size_t faces = 0;
  for (auto _ : state) {
    const auto result = MeshSubtract(*first, *second);
    faces = result ? result->faces.Count() : 0;
  }
  state.counters["first_faces"] = first->faces.Count();
  state.counters["faces"] = static_cast<double>(faces);
}
BENCHMARK(BM_OneLevel)->Arg(13)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
