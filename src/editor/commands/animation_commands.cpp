// Requests 58 to 60: the frame display, the frame the views show and the
// number of frames. Animated objects of the shown items are placed at the
// current frame; none of these marks the document modified.

#include <memory>
#include <string_view>

#include "editor/commands/editor_commands.h"
#include "editor/document/number_prefix.h"
#include "editor/document/text_routines.h"

namespace {

// A one-field dialog on an integer: true with the typed value on OK.
bool EditInteger(EditorCommands& editor, const char* title, const char* label, int& value) {
  gcg_list controls;
  auto* field = new Edit_obj(label, zavo::IntToText(value).Text());
  controls.Append(field);
  if (editor.ShowDialog(title, controls) == 0) return false;
  value = zavo::IntPrefix(field->text.Text() != nullptr ? std::string_view(field->text.Text()) : std::string_view());
  return true;
}

}  // namespace

std::vector<CG_SceneEditorItem*> EditorCommands::AnimItems() {
  std::vector<CG_SceneEditorItem*> found;
  CG_SceneEditorItem* item = nullptr;
  LayerItem* entry = nullptr;
  InitItemIterator(item, entry);
  while (NextItem(item, entry) != 0) {
    if (item != nullptr && item->object != nullptr && item->object->IsAnim() != 0) found.push_back(item);
  }
  return found;
}

void EditorCommands::ResetFrame() {
  animation.animationOn = 0;
  UpdateTitle();
}

int EditorCommands::SetFrameDisplay(int on) {
  animation.animationOn = on;
  return 0;
}

int EditorCommands::SetFrame() {
  // The frame display goes on before the dialog, and stays on when it is
  // cancelled.
  animation.animationOn = 1;
  int frame = animation.currentFrame;
  if (!EditInteger(*this, "Set frame", "Frame", frame)) return 0;
  animation.currentFrame = frame;
  UpdateTitle();
  for (CG_SceneEditorItem* item : AnimItems()) {
    RebuildItem(item, [this](CG_GraphicObject& object) {
      object.SetFrameCount(animation.frameCount);
      object.SetFrame(animation.currentFrame);
    });
  }
  return 1;
}

int EditorCommands::AnimationOptions() {
  int count = animation.frameCount;
  if (!EditInteger(*this, "Animation options", "NFrame", count)) return 0;
  animation.frameCount = count;
  return 1;
}
