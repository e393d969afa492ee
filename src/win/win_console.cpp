/*
 * Forwards the editor's console calls to a ConsoleWin that Bind creates once. The input handler
 * and render test are kept here too, so whether they are set before or after Bind they reach the
 * window. window_ is a weak reference, so each call checks it and does nothing once the window has
 * gone with its parent.
 */
#include "win/win_console.h"

#include "win/console_win.h"
#include "win/window_places.h"

namespace zavo {

WinConsole::~WinConsole() {
  if (ConsoleWin* window = window_.get()) window->Destroy();
}

void WinConsole::Bind(EditWinLink* owner) {
  owner_ = owner;
  if (window_ != nullptr) return;
  window_ = new ConsoleWin(owner != nullptr ? owner->Window() : nullptr);
  ConsoleWin* window = window_.get();
  // OK keeps the window's size and only hides it, so the next Show reuses the same window and its
  // contents.
  window_->SetOkHandler([window](int) {
    KeepSizeOf(*window, ConsoleWin::kSizeKey);
    window->Hide();
  });
  window_->SetEnterHandler(handler_);
  window_->SetRenderRunningTest(renderRunning_);
  // owner_ is read when Escape arrives, so a later Bind redirects the flag to the new owner.
  window_->SetEscapeHandler([this] {
    if (owner_ != nullptr) owner_->escapePressed = 1;
  });
}

void WinConsole::Show(int /*flag*/) {
  if (window_ == nullptr) return;
  // A window already shown, or placed once, keeps where it is; only the first opening is placed.
  if (!placed_ && !window_->IsShown()) {
    // The first showing: whole on the screen, over its owner.
    PlaceToOpen(*window_, ConsoleWin::kSizeKey);
    placed_ = true;
  }
  window_->Show();
}

void WinConsole::Write(const char* text) {
  if (window_ != nullptr) window_->Write(text);
}

void WinConsole::SetInputHandler(InputHandler handler) {
  handler_ = std::move(handler);
  if (window_ != nullptr) window_->SetEnterHandler(handler_);
}

void WinConsole::SetRenderRunningTest(std::function<bool()> test) {
  renderRunning_ = std::move(test);
  if (window_ != nullptr) window_->SetRenderRunningTest(renderRunning_);
}

}  // namespace zavo
