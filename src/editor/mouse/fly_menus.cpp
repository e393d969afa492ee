// The menus of a right click in a view: what lies under the pointer (a
// mapping frame being edited, the selected object, or the objects, lamps and
// camera handles a pick finds, chosen among when several), then its menu. An
// object's menu holds the mouse manipulations (which start the mouse mode
// that the next left click completes), the object commands and the special
// commands of the object's editor module; a lamp's and a camera handle's
// start their drags; the empty zone's is the creation menu
// (creation_menu.cpp).

#include <cstring>
#include <iterator>
#include <string>

#include "editor/commands/camera_dialogs.h"
#include "editor/mouse/editor_mouse.h"
#include "editor/document/object_editing.h"
#include "foundation/number_text.h"
#include "foundation/runtime_error_box.h"

namespace {

// An item drawn from more vertices than this is dragged as its box in the
// show modes that redraw the object while it moves.
constexpr long kDragVertexLimit = 100;

// The entries of the object menu, in order; "other" and "special" open submenus.
const char* const kObjectMenu[] = {"translate", "rotate", "scale", "other", "special"};
const char* const kOtherMenu[] = {"Modify", "ModifyComm", "Delete", "Duplicate", "ExtraInfo"};
constexpr std::uint32_t kOtherEntry = 3;
constexpr std::uint32_t kSpecialEntry = 4;

template <std::size_t N>
void NameEntries(FlyMenuItem& item, const char* const (&labels)[N]) {
  item.SetSubCount(static_cast<unsigned>(N));
  for (unsigned i = 0; i < N; ++i) item.Sub(i).name = labels[i];
}

long ItemVertexCount(const CG_SceneEditorItem& item) {
  long count = 0;
  for (long i = 0; i < item.PartCount(); ++i) {
    if (const CG_GraphicObject* part = item.Part(i)) count += part->VertexCount();
  }
  return count;
}

// The item leaves the views while it is dragged in show modes 1 and 2; its
// style is kept in the further int, which the completing click gives back.
void PrepareDrag(EditorMouse& editor, CG_SceneEditorItem* item) {
  if (item == nullptr || editor.FeedbackShowMode() == 0) return;
  editor.EraseItem(item);
  editor.drag.previewShown = 0;
  editor.drag.itemHidden = 1;
  editor.drag.selectionMarksShown = 0;
  item->displayExtra = item->display.style;
  if (ItemVertexCount(*item) > kDragVertexLimit) item->display.style = 1;
}

}  // namespace

int EditorMouse::ObjectFlyMenu(const char* objectName) {
  drag.object = objectName != nullptr ? scene.FindObject(objectName) : nullptr;
  CG_GraphicObject* object = drag.object;
  if (object == nullptr) return 0;

  FlyMenuItem root("Object");
  NameEntries(root, kObjectMenu);
  NameEntries(root.Sub(kOtherEntry), kOtherMenu);
  zavo::EditTarget target;
  if (zavo::FindEditTarget(*this, object, target) == 0) return 0;
  Seq<charString> specials;
  if (target.module->SpecialNames(self, specials, *target.inner) != 0) {
    FlyMenuItem& special = root.Sub(kSpecialEntry);
    special.SetSubCount(specials.Count());
    for (std::uint32_t i = 0; i < specials.Count(); ++i) special.Sub(i).name = specials[i];
  }

  Seq<int> path;
  if (ShowFlyMenu(root, path) == 0 || path.Count() == 0) return 0;
  const std::string name = objectName;
  switch (path[0]) {
    case 0:
    case 1:
    case 2: {
      // Cameras and area lamps keep their own frame; a transf has no module
      // and is never refused.
      CG_ObjectEditorModule* module = FirstObjectModule(object->Keyword());
      if (module != nullptr && module->MayTransform() == 0) return 0;
      PrepareDrag(*this, FindItem(object));
      const zavo::MouseMode drags[] = {zavo::MouseMode::MoveObject, zavo::MouseMode::RotateObject,
                                       zavo::MouseMode::ScaleObject};
      EnterMouseMode(drags[path[0]]);
      return 1;
    }
    case kOtherEntry: {
      // The command may replace or destroy the object.
      drag.object = nullptr;
      if (path.Count() < 2) return 0;
      int (EditorCommands::*const commands[])(const char*) = {
          &EditorCommands::ModifyObjectNamed, &EditorCommands::ModifyCommonData,
          &EditorCommands::DeleteObjectNamed, &EditorCommands::DuplicateObject,
          &EditorCommands::ModifyExtraInfo};
      if (path[1] < 0 || path[1] >= static_cast<int>(std::size(commands))) return 0;
      return (this->*commands[path[1]])(name.c_str());
    }
    case kSpecialEntry:
      drag.object = nullptr;
      if (path.Count() < 2 || path[1] < 0 || static_cast<std::uint32_t>(path[1]) >= specials.Count()) return 0;
      return RunSpecialOnTarget(target, path[1]);
    default:
      return 0;
  }
}

