/*
 * The shell side of the text tool. The constructor registers the shell with the editing window's
 * document. ChooseFont converts the font's pixel size to points for wx's dialog and back, using
 * the screen's vertical resolution. StopBox and the two settings pass through to the window and
 * its editor holder.
 */
#include "win/win_text_tool_shell.h"

#include <algorithm>
#include <cmath>

#include <wx/cmndata.h>
#include <wx/dcscreen.h>
#include <wx/fontdlg.h>

#include "editor/document/back_to_editor.h"
#include "win/edit_win.h"
#include "win/message_box.h"

namespace zavo {

namespace {

double ScreenDotsPerInch() {
  const int dpi = wxScreenDC().GetPPI().y;
  // A screen that reports no resolution counts as 96 dpi.
  return dpi > 0 ? dpi : 96.0;
}

}  // namespace

WinTextToolShell::WinTextToolShell(EditWin& window) : window_(window) {
  // Registration happens only when the editor holder holds a document.
  if (BackToEditor* editor = window_.Editor().Get()) editor->SetTextToolShell(this);
}

int WinTextToolShell::ChooseFont(TextFont& font) {
  const double dpi = ScreenDotsPerInch();
  // For example, 32 px at 96 dpi gives 24 points. Anything under 1 point is raised to 1.
  wxFontInfo info(std::max(1.0, font.pixelSize * 72.0 / dpi));
  info.FaceName(wxString::FromUTF8(font.face.c_str())).Italic(font.italic);
  wxFont initial(info);
  // The weight is clamped into wx's numeric range of 1 to 1000.
  initial.SetNumericWeight(std::clamp(font.weight, 1, 1000));
  wxFontData data;
  data.SetInitialFont(initial);
  data.SetColour(*wxBLACK);
  data.EnableEffects(true);
  wxFontDialog dialog(window_.Window(), data);
  // On cancel (0) and on an invalid font (-1), the font is left untouched.
  if (dialog.ShowModal() != wxID_OK) return 0;
  const wxFont chosen = dialog.GetFontData().GetChosenFont();
  if (!chosen.IsOk()) return -1;
  font.face = chosen.GetFaceName().utf8_string();
  // Going back, 24 points at 96 dpi gives 32 px, so an unchanged size comes back unchanged. The
  // fractional size keeps non-integer results.
  font.pixelSize = chosen.GetFractionalPointSize() * dpi / 72.0;
  font.weight = chosen.GetNumericWeight();
  // Any style other than normal, including slant, counts as italic.
  font.italic = chosen.GetStyle() != wxFONTSTYLE_NORMAL;
  return 1;
}

void WinTextToolShell::StopBox(const char* text, const char* caption) {
  ShowMessageBox(window_.Window(), wxString::FromUTF8(text), wxString::FromUTF8(caption), BoxButtons::Ok);
}

int WinTextToolShell::ConvertText() const { return window_.Editor().ConvertText; }
int WinTextToolShell::TextQuality() const { return window_.Editor().TextQuality; }

}  // namespace zavo
