// New lamp, delete lamp and modify lamp (requests 10, 11, 12), and what the
// lamp commands share.

#include "editor/commands/lamp_commands.h"

#include <memory>

#include "editor/commands/editor_commands.h"
#include "editor/document/transform_wrapping.h"
#include "foundation/runtime_error_box.h"

namespace zavo {

// Lists the lamps' names in lamp-list order. Callers take a null Text in the answer as a cancelled
// choice.
charString ChooseLamp(EditorCommands& editor, const char* title) {
  Seq<charString> names;
  for (const CG_LightSource& lamp : editor.scene.GetLights()) {
    names.Resize(names.Count() + 1);
    names[names.Count() - 1] = lamp.name;
  }
  return editor.ChooseFromList(title, names);
}

// The name comes from the list that was just shown, so a name the scene does not have goes to
// RuntimeErrorBox.
CG_LightSource& ChosenLamp(EditorCommands& editor, const charString& name) {
  CG_LightSource* lamp = editor.scene.FindLight(name.Text());
  if (lamp == nullptr) RuntimeErrorBox("non qui");
  return *lamp;
}

CG_LightSource* ChooseLampToModify(EditorCommands& editor) {
  const charString chosen = ChooseLamp(editor, "Select a lamp to modify");
  if (chosen.Text() == nullptr) {
    editor.CommandCancelled();
    return nullptr;
  }
  return &ChosenLamp(editor, chosen);
}

// target starts as the lamp itself. For a GTransfLamp it becomes the inner lamp, whose keyword
// picks the module, so a wrapped lamp is edited by the module of the lamp inside it.
CG_LampEditorModule* LampModuleFor(EditorCommands& editor, CG_LightSource& lamp, CG_LightSource*& target) {
  target = &lamp;
  if (lamp.Keyword() == nullptr) {
    editor.Message("cannot get module name.");
    return nullptr;
  }
  if (auto* wrapper = dynamic_cast<GTransfLamp*>(&lamp)) {
    InnerLampLoan loan(*wrapper);
    if (loan.Lamp() == nullptr) {
      editor.Message("Cannot change object.\nGTranf has not the object");
      return nullptr;
    }
    target = loan.Lamp();
  }
  if (target->Keyword() == nullptr) {
    editor.Message("cannot get module name.");
    return nullptr;
  }
  return editor.FindLampModule(target->Keyword());
}

// A new lamp from the module is offered to the scene first. If the scene takes it, the old lamp is
// destroyed; if not, refused is set and the old lamp goes back. The glyph is drawn for whichever
// lamp is now in the scene, or with null when neither is.
void PutLampBack(EditorCommands& editor, std::unique_ptr<CG_LightSource> detached,
                 std::unique_ptr<CG_LightSource> made, bool& refused) {
  refused = false;
  CG_LightSource* shown = nullptr;
  if (made != nullptr) {
    CG_LightSource* candidate = made.get();
    if (editor.scene.AddLight(std::move(made)) != 0) {
      shown = candidate;
      detached.reset();
    } else {
      refused = true;
    }
  }
  if (detached != nullptr) {
    CG_LightSource* back = detached.get();
    if (editor.scene.AddLight(std::move(detached)) != 0) shown = back;
  }
  editor.DrawLampGlyph(shown);
}

// Answers the first position of text in entries, or -1 when text is not there.
int IndexOf(const Seq<charString>& entries, const charString& text) {
  for (std::uint32_t i = 0; i < entries.Count(); ++i) {
    if (entries[i] == text) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace zavo

using namespace zavo;

int EditorCommands::AddLampToScene(std::unique_ptr<CG_LightSource> lamp) {
  CG_LightSource* added = lamp.get();
  // When AddLight answers 0, the lamp is neither drawn nor marked as a change.
  if (scene.AddLight(std::move(lamp)) == 0) return 0;
  DrawLampGlyph(added);
  SetModified();
  return 1;
}

int EditorCommands::NewLamp() {
  if (NotifyChange() == 0) return 0;
  Seq<charString> types;
  for (CG_LampEditorModule& module : lampModules) {
    types.Resize(types.Count() + 1);
    types[types.Count() - 1] = module.keyword;
  }
  const charString chosen = ChooseFromList("Select a lamp type", types);
  // A cancelled choice or a keyword with no module leaves module null, and the command ends as
  // cancelled.
  CG_LampEditorModule* module = chosen.Text() != nullptr ? FindLampModule(chosen.Text()) : nullptr;
  std::unique_ptr<CG_LightSource> lamp = module != nullptr ? module->Create(self) : nullptr;
  if (lamp == nullptr || AddLampToScene(std::move(lamp)) == 0) {
    CommandCancelled();
    return 0;
  }
  return 1;
}

int EditorCommands::DeleteLamp() {
  if (NotifyChange() == 0) return 0;
  const charString chosen = ChooseLamp(*this, "Select a lamp to delete");
  if (chosen.Text() == nullptr) {
    CommandCancelled();
    return 0;
  }
  // A name no lamp has any longer changes nothing, but the command still answers 1.
  if (CG_LightSource* lamp = scene.FindLight(chosen.Text())) {
    EraseLampGlyph(lamp);
    scene.RemoveLight(lamp);
    SetModified();
  }
  return 1;
}

int EditorCommands::ModifyLamp() {
  if (NotifyChange() == 0) return 0;
  CG_LightSource* const chosen = ChooseLampToModify(*this);
  if (chosen == nullptr) return 0;
  CG_LightSource& lamp = *chosen;
  CG_LightSource* target = nullptr;
  CG_LampEditorModule* module = LampModuleFor(*this, lamp, target);
  if (module == nullptr) {
    CommandCancelled();
    return 0;
  }
  // The glyph is erased and the lamp detached before Modify runs, so the module works on a lamp
  // that is outside the scene.
  EraseLampGlyph(&lamp);
  std::unique_ptr<CG_LightSource> detached = scene.DetachLight(&lamp);
  CG_LightSource* changed = nullptr;
  std::unique_ptr<CG_LightSource> made;
  // The wrapper stays the lamp in the scene and only its inner lamp is swapped, so made stays null
  // and the detached wrapper goes back.
  if (auto* wrapper = dynamic_cast<GTransfLamp*>(&lamp)) {
    // The wrapper takes the lamp the module answers as its inner lamp.
    InnerLampLoan loan(*wrapper);
    changed = module->Modify(self, *loan.Lamp());
    if (changed != nullptr) loan.Replace(changed);
  } else {
    changed = module->Modify(self, lamp);
    // A different lamp returned by the module is owned here as made. The same lamp returned means
    // it was changed in place.
    if (changed != nullptr && changed != &lamp) made.reset(changed);
  }
  bool refused = false;
  PutLampBack(*this, std::move(detached), std::move(made), refused);
  // A null from Modify, or a new lamp the scene refused, ends the command as cancelled. By then
  // PutLampBack has already put a lamp back in the scene.
  if (changed == nullptr || refused) {
    CommandCancelled();
    return 0;
  }
  SetModified();
  return 1;
}
