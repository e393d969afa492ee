/*
 * Builds an anim object from one dialog: a name, the object to move, a translate curve and, in
 * test mode, a rotate curve, plus a from and to frame. The chosen objects are looked up by their
 * dialog entries and written out as text blocks; AnimSceneText puts them, the centre of the
 * object's scene item and the two frames into one scene text. BuildFromSources reads that text
 * back into the new object and is given the chosen objects as its sources. Modify returns null.
 */
#include "editor/modules/anim_module.h"

#include <string>
#include <vector>

#include "editor/dialogs/dialog_fields.h"
#include "editor/requests/graphic_editor.h"
#include "editor/modules/composite_scene_texts.h"
#include "editor/modules/consumed_sources.h"
#include "editor/modules/module_steps.h"
#include "editor/modules/object_choice.h"
#include "editor/modules/solid_modules.h"
#include "editor/document/scene_editor_item.h"

using namespace zavo;

std::unique_ptr<CG_GraphicObject> CG_AnimEditorModule::Create(CG_GraphicEditor& editor) {
  const bool test = editor.options.Test != 0;
  charString proposal;
  editor.MakeUniqueName("obj", kObjectName, proposal);
  gcg_list controls;
  controls.Append(new Edit_obj("name", proposal.Text()));
  controls.Append(EmptyChoiceList("Object", ItemObjectNames(editor, false)));
  const std::vector<const char*> curves = ItemObjectNames(editor, true);
  controls.Append(EmptyChoiceList("Translate curve", curves));
  // The "Rotate curve" field is added only in test mode, and it is read back in the same case
  // only, so both places must keep the same test.
  if (test) controls.Append(EmptyChoiceList("Rotate curve", curves));
  controls.Append(new Edit_obj("from", "0"));
  controls.Append(new Edit_obj("to", "10"));
  if (editor.ShowDialog(keyword.Text(), controls) == 0) return nullptr;

  CG_GraphicObject* object = ChosenObject(editor, controls, "Object");
  CG_GraphicObject* move = ChosenObject(editor, controls, "Translate curve");
  CG_GraphicObject* rotate = test ? ChosenObject(editor, controls, "Rotate curve") : nullptr;
  // At least one curve must be chosen; a missing object or both curves missing end without a
  // message.
  if (object == nullptr || (move == nullptr && rotate == nullptr)) return nullptr;
  const char* typed = FieldText(controls, "name");
  const std::string name = typed != nullptr ? typed : "";
  if (name.empty()) {
    editor.Message("I need the anim object name");
    return nullptr;
  }
  // A curve that was not chosen stays in the list as a null entry.
  const std::vector<CG_GraphicObject*> sources{object, move, rotate};

  const CG_SceneEditorItem* item = editor.FindItem(object);
  // Without a scene item for the object a default-constructed Point3D is used as the centre.
  const Point3D centre = item != nullptr ? item->centre : Point3D();
  const std::string moveBlock = move != nullptr ? ObjectBlock(*move) : std::string();
  const std::string rotateBlock = rotate != nullptr ? ObjectBlock(*rotate) : std::string();
  // The curve blocks are held in locals so the pointers passed stay valid through the call; a null
  // pointer tells AnimSceneText the curve is absent. The frames are parsed by TextToInt.
  const std::string text =
      AnimSceneText(name, ObjectBlock(*object), centre, TextToInt(charString(FieldText(controls, "from"))),
                    TextToInt(charString(FieldText(controls, "to"))), move != nullptr ? &moveBlock : nullptr,
                    rotate != nullptr ? &rotateBlock : nullptr);
  return BuildFromSources(editor, name.c_str(), text, sources);
}

CG_GraphicObject* CG_AnimEditorModule::Modify(CG_GraphicEditor&, CG_GraphicObject&, int) { return nullptr; }

void CG_AnimEditorModule::Info(Seq<charString>& names) { SetInfo(names, "meta", "anim"); }
