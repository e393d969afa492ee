#pragma once

// A window manager for the display tests that look at what only a managed
// window shows (title bars), and the X11 view of the managed windows.

#include <array>
#include <optional>
#include <string>
#include <vector>

class wxWindow;

namespace zavo::test {

// Starts openbox on the test display for its lifetime (nothing when a window
// manager runs already) and waits until it manages windows; the other tests
// run without one.
class WindowManager {
public:
  WindowManager();
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // A window manager runs on the display.
  bool Running() const;

private:
  int pid_ = -1;
};

// An X window id (no X11 header here: its names clash with the editor's).
using XWindowId = unsigned long;

struct ManagedWindow {
  XWindowId window = 0;
  std::string title;
  // The window manager's frame around it: left, right, top, bottom.
  std::array<long, 4> frame{};
  int x = 0, y = 0, width = 0, height = 0;  // the client area on the screen
};

// The windows the window manager manages (its client list), with their titles.
std::vector<ManagedWindow> ManagedWindows();
// The first managed window whose title holds the text.
std::optional<ManagedWindow> FindManagedWindow(const std::string& text);

// Gives the X input focus to the top-level window of the window (what a
// click of the user does): the keys the tests press go there.
void FocusTopLevelOf(wxWindow* window);

// The screen as a PNG file in the folder named by ZAVO_SCREENSHOTS (nothing
// when it is not set): the pictures of a run for a person to look at.
void SaveScreen(const std::string& name);

}  // namespace zavo::test
