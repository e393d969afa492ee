#pragma once

// The program zavo run as a user runs it, and its top-level window found on
// the X server's screen (through a window manager's frame too).

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// Xlib's display, without Xlib's macros in the tests that include this.
typedef struct _XDisplay Display;

namespace zavo::test {

// A viewable top-level window: its position on the screen and its title.
struct Placed {
  unsigned long window = 0;  // the X window
  int x = 0, y = 0, width = 0, height = 0;
  std::string title;
};

// A connection to the display of $DISPLAY (null when there is none), and its end.
Display* OpenScreen();
void CloseScreen(Display* display);

// The viewable window whose title holds the text, among the root's children
// and, under a window manager, their children (the managed windows).
std::optional<Placed> FindWindow(Display* display, const std::string& text);

// True when a window manager runs on the display (the root names the
// manager's check window).
bool WindowManagerRunning(Display* display);

// A program started with its arguments (the first is its path); ended with
// SIGTERM when the object goes away.
class Program {
public:
  explicit Program(const std::vector<std::string>& args);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  bool Running() const;

private:
  pid_t pid_ = -1;
};

}  // namespace zavo::test
