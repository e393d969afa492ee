#include "win/message_box.h"

#include <wx/msgdlg.h>
// After msgdlg.h, which declares the base of the generic box.
#include <wx/generic/msgdlgg.h>

namespace zavo {
namespace {

BoxAnswer RealBox(wxWindow* owner, const wxString& text, const wxString& caption,
                  BoxButtons buttons) {
  const long style = buttons == BoxButtons::Ok       ? wxOK
                     : buttons == BoxButtons::YesNo ? wxYES_NO
                                                    : wxYES_NO | wxCANCEL;
  // GTK's own message dialog draws no title bar (the caption is lost under
  // every window manager): wx's generic box is an ordinary dialog whose
  // title bar carries the caption.
  wxGenericMessageDialog box(owner, text, caption, style | wxCENTRE);
  switch (box.ShowModal()) {
    case wxID_OK: return BoxAnswer::Ok;
    case wxID_YES: return BoxAnswer::Yes;
    case wxID_NO: return BoxAnswer::No;
    default: return BoxAnswer::Cancel;
  }
}

MessageBoxFunction current = RealBox;

}  // namespace

BoxAnswer ShowMessageBox(wxWindow* owner, const wxString& text, const wxString& caption,
                         BoxButtons buttons) {
  return current(owner, text, caption, buttons);
}

MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function) {
  const MessageBoxFunction old = current;
  current = function != nullptr ? function : RealBox;
  return old;
}

}  // namespace zavo
