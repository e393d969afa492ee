// The menus of a lamp and of the camera's handles in the views: both start
// the mouse mode that the next left click completes.

#include <cstring>
#include <string>

#include "editor/commands/camera_dialogs.h"
#include "editor/document/graphic_editor.h"
#include "foundation/runtime_error_box.h"

int CG_GraphicEditor::LampFlyMenu(const char* lampName) {
  drag.lamp = lampName != nullptr ? scene.FindLight(lampName) : nullptr;
  if (drag.lamp == nullptr) RuntimeErrorBox("Object unknown");
  static const char* const kEntries[] = {"translate", "rotate", "scale", "other", "special"};
  Seq<charString> entries(5);
  for (std::uint32_t i = 0; i < 5; ++i) entries[i] = kEntries[i];
  const charString chosen = ChooseFromList((std::string("Metods for lamp ") + lampName).c_str(), entries);
  // "other" and "special" have no lamp action here.
  const zavo::MouseMode drags[] = {zavo::MouseMode::MoveLamp, zavo::MouseMode::RotateLamp,
                                   zavo::MouseMode::ScaleLamp};
  for (int i = 0; i < 3; ++i) {
    if (chosen.Text() != nullptr && chosen == kEntries[i]) EnterMouseMode(drags[i]);
  }
  return 1;
}

int CG_GraphicEditor::CameraFlyMenu(const char* handle) {
  if (handle == nullptr) return 1;
  if (std::strcmp(handle, "VRP") == 0) EnterMouseMode(zavo::MouseMode::MoveVRP);
  if (std::strcmp(handle, "VPN") == 0) EnterMouseMode(zavo::MouseMode::TurnVPN);
  if (std::strcmp(handle, "VUP") == 0) EnterMouseMode(zavo::MouseMode::TurnVUP);
  if (std::strcmp(handle, "PRP") == 0) zavo::EditViewGeneral(*this);
  return 1;
}
