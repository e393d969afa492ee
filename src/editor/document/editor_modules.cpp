/*
 * Default bodies for the optional virtual methods of the object and lamp editor modules, so a
 * concrete module overrides only the commands, selection handling, multi-object actions or lamp
 * shape its type really has. Every default means "nothing here": name and point lists are emptied,
 * counts and run results are 0, factories give null, event handlers answer a value outside the
 * consumed and finished codes, and an action status passes back unchanged. Two defaults still let
 * any module take part: transforming is allowed, and the creation-menu path is just the registered
 * keyword.
 */
#include "editor/document/editor_modules.h"

int CG_ObjectEditorModule::SpecialNames(CG_GraphicEditor&, Seq<charString>& names, CG_GraphicObject&) {
  // The list is emptied rather than left as it came, so a list the caller reuses never shows
  // entries from an earlier call.
  names.SetSize(0);
  return 0;
}

int CG_ObjectEditorModule::RunSpecial(CG_GraphicEditor&, int, CG_GraphicObject*&, const Transformation*) {
  return 0;
}

std::unique_ptr<CG_ESelectionStatus> CG_ObjectEditorModule::NewSelectionStatus() { return nullptr; }

void CG_ObjectEditorModule::DrawSelection(CG_GraphicEditor&, CG_SceneEditorItem*, CG_GraphicObject&,
                                          CG_ESelectionStatus*, int, int, const Transformation*) {}

int CG_ObjectEditorModule::Mouse(CG_GraphicEditor&, CG_SceneEditorItem*, CG_GraphicObject&,
                                 CG_ESelectionStatus*, int, int, int, int, const Transformation*) {
  return 4;
}

int CG_ObjectEditorModule::Key(CG_GraphicEditor&, CG_SceneEditorItem*, CG_GraphicObject&,
                               CG_ESelectionStatus*, int, const Transformation*) {
  return 4;
}

std::unique_ptr<CG_MOAStatus> CG_ObjectEditorModule::NewMOAStatus(CG_GraphicEditor&) { return nullptr; }

CG_MOAStatus* CG_ObjectEditorModule::MOAAdd(CG_GraphicEditor&, CG_SceneEditorItem*, CG_GraphicObject*,
                                            CG_MOAStatus* status, const Transformation*) {
  return status;
}

int CG_ObjectEditorModule::MOAName(Seq<charString>& names) {
  names.SetSize(0);
  return 0;
}

int CG_ObjectEditorModule::MOARun(CG_MOAStatus&, int) { return 0; }

int CG_ObjectEditorModule::MayTransform() { return 1; }

void CG_ObjectEditorModule::Info(Seq<charString>& names) {
  names.SetSize(1);
  names[0] = keyword;
}

int CG_LampEditorModule::SpecialNames(CG_GraphicEditor&, Seq<charString>& names, CG_LightSource&) {
  names.SetSize(0);
  return 0;
}

int CG_LampEditorModule::RunSpecial(CG_GraphicEditor&, int, CG_LightSource*&) { return 0; }

int CG_LampEditorModule::HasShape() { return 0; }

void CG_LampEditorModule::GetShape(CG_GraphicEditor&, CG_LightSource&, Seq<Point3D>& points) {
  // The points are cleared even though HasShape answers 0 here, so a caller that asks anyway gets
  // an empty shape.
  points.SetSize(0);
}
