// Reads arbitrary bytes as the hierarchy cache of the five objects of the
// qz_cache target (four boxes and a sphere), with a reader list that also
// knows a "ball" bound, by LoadGlobalHierarchy and by the reader in the
// written layout in blocks of every size, against the reader as it was before
// (tests/render/reference_hier_cache_reader.h): the decisions and the trees
// (the class and the bits of every bound, the structure, the level links, the
// elements) must be the same.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "geometry/bounding_module.h"
#include "models/registry.h"
#include "render/global_hier_file.h"
#include "render/hier_cache_readers.h"
#include "render/reference_hier_cache_reader.h"
#include "render/tree_dump.h"
#include "scene/registry.h"
#include "scene/scene.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

const char kScene[] =
    "{ object name a; model { box xmin 0; xmax 1; ymin 0; ymax 1; zmin 0; zmax 1; } }\n"
    "{ object name b; model { box xmin 2; xmax 3; ymin 0; ymax 1; zmin 0; zmax 1; } }\n"
    "{ object name c; model { box xmin 10; xmax 11; ymin 0; ymax 1; zmin 0; zmax 1; } }\n"
    "{ object name d; model { box xmin -3.25; xmax 1e-07; ymin 1; ymax 2.5; zmin 0; zmax 0; } }\n"
    "{ object name s; model { sphere center ( 20 , 0.333333 , 0 ); radius 1.5; } }\n"
    ".\n";

// A box of another class, read from a "ball" block of a box's body.
class Ball : public BoundingBox {
public:
  using BoundingBox::BoundingBox;
};

class BallModule : public BoundingObjectModule {
public:
  BallModule() : BoundingObjectModule("ball") {}
  std::unique_ptr<BoundingObject> Read(ScannerMemo& scanner) const override {
    std::unique_ptr<BoundingObject> box = BoundingBoxModule().Read(scanner);
    return box ? std::make_unique<Ball>(box->GetBox()) : nullptr;
  }
};

struct Fixture {
  CG_ModelRegistry registry;
  CG_GraphicScene scene{registry};
  SeqGraphicObject objects;
  List<BoundingObjectModule> modules;
};
Fixture* fixture = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fixture = new Fixture;
  BuildRegistry(fixture->registry);
  std::istringstream in(kScene);
  if (fixture->scene.Load(in) != 1) std::abort();
  fixture->scene.PrepareTraceData();
  std::vector<CG_GraphicObjectQZData*> bounded;
  for (CG_GraphicObjectQZData& entry : fixture->scene.GetTraceList()) {
    if (entry.object != nullptr && entry.object->GetBoundingObject() != nullptr) bounded.push_back(&entry);
  }
  if (bounded.size() != 5) std::abort();
  fixture->objects.SetSize(static_cast<std::uint32_t>(bounded.size()));
  for (std::size_t i = 0; i < bounded.size(); ++i) fixture->objects[static_cast<std::uint32_t>(i)] = bounded[i];
  BoundingObjectModule::CreateDefaultList(fixture->modules);
  BoundingObjectModule::Append(fixture->modules, std::make_unique<BallModule>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const SeqGraphicObject& objects = fixture->objects;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream before(text);
  const std::string expected =
      zavo::test::DumpTree(zavo::reference::ReferenceLoadGlobalHierarchy(before, objects, fixture->modules).get(), objects);
  std::istringstream in(text);
  Check(zavo::test::DumpTree(zavo::LoadGlobalHierarchy(in, objects, fixture->modules).get(), objects) == expected);
  for (std::size_t block : {std::size_t{1}, std::size_t{5}, std::size_t{64}, zavo::kWrittenCacheBlockBytes}) {
    std::istringstream layout(text);
    zavo::LayoutLoad load = zavo::LoadWrittenCache(layout, objects, fixture->modules, block);
    if (load.verdict == zavo::LayoutVerdict::kTree) Check(zavo::test::DumpTree(load.tree.get(), objects) == expected);
    if (load.verdict == zavo::LayoutVerdict::kRefused) Check(expected == "null" && load.tree == nullptr);
  }
  return 0;
}
