/*
 * Finds viewable windows on an X display by a piece of their title, tells whether a window manager
 * has announced itself on the root window, and starts a child program for a test. The Display
 * connection opened by OpenScreen is what FindWindow and WindowManagerRunning query, and
 * CloseScreen ends it. Program spawns its executable on construction and sends it SIGTERM on
 * destruction.
 */
#include "win/gui/program_window.h"

#include <csignal>

#include <spawn.h>
#include <sys/wait.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The spawned program inherits this process's environment, including DISPLAY.
extern char** environ;

namespace zavo::test {
namespace {

// Depth-first walk under parent that returns the first viewable window whose WM_NAME contains
// text. Starting from the root with depth 2, the root's children, their children and the children
// of those are checked, which is three levels in all.
std::optional<Placed> Search(Display* display, Window parent, const std::string& text, int depth) {
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return std::nullopt;
  std::optional<Placed> found;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(display, children[i], &a) == 0 || a.map_state != IsViewable) continue;
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
      const std::string title = name;
      XFree(name);
      if (title.find(text) != std::string::npos) {
        int x = 0, y = 0;
        Window child = 0;
        // Converts the window's origin to root coordinates, so x and y are screen positions even
        // when a window manager has reparented the window into its frame.
        XTranslateCoordinates(display, children[i], DefaultRootWindow(display), 0, 0, &x, &y, &child);
        found = Placed{children[i], x, y, a.width, a.height, title};
        break;
      }
    }
    // This is reached only when this child did not match, and the loop condition stops the scan as
    // soon as a subtree reports a match.
    if (depth > 0) found = Search(display, children[i], text, depth - 1);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

Display* OpenScreen() { return XOpenDisplay(nullptr); }

void CloseScreen(Display* display) {
  if (display != nullptr) XCloseDisplay(display);
}

std::optional<Placed> FindWindow(Display* display, const std::string& text) {
  return Search(display, DefaultRootWindow(display), text, 2);
}

bool WindowManagerRunning(Display* display) {
  // With only_if_exists set, an atom that no client has interned comes back as None, which means
  // no manager has set it.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads one item of the root's check property, and counts it only when it is exactly one window.
  const bool set = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                      &format, &items, &after, &data) == Success &&
                   type == XA_WINDOW && items == 1;
  if (data != nullptr) XFree(data);
  return set;
}

Program::Program(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // argv[0] is used as a path with no PATH lookup. On failure, pid_ stays -1, so Running and the
  // destructor do nothing.
  if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
}

Program::~Program() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Waits for the child to exit and reaps it, so no zombie is left.
  waitpid(pid_, &status, 0);
}

// WNOHANG returns 0 while the child lives. Once it has exited, this call reaps it and returns its
// pid, so the result is false.
bool Program::Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

}  // namespace zavo::test
