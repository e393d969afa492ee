// The editing window's menu commands and close query.

#include <wx/utils.h>

#include "win/edit_win.h"
#include "win/menus.h"
#include "win/message_box.h"

namespace zavo {

// Forwards only the event's id, so the same dispatch can also be run with a plain id through
// MenuCommandId.
void EditWin::OnMenu(wxCommandEvent& event) { MenuCommandId(event.GetId()); }

void EditWin::MenuCommandId(int id) {
  const std::optional<MenuCommand> command = FindMenuCommand(id);
  if (!command) {
    // An id that no menu item carries goes to the pop-up menu only when it lies in the pop-up
    // range (5000 to 9999); any other such id is dropped without a message.
    if (id >= kFirstPopupCommand && id <= kLastPopupCommand) flyMenu_.MenuCommand(id);
    return;
  }
  // While busy_ is nonzero, as during a render, only busy-exempt commands run; every other command
  // is ignored silently.
  if (busy_ != 0 && !command->busyExempt) return;
  switch (command->action) {
    case MenuAction::Request:
      // Busy-exempt requests go through Send and all others through SendEvent, so the two kinds
      // reach the editor by different calls.
      if (command->busyExempt) {
        Send(command->request, command->value);
      } else {
        SendEvent(command->request, command->value);
      }
      break;
    case MenuAction::RequestThenSingle:
      SendEvent(command->request, command->value);
      // The request runs before the switch to the single view, so the Relayout below asks for the
      // single view after the request has been handled.
      layoutMode_ = kLayoutSingle;
      Relayout();
      break;
    case MenuAction::LayoutAll:
      layoutMode_ = kLayoutAll;
      Relayout();
      break;
    case MenuAction::LayoutSingle:
      layoutMode_ = kLayoutSingle;
      Relayout();
      break;
    case MenuAction::LayoutImage:
      layoutMode_ = kLayoutImage;
      Relayout();
      break;
    case MenuAction::OptionsDialog: {
      const std::optional<EDCommand> answer = SendEvent(command->request);
      // Settings are written only when the dialog answers with a nonzero value; no answer, or a
      // zero one, writes nothing.
      if (answer && answer->value != 0) WriteSettings();
      break;
    }
    case MenuAction::RenderImage:
      ShowAndRenderImage();
      break;
    case MenuAction::RenderAllFrames:
      RenderAllFrames();
      break;
    case MenuAction::InterfaceOptions:
      CmInterfaceOptions();
      break;
    case MenuAction::Beep:
      wxBell();
      break;
    case MenuAction::NotActive:
      sink_.Message("Command not active");
      break;
  }
}

bool EditWin::CanClose() {
  // Closing is refused while a render runs; an unmodified document closes without asking.
  if (busy_ != 0) return false;
  const EDCommand modified = Send(Request::IsModified);
  if (modified.value == 0) return true;
  return ShowMessageBox(this, "File not saved.\nClose anyway ?", "Warning", BoxButtons::YesNo) ==
         BoxAnswer::Yes;
}

}  // namespace zavo
