#pragma once

// The mouse's state between events: the mode that waits for a click, the
// drag it runs (its start, its feedback on screen, the object or lamp it
// moves), the pointer's last place, the click that opened the creation
// menu and whether object editing is on. The document holds it
// (EditorDocument::drag); only editor/mouse writes it, every folder may read
// it (scripts/check_editor_layers.sh).

#include <functional>
#include <memory>
#include <string>

#include "editor/document/mouse_mode.h"
#include "editor/document/scene_editor_item.h"
#include "foundation/char_string.h"
#include "models/core/transf.h"

class CG_GraphicObject;
class CG_LightSource;

namespace zavo {

struct DragState {
  MouseMode mode = MouseMode::Select;
  int view = 0;                  // view of the release that started the mode
  int startX = 0, startY = 0;
  int lastX = 0, lastY = 0;      // end of the feedback line on screen
  CG_GraphicObject* object = nullptr;  // the object a drag moves (not owned)
  CG_LightSource* lamp = nullptr;      // the lamp a drag moves (not owned)
  int pickTolerance = 4;         // pixels
  // 1: the selected object's editor module sees the events in the active
  // view first and its marks show (request 84 turns it off and on).
  int objectEditing = 1;
  // ModulePoint: what a module does with the completing click and with moves.
  std::function<void(int, int, int)> modulePress;
  std::function<void(int, int, int)> moduleMove;
  // The pointer's last place over a view, recorded at every move the
  // editor handles itself.
  int pointerView = -1, pointerX = 0, pointerY = 0;
  int selectionMarksShown = 1;
  // 1 while the live preview of the manipulated object (show modes 1 and 2)
  // is on screen.
  int previewShown = 0;
  // 1 from the start of such a drag until its feedback is taken away: the
  // manipulated object's item stays off the views meanwhile.
  int itemHidden = 0;
  // The preview: the manipulated object under a transf of its own that adds
  // the step the pointer gives, and its item. Neither is in the scene or in
  // the document's items; the transf does not own the object, and the object
  // itself stays as it is until the completing click.
  std::unique_ptr<GTransf> previewObject;
  std::unique_ptr<CG_SceneEditorItem> previewItem;
  // A control-point drag of the selected object: the object and its text
  // when the drag opened (the document is marked modified when it changed).
  const CG_GraphicObject* editedObject = nullptr;
  std::string editedText;
  // The click that opened the empty-zone menu: set while a module's Create
  // runs from that menu's "New" entry, so that the module places the new
  // object under that pixel.
  int creationClick = 0;         // 1 while the click is pending
  int creationView = 0;
  int creationX = 0;
  int creationY = 0;
  // The object a click picked last among several under it: the next such
  // click picks the one after it.
  charString lastPicked;

  // The object of that name leaves the scene: a click no longer picks after it.
  void ForgetPicked(const charString& name) {
    if (lastPicked == name) lastPicked = nullptr;
  }

  // The scene's objects go (a new or opened document): a drag of one of them
  // ends, and its preview goes with it.
  void ForgetScene() {
    if (IsObjectDrag(mode) || IsLampDrag(mode)) mode = MouseMode::Select;
    object = nullptr;
    lamp = nullptr;
    previewShown = 0;
    itemHidden = 0;
    previewItem.reset();
    previewObject.reset();
  }
};

}  // namespace zavo
