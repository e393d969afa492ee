#pragma once

// The texture mapping being edited: the mapping, whether its frame is
// edited in the views, and the common-data dialog's request to apply it.
// The document holds it (EditorDocument::mappingState); only
// editor/commands writes it, every folder may read it
// (scripts/check_editor_layers.sh).

#include <memory>

#include "scene/mapping.h"

namespace zavo {

struct MappingEditState {
  int mappingEdit = 0;   // 1 while the mapping's frame is edited in the views
  std::unique_ptr<CG_MappingMetod> currentMapping;  // the mapping being edited; none at start
  int applyMapping = 0;  // set by the common-data dialog's "Apply Mapping"

  // A new document: no mapping, no frame edited.
  void ForgetScene() {
    mappingEdit = 0;
    currentMapping.reset();
  }
};

}  // namespace zavo
