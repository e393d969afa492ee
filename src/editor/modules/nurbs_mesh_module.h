#pragma once

// The editor module of the NURBS mesh object, keyword "NURBSmesh": a new
// object for a ".nrb" model chosen from the model list, its tessellation
// settings, the storage commands of editor/modules/model_storage.h, and
// every control point drawn and edited in the views.

#include <memory>

#include "editor/modules/patch_model_storage.h"
#include "editor/modules/stored_model_module.h"
#include "models/curved/nurbs_mesh.h"

class CG_NURBSMeshEditorModule
    : public zavo::StoredModelEditorModule<CG_NURBSMesh, zavo::PatchModelStorage<CG_NURBSMesh>> {
public:
  CG_NURBSMeshEditorModule() : StoredModelEditorModule("NURBSmesh", "Modifing NURBSmesh") {}

  // "Select a model" among the ".nrb" models; div 6, cache 1; "Internal
  // Error in ZadNRNSM module" when the file is not found. Null on Cancel or
  // refusal.
  std::unique_ptr<CG_GraphicObject> Create(CG_GraphicEditor& editor) override;
  // "Modifing NURBSmesh" (the multi-field editor) with "div" and "cache";
  // null on Cancel or for an object that is no NURBS mesh.
  CG_GraphicObject* Modify(CG_GraphicEditor& editor, CG_GraphicObject& object, int flag) override;
};
