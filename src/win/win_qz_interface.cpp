/*
 * Carries the renderer's callbacks into the shell. Status goes to either the frame caption or the
 * status field. Message either shows a box or queues the text in heldMessages, which
 * ShowHeldMessages later joins into one box. UserBreak uses up the editing window's escapePressed
 * flag. PlotPixel writes through the targets set by SetTarget until ClearTarget. The public int
 * flags are read on every call, so they may be changed between calls.
 */
#include "win/win_qz_interface.h"

#include <wx/utils.h>
#include <wx/window.h>

#include "win/event_queue.h"
#include "win/message_box.h"
#include "win/plot_colour.h"

WinQZInterface::WinQZInterface(zavo::EditWinLink* editWin, zavo::StatusField* statusField)
    : editWin_(editWin), statusField_(statusField) {}

void WinQZInterface::Status(const char* text) {
  const char* shown = text != nullptr ? text : "";
  wxWindow* window = editWin_ != nullptr ? editWin_->Window() : nullptr;
  wxWindow* parent = window != nullptr ? window->GetParent() : nullptr;
  // When minimized is set but there is no parent frame, the text falls back to the status field.
  if (minimized != 0 && parent != nullptr) {
    parent->SetLabel(wxString::FromUTF8(shown));
  } else if (statusField_ != nullptr) {
    statusField_->SetText(shown);
  }
  zavo::PeekEventQueue();
  if (pumpMessages != 0) zavo::DrainEventQueue();
}

void WinQZInterface::Message(const char* text) {
  // The text is held only when boxes are off and holding is on. With boxes off and holding off,
  // the text is dropped.
  if (showMessageBoxes == 0 && holdMessages != 0) {
    heldMessages.emplace_back(text != nullptr ? text : "");
    return;
  }
  if (editWin_ == nullptr || showMessageBoxes == 0) return;
  zavo::ShowMessageBox(editWin_->Window(), wxString::FromUTF8(text != nullptr ? text : ""),
                       "Message", zavo::BoxButtons::Ok);
}

void WinQZInterface::ShowHeldMessages() {
  std::string all;
  const std::string* last = nullptr;
  for (const std::string& text : heldMessages) {
    // Only repeats that follow each other collapse. A, A, B, A gives "A\n\nB\n\nA".
    if (last != nullptr && *last == text) continue;
    if (!all.empty()) all += "\n\n";
    all += text;
    last = &text;
  }
  // The list is cleared before Message is called. If holding is still in force, the joined text
  // goes back in as a single entry instead of being lost.
  heldMessages.clear();
  if (!all.empty()) Message(all.c_str());
}

std::int32_t WinQZInterface::UserBreak() {
  if (editWin_ == nullptr) return 0;
  const int pressed = editWin_->escapePressed;
  // The flag is cleared before the focus test, so a press recorded while the focus was elsewhere
  // is thrown away rather than kept.
  editWin_->escapePressed = 0;
  wxWindow* focus = wxWindow::FindFocus();
  if (focus == nullptr) return 0;
  // The console counts with any of its controls holding the focus.
  const bool ours = focus == editWin_->Window() ||
                    (secondWindow != nullptr && (focus == secondWindow || secondWindow->IsDescendant(focus)));
  if (!ours) return 0;
  return pressed != 0 || wxGetKeyState(WXK_ESCAPE) ? 1 : 0;
}

void WinQZInterface::PlotPixel(int x, int y, double r, double g, double b) {
  if (peek != 0) zavo::PeekEventQueue();
  if (window_ == nullptr) return;
  const zavo::Rgb8 colour{zavo::PlotComponent(r), zavo::PlotComponent(g), zavo::PlotComponent(b)};
  const int n = pixelSize;
  // The multiplication is done in 64 bits. For example, x = 1000000000 with n = 4 gives 4e9, which
  // is beyond INT32_MAX, so the pixel is skipped rather than wrapped.
  const long long px = static_cast<long long>(x) * n;
  const long long py = static_cast<long long>(y) * n;
  if (px > INT32_MAX || py > INT32_MAX || px < INT32_MIN || py < INT32_MIN) return;
  const wxPoint scroll = editWin_ != nullptr ? editWin_->ScrollOffset() : wxPoint(0, 0);
  // For example, x = 10, n = 2 and scroll (5, 0) give a window block at x 15 and a memory block at
  // x 20.
  window_->FillBlock(static_cast<int>(px) - scroll.x, static_cast<int>(py) - scroll.y, n, colour);
  if (memory_ != nullptr) memory_->FillBlock(static_cast<int>(px), static_cast<int>(py), n, colour);
}

void WinQZInterface::SetTarget(zavo::PixelTarget* window, zavo::PixelTarget* memory, int size) {
  window_ = window;
  memory_ = memory;
  pixelSize = size;
}

void WinQZInterface::ClearTarget() {
  // pixelSize is left as it was, so the next SetTarget sets it again.
  window_ = nullptr;
  memory_ = nullptr;
}
