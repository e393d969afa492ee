/*
 * Starts and stops an openbox window manager around display tests, and reads through Xlib what the
 * running manager publishes on the root window. A single Display connection is opened on first use
 * and kept, and every helper uses it. Announced decides whether a manager is live: it follows
 * _NET_SUPPORTING_WM_CHECK from the root to a check window and confirms that window points back to
 * itself, with ErrorTrap absorbing the errors a stale id causes. ManagedWindows turns
 * _NET_CLIENT_LIST into titles, frame extents and screen rectangles, and FindManagedWindow
 * searches that list.
 */
#include "win/gui/window_manager.h"

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

#include <wx/frame.h>
#include <wx/toplevel.h>
#include <wx/image.h>

// Before the X11 headers, whose macros clash with the test framework's names.
#include "win/gui/gui_support.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#ifdef ZAVO_HAVE_GTK
#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#endif

// Passed to posix_spawnp so openbox inherits the test's environment unchanged.
extern char** environ;

namespace zavo::test {
namespace {

Display* OurDisplay() {
  // Opened from the DISPLAY environment variable on the first call and never closed; it stays null
  // when no display can be opened.
  static Display* display = XOpenDisplay(nullptr);
  return display;
}

// A property of 32-bit items of the window; empty when it has none.
std::vector<unsigned long> Longs(Window window, const char* name, Atom type) {
  Display* d = OurDisplay();
  std::vector<unsigned long> out;
  if (d == nullptr) return out;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Asks for up to 1024 items of exactly this type; a property of another type or format gives an
  // empty result. Xlib returns format-32 data as an array of C longs, which is why the buffer is
  // read as unsigned long.
  if (XGetWindowProperty(d, window, XInternAtom(d, name, False), 0, 1024, False, type, &actual, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && format == 32) {
    const auto* items = reinterpret_cast<unsigned long*>(data);
    out.assign(items, items + count);
  }
  if (data != nullptr) XFree(data);
  return out;
}

std::string Title(Window window) {
  Display* d = OurDisplay();
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // _NET_WM_NAME in UTF-8 is tried first; for format-8 data, count is the byte length, so no
  // terminator is needed.
  if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(d, "UTF8_STRING", False), &actual, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  // Windows that set only the older WM_NAME still get a title through XFetchName.
  if (title.empty()) {
    char* name = nullptr;
    if (XFetchName(d, window, &name) != 0 && name != nullptr) {
      title = name;
      XFree(name);
    }
  }
  return title;
}

// While it lives, errors of requests about windows that are gone (a window
// manager that ended leaves their ids behind on the root window) are noted
// instead of ending the program.
class ErrorTrap {
public:
  // failed is static and shared, so constructing a trap clears whatever an earlier trap recorded.
  ErrorTrap() : old_(XSetErrorHandler(Note)) { failed = false; }
  ~ErrorTrap() {
    // Waits for the server to answer every request sent so far, so their errors reach Note before
    // the old handler, which may end the program, is restored.
    if (Display* d = OurDisplay()) XSync(d, False);
    XSetErrorHandler(old_);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  static inline bool failed = false;

private:
  static int Note(Display*, XErrorEvent*) {
    failed = true;
    return 0;
  }
  XErrorHandler old_;
};

// A window manager announced on the root window that still has its window
// (one that ended leaves the announcement behind).
bool Announced() {
  Display* d = OurDisplay();
  if (d == nullptr) return false;
  XSync(d, False);
  const std::vector<unsigned long> check = Longs(DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.empty()) return false;
  const ErrorTrap trap;
  // A live manager sets the same property on its check window, pointing to itself; a missing value
  // or a different id means the root's announcement is stale.
  const std::vector<unsigned long> self = Longs(check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  // Makes sure a BadWindow from a vanished check window has set failed before failed is read.
  XSync(d, False);
  return !ErrorTrap::failed && !self.empty() && self[0] == check[0];
}

}  // namespace

WindowManager::WindowManager() {
  // With a manager already present, pid_ stays -1, so the destructor leaves that manager alone.
  if (Running()) return;
  char program[] = "openbox";
  char* argv[] = {program, nullptr};
  pid_t pid = -1;
  // Searches PATH for openbox; if it cannot be started, the object does nothing more.
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return;
  pid_ = pid;
  DrainUntil([&] { return Running(); });
  // Announced is not yet managing: a probe window must show up in its
  // client list with a frame around it first.
  auto* probe = new wxFrame(nullptr, wxID_ANY, "zavo-test-probe", wxPoint(0, 0), wxSize(120, 80));
  probe->Show();
  DrainUntil([&] {
    const std::optional<ManagedWindow> managed = FindManagedWindow("zavo-test-probe");
    // frame[2] is the top extent, so a positive value means the manager has drawn a title bar
    // around the probe.
    return managed.has_value() && managed->frame[2] > 0;
  });
  probe->Destroy();
  // The probe must also leave the client list, or a later FindManagedWindow could match it.
  DrainUntil([&] { return !FindManagedWindow("zavo-test-probe").has_value(); });
}

WindowManager::~WindowManager() {
  // Only a manager this object started is stopped and reaped.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
  // The windows it managed are back on the root window before the next test.
  DrainUntil([&] { return !Running(); });
  Settle();
}

bool WindowManager::Running() const { return Announced(); }

std::vector<ManagedWindow> ManagedWindows() {
  Display* d = OurDisplay();
  std::vector<ManagedWindow> out;
  // Without a live manager, the root's client list may be left over, so nothing is reported.
  if (d == nullptr || !Announced()) return out;
  XSync(d, False);
  // Listed clients may already be destroyed; the trap absorbs their errors, and such a window
  // keeps zero size and position.
  const ErrorTrap trap;
  for (unsigned long client : Longs(DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW)) {
    ManagedWindow m;
    m.window = client;
    m.title = Title(client);
    const std::vector<unsigned long> extents = Longs(client, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    for (std::size_t i = 0; i < 4 && i < extents.size(); ++i) m.frame[i] = static_cast<long>(extents[i]);
    XWindowAttributes a;
    if (XGetWindowAttributes(d, client, &a) != 0) {
      Window child = 0;
      // Translating the client's own (0, 0) gives the top-left corner of the client area inside
      // the frame, not of the frame itself.
      XTranslateCoordinates(d, client, DefaultRootWindow(d), 0, 0, &m.x, &m.y, &child);
      m.width = a.width;
      m.height = a.height;
    }
    out.push_back(m);
  }
  return out;
}

std::optional<ManagedWindow> FindManagedWindow(const std::string& text) {
  for (const ManagedWindow& m : ManagedWindows()) {
    // Matches a substring, so the first window in client-list order wins; an empty text matches
    // the first window.
    if (m.title.find(text) != std::string::npos) return m;
  }
  return std::nullopt;
}

void FocusTopLevelOf(wxWindow* window) {
#ifdef ZAVO_HAVE_GTK
  Display* d = OurDisplay();
  wxWindow* top = window != nullptr ? wxGetTopLevelParent(window) : nullptr;
  if (d == nullptr || top == nullptr) return;
  GdkWindow* gdk = gtk_widget_get_window(top->GetHandle());
  // Only an X11 GdkWindow has an X id; otherwise nothing is focused.
  if (gdk == nullptr || !GDK_IS_X11_WINDOW(gdk)) return;
  XSetInputFocus(d, gdk_x11_window_get_xid(gdk), RevertToPointerRoot, CurrentTime);
  XSync(d, False);
  Settle();
#else
  (void)window;
#endif
}

void SaveScreen(const std::string& name) {
  const char* folder = std::getenv("ZAVO_SCREENSHOTS");
  Display* d = OurDisplay();
  if (folder == nullptr || *folder == '\0' || d == nullptr) return;
  XSync(d, False);
  const Window root = DefaultRootWindow(d);
  XWindowAttributes a;
  if (XGetWindowAttributes(d, root, &a) == 0) return;
  XImage* shot = XGetImage(d, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                           ZPixmap);
  if (shot == nullptr) return;
  wxImage image(a.width, a.height);
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const unsigned long p = XGetPixel(shot, x, y);
      // Red, green and blue come from bits 16-23, 8-15 and 0-7: a pixel 0x336699 becomes (0x33,
      // 0x66, 0x99).
      image.SetRGB(x, y, (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
    }
  }
  XDestroyImage(shot);
  // wxImage keeps its handlers in a global list, so the PNG handler is added only the first time.
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  image.SaveFile(std::string(folder) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
}

}  // namespace zavo::test
