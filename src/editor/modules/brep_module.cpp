/*
 * Builds and edits boundary-mesh objects for the editor. Create asks for a ".brp" model and an
 * object name, fills the shared object data, takes the mesh settings from the scene parameters,
 * and constructs the GBRep from both. Modify shows the current settings in a dialog. Only after
 * confirmation does it write them back, through a copy of the object's own description.
 */
#include "editor/modules/brep_module.h"

#include "editor/requests/graphic_editor.h"
#include "editor/modules/model_list.h"
#include "editor/modules/module_steps.h"
#include "editor/modules/solid_modules.h"
#include "models/core/brep.h"

using namespace zavo;

std::unique_ptr<CG_GraphicObject> CG_BRepEditorModule::Create(CG_GraphicEditor& editor) {
  charString model, name;
  if (ChooseNewModel(editor, "brp", model, name) == 0) return nullptr;
  CG_GraphicObjectCommData data;
  FillNewCommData(editor, name.Text(), data);
  CG_BRepDescription description;
  description.name = model;
  description.costr = 1.3;
  description.hierKind = editor.scene.GetParam()._brep_optimiz;
  description.gridDim = editor.scene.GetParam()._brep_grid_dim;
  description.progress = &editor.scene.GetInterface();
  description.path = editor.scene.FindModelFile(model.Text(), "brp");
  // A null path means the scene's model search found no ".brp" file for the chosen model, so no
  // object is built.
  if (description.path.Text() == nullptr) {
    editor.Message("Internal Error in ZadBrep module");
    return nullptr;
  }
  return std::make_unique<GBRep>(data, description);
}

CG_GraphicObject* CG_BRepEditorModule::Modify(CG_GraphicEditor& editor, CG_GraphicObject& object, int) {
  auto* brep = dynamic_cast<GBRep*>(&object);
  if (brep == nullptr) return nullptr;
  gcg_list controls;
  AddRealField(controls, "constr", brep->Costr());
  controls.Append(new Check_obj("interp", brep->Interp()));
  // Nothing is taken from the object before the user confirms.
  if (editor.ShowDialog(Caption(), controls) == 0) return nullptr;
  CG_BRepDescription description;
  // Starting from the object's own description carries over every field the dialog does not show;
  // only costr, interp and progress are replaced.
  brep->GetDescription(description);
  description.costr = RealField(controls, "constr");
  const auto* interp = dynamic_cast<const Check_obj*>(FindControl(controls, "interp"));
  // Without the check box, interp is 0.
  description.interp = interp != nullptr ? interp->state : 0;
  description.progress = &editor.scene.GetInterface();
  brep->SetDescription(description);
  return brep;
}
