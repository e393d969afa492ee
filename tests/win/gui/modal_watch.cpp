/*
 * Ends modal windows from inside a test. EndTopModal cancels the newest modal wxDialog or, under
 * GTK, the first visible native dialog. WhileModal runs a 40 ms timer while open() blocks in the
 * modal loop; the timer calls look() until it answers true, or 20 seconds pass, then ends the
 * window once.
 */
#include "win/gui/modal_watch.h"

#include <chrono>

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#ifdef ZAVO_HAVE_GTK
#include <gtk/gtk.h>
#endif

namespace zavo::test {

bool EndTopModal() {
  // Walking from the end reaches the most recently created modal dialog first.
  for (wxWindowList::reverse_iterator it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it) {
    auto* dialog = dynamic_cast<wxDialog*>(*it);
    if (dialog != nullptr && dialog->IsModal()) {
      dialog->EndModal(wxID_CANCEL);
      return true;
    }
  }
#ifdef ZAVO_HAVE_GTK
  // A dialog of GTK's own (a native message box) runs its own loop.
  GList* windows = gtk_window_list_toplevels();
  bool ended = false;
  for (GList* w = windows; w != nullptr && !ended; w = w->next) {
    if (GTK_IS_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) {
      gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_DELETE_EVENT);
      ended = true;
    }
  }
  g_list_free(windows);
  return ended;
#else
  return false;
#endif
}

bool WhileModal(const std::function<void()>& open, const std::function<bool()>& look,
                const std::function<void()>& end) {
  bool seen = false;
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    // Guards against ticks already queued before Stop, so end() runs at most once.
    if (ended) return;
    if (!seen) seen = look();
    if (seen || std::chrono::steady_clock::now() > deadline) {
      ended = true;
      timer.Stop();
      if (end) {
        end();
      } else {
        EndTopModal();
      }
    }
  });
  timer.Start(40);
  // Blocks in the modal loop; the timer's ticks are handled inside it.
  open();
  timer.Stop();
  return seen;
}

}  // namespace zavo::test
