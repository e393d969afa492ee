// The whole editor made: the document with its Prolog system, which is bound
// to the editor once every layer of it stands.

#include "editor/requests/graphic_editor.h"

#include "editor/prolog/qz_prolog_system.h"

std::unique_ptr<CG_GraphicEditor> CG_GraphicEditor::Create(int test) {
  return std::make_unique<CG_GraphicEditor>(test);
}

CG_GraphicEditor::CG_GraphicEditor(int test) : EditorProlog(*this, NewPrologSystem(), test) {
  prolog.SetEditor(this);
}
