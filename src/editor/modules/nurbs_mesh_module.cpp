/*
 * Creates NURBS meshes by loading a model through LoadPatchModel with the module's not-found
 * message, and for a NURBS mesh edits "div" and "cache" through ModifyPatchModel; for any other
 * object Modify returns null.
 */
#include "editor/modules/nurbs_mesh_module.h"

#include "editor/modules/patch_model_commands.h"

using namespace zavo;

std::unique_ptr<CG_GraphicObject> CG_NURBSMeshEditorModule::Create(CG_GraphicEditor& editor) {
  return LoadPatchModel<CG_NURBSMesh>(editor, "Internal Error in ZadNRNSM module");
}

CG_GraphicObject* CG_NURBSMeshEditorModule::Modify(CG_GraphicEditor& editor, CG_GraphicObject& object, int) {
  auto* mesh = dynamic_cast<CG_NURBSMesh*>(&object);
  return mesh != nullptr ? ModifyPatchModel(editor, *mesh, Caption()) : nullptr;
}