int EditorMouse::MouseReleaseAt(int view, double fx, double fy) {
  CG_WireFrameImage* surface = view >= 0 && view <= 3 ? views.image[view] : nullptr;
  if (surface == nullptr) return 0;
  const int px = zavo::SaturateToInt(surface->GetWidth() * fx);
  const int py = zavo::SaturateToInt(surface->GetHeight() * fy);
  drag.view = view;
  drag.startX = drag.lastX = px;
  drag.startY = drag.lastY = py;

  if (mappingState.mappingEdit != 0) {
    const char* type = mappingState.currentMapping != nullptr ? mappingState.currentMapping->TypeName() : nullptr;
    if (type == nullptr) return 0;
    for (CG_MappingEditorModule& module : mappingModules) {
      if (module.keyword == type) return module.EditInViews(self, view, px, py);
    }
    return 0;
  }

  const bool preview = views.mode[view] == 1;
  if (auto* selected = dynamic_cast<CG_EObjectSelection*>(selection.First()); selected != nullptr && selected->item != nullptr) {
    CG_SceneEditorItem* item = selected->item;
    const int hit = preview ? PreviewHitSelected(item, view, px, py) : HitSelected(item, view, px, py);
    if (hit != 0) {
      ObjectFlyMenu(item->object->name.Text());
      return 1;
    }
  }

  std::unique_ptr<List<GenericName>> candidates =
      preview ? PreviewPickCandidates(view, px, py) : PickCandidates(view, px, py);
  if (candidates == nullptr) return 0;
  Seq<charString> entries;
  long count = 0;
  for (const GenericName& n : *candidates) {
    (void)n;
    ++count;
  }
  if (count == 0) {
    EmptyZoneMenu(view, px, py);
    return 1;
  }
  entries.SetSize(static_cast<std::uint32_t>(count));
  std::uint32_t i = 0;
  for (const GenericName& n : *candidates) entries[i++] = n.name;
  charString chosen = count == 1 ? entries[0] : ChooseFromList("Multiple selection. Choose one", entries);
  const char* text = chosen.Text();
  if (text == nullptr || text[0] == '\0') return 1;
  switch (text[0]) {
    case '$': ObjectFlyMenu(text + 1); break;
    case '&': CameraFlyMenu(text + 1); break;
    case '*': LampFlyMenu(text + 1); break;
    default: break;
  }
  return 1;
}

int EditorMouse::LampFlyMenu(const char* lampName) {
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

int EditorMouse::CameraFlyMenu(const char* handle) {
  if (handle == nullptr) return 1;
  if (std::strcmp(handle, "VRP") == 0) EnterMouseMode(zavo::MouseMode::MoveVRP);
  if (std::strcmp(handle, "VPN") == 0) EnterMouseMode(zavo::MouseMode::TurnVPN);
  if (std::strcmp(handle, "VUP") == 0) EnterMouseMode(zavo::MouseMode::TurnVUP);
  if (std::strcmp(handle, "PRP") == 0) zavo::EditViewGeneral(*this);
  return 1;
}
