#pragma once

// The base of the editor modules of model objects that keep their model in a
// model file or in the scene (Bezier patch sets, boundary meshes, NURBS
// meshes): the storage commands of editor/modules/model_storage.h are their
// special commands, and their control points are edited in the views
// (editor/modules/patch_model_module.h). A derived module makes and modifies
// its objects.

#include "editor/modules/model_storage.h"
#include "editor/modules/patch_model_module.h"
#include "editor/modules/solid_modules.h"

namespace zavo {

// Model is the object's class; Storage, made of a Model and the module's
// dialog caption, is the storage commands' view of it.
template <class Model, class Storage>
class StoredModelEditorModule : public CG_GenericPModelEditorModule {
public:
  // The keyword of the objects ("brep") and the caption of their dialog
  // ("Modifing brep").
  StoredModelEditorModule(const char* keyword, const char* caption) : keyword_(keyword), caption_(caption) {}

  // "Save", "Include In Scene", "External Model", "Info"; 1.
  int SpecialNames(CG_GraphicEditor&, Seq<charString>& names, CG_GraphicObject&) override {
    StorageNames(names);
    return 1;
  }
  // The storage command index (RunStorageCommand): 1 when the scene
  // changed; 0 after "Info" (which reads nothing again), when a model file
  // could not be written or a name was refused, for other numbers and for
  // an object of another class.
  int RunSpecial(CG_GraphicEditor& editor, int index, CG_GraphicObject*& object, const Transformation*) override {
    auto* model = dynamic_cast<Model*>(object);
    if (model == nullptr) return 0;
    Storage storage(*model, caption_);
    return RunStorageCommand(editor, index, storage);
  }
  // "composite", the keyword.
  void Info(Seq<charString>& names) override { SetInfo(names, "composite", keyword_); }

  int CanEditControls() override { return 1; }
  CG_PatchModelBased* ControlPoints(CG_GraphicObject& object) override { return dynamic_cast<Model*>(&object); }

protected:
  const char* Caption() const { return caption_; }

private:
  const char* keyword_;
  const char* caption_;
};

}  // namespace zavo
