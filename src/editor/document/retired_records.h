#pragma once

// Named materials and textures deleted from the scene while something might
// still have referred to them: out of the scene's lists, no object uses them
// any more, and they are kept until the scene is cleared, so that nothing
// follows a freed pointer. The document holds it (EditorDocument::retired);
// only editor/commands writes it, every folder may read it
// (scripts/check_editor_layers.sh).

#include "foundation/dbl_list.h"
#include "scene/material.h"
#include "scene/texture.h"

namespace zavo {

struct RetiredRecords {
  DblList<CG_NamedMaterial> retiredMaterials;  // deleted named materials
  DblList<CG_Texture> retiredTextures;         // deleted textures

  // The scene is cleared: nothing can refer to them any more.
  void ForgetScene() {
    retiredMaterials.Clear();
    retiredTextures.Clear();
  }
};

}  // namespace zavo
