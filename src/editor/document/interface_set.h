#pragma once

// The window layer's interfaces that the document asks through, and the
// waits it began on them. The document holds it
// (EditorDocument::interfaces); only editor/document writes it, the
// pointers through the BackToEditor setters, every folder may read it
// (scripts/check_editor_layers.sh). The document owns none of them; null:
// not set.

class CG_GraphicSystemInterface;
class CG_ListShower;
class CG_MultiEdit;
class CG_WinSupp;
class Console;
class Dialog_obj;
class FlyMenu;
class TextToolShell;

namespace zavo {

struct InterfaceSet {
  CG_MultiEdit* multiEdit = nullptr;     // the dialog of labelled text fields
  CG_ListShower* listShower = nullptr;   // the list chooser
  Console* console = nullptr;            // the Prolog system's console window
  CG_GraphicSystemInterface* graphicSystem = nullptr;  // status line, message box, user break
  CG_WinSupp* winSupp = nullptr;         // title, status, cursors, questions, settings
  Dialog_obj* dialog = nullptr;          // the dialogs of the editor modules
  FlyMenu* flyMenu = nullptr;            // the pop-up menus
  TextToolShell* textToolShell = nullptr;  // the 3-D text tool's font chooser and settings
  int waitDepth = 0;                     // BeginWait calls not yet ended by EndWait
};

}  // namespace zavo
