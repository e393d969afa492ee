#pragma once

// What the fuzz targets that load scenes among files of their own share: a
// check that stops the run, a temporary working directory with a guard that
// works inside it (work_directory.h), the deadline as the break source, the
// registry with every model module, and the text of a small Bezier patch
// model.

#include <sstream>
#include <string>
#include <utility>

#include "foundation/user_break.h"
#include "models/registry.h"
#include "scene/registry.h"

#include "deadline_interface.h"
#include "work_directory.h"

namespace zavo::fuzz {

inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Makes the working directory from a mkdtemp pattern (removed at exit) and
// sets the deadline as the break source; answers a new registry that holds
// every model module.
inline CG_ModelRegistry* SetUpSceneTarget(std::string pattern) {
  MakeWorkDirectory(std::move(pattern));
  SetBreakSource(Late);
  auto* registry = new CG_ModelRegistry();
  BuildRegistry(*registry);
  AddDocumentModelModules(*registry);
  return registry;
}

// A Bezier model of one patch of 4 x 4 control points, a few of them raised.
inline std::string BezierWingFile() {
  std::ostringstream os;
  os << "{ bezier\n{ patch\n";
  for (int k = 0; k < 16; ++k) os << "( " << k % 4 << " , " << k / 4 << " , " << (k % 5 == 0) << " )\n";
  os << "}\n}\n";
  return os.str();
}

}  // namespace zavo::fuzz
