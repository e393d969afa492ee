// The program zavo as a user starts it under a window manager: the first
// start writes its settings and finds the library beside the program; a
// settings file the user has is read and kept; a fatal signal shows the
// "Exception" box and leaves the open scene in a recovery file.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include <X11/Xlib.h>
#include <wx/uiaction.h>

#include "common/temp_dir.h"
#include "win/gui/gui_support.h"
#include "win/gui/window_manager.h"

extern char** environ;

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

// An installation of its own: the program and the library the build puts
// beside it, copied into a folder the test owns, and a configuration folder
// of its own for win.ini.
class Installation {
public:
  Installation() {
    fs::create_directories(program);
    fs::copy_file(ZAVO_EXE, program / "zavo");
    fs::copy(fs::path(ZAVO_BINARY_DIR) / "apps" / "library", program / "library", fs::copy_options::recursive);
    fs::create_directories(config);
  }
  fs::path WinIni() const { return config / "zavo" / "win.ini"; }

  TempDir root;
  fs::path program = root / "zavo 1.0";
  fs::path config = root / "config";
};

class Program {
public:
  // Started in the folder `cwd` (the current one when empty).
  Program(const Installation& installation, const std::vector<std::string>& args, const fs::path& cwd = {}) {
    std::vector<std::string> all{(installation.program / "zavo").string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"XDG_CONFIG_HOME=" + installation.config.string()};
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::string(*e).rfind("XDG_CONFIG_HOME=", 0) != 0) env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_t Pid() const { return pid_; }
  // Sleeping in its event loop (not drawing, not starting up) at several
  // looks in a row, over a few of the toolkit's frames: a window resized from
  // outside takes its new size at the next frame, the program asleep until then.
  bool Idle() const {
    const auto first = std::chrono::steady_clock::now();
    for (int look = 0; look < 5 || std::chrono::steady_clock::now() - first < std::chrono::milliseconds(60); ++look) {
      std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
      std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
      const std::size_t close = text.rfind(')');
      if (close == std::string::npos || close + 2 >= text.size() || text[close + 2] != 'S') return false;
      Settle();
    }
    return true;
  }
  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
  // Waits for the end: the exit status, or -1.
  int Wait() {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, 0);
    pid_ = -1;
    return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

private:
  pid_t pid_ = -1;
};

// Answers the box with Return.
void Confirm(const ManagedWindow& box) {
  Display* display = XOpenDisplay(nullptr);
  XRaiseWindow(display, box.window);
  XSetInputFocus(display, box.window, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
  XCloseDisplay(display);
  Settle();
  wxUIActionSimulator().Char(WXK_RETURN);
  Settle();
}

std::vector<std::string> Titles() {
  std::vector<std::string> titles;
  for (const ManagedWindow& m : ManagedWindows()) titles.push_back(m.title);
  return titles;
}

bool Has(const std::vector<std::string>& titles, const std::string& text) {
  for (const std::string& t : titles) {
    if (t.find(text) != std::string::npos) return true;
  }
  return false;
}

// The first start: "Installation" says that the settings are written, and
// the program goes on with the library beside it: no "Message" box (the
// missing system.pro would say so).
TEST(ManagedProgram, TheFirstStartUsesTheLibraryBesideTheProgram) {
  WindowManager wm;
  ASSERT_TRUE(wm.Running());
  Installation installation;
  Program zavo(installation, {});
  std::optional<ManagedWindow> box;
  ASSERT_TRUE(DrainUntil([&] {
    box = FindManagedWindow("Installation");
    return box.has_value() || !zavo.Running();
  }));
  ASSERT_TRUE(box.has_value()) << "zavo ended";
  SaveScreen("first_start");
  EXPECT_TRUE(fs::exists(installation.program / "vnz.ini"));
  Confirm(*box);
  ASSERT_TRUE(DrainUntil([&] { return Has(Titles(), "ZI Rizeda"); }));
  // A while for anything else to show up.
  for (int i = 0; i < 30; ++i) Settle();
  const std::vector<std::string> titles = Titles();
  EXPECT_FALSE(Has(titles, "Message")) << "a message at the first start";
  EXPECT_FALSE(Has(titles, "Installation"));
}

// A settings file the user keeps beside the program is read (its Test flag,
// its folders) and never replaced, though win.ini does not name it.
TEST(ManagedProgram, ASettingsFileBesideTheProgramIsKept) {
  WindowManager wm;
  ASSERT_TRUE(wm.Running());
  Installation installation;
  const std::string settings = "[Editor]\nTest=1\n[Dir]\nModelDir=" + installation.program.string() +
                               "/model\nLibraryDir=" + (installation.program / "library").string() + "\n";
  WriteFile(installation.program / "vnz.ini", settings);
  Program zavo(installation, {});
  ASSERT_TRUE(DrainUntil([&] { return Has(Titles(), "ZI Rizeda") || !zavo.Running(); }));
  for (int i = 0; i < 30; ++i) Settle();
  EXPECT_FALSE(Has(Titles(), "Installation"));
  EXPECT_FALSE(Has(Titles(), "Message"));
  EXPECT_EQ(ReadFile(installation.program / "vnz.ini"), settings);
  EXPECT_NE(ReadFile(installation.WinIni()).find((installation.program / "vnz.ini").string()), std::string::npos);
}

// A fatal signal: the box captioned "Exception", and the open scene written
// before the program ends (a scene without a name as "zavo.recovered.qz" in
// the working folder).
TEST(ManagedProgram, AFatalSignalShowsTheBoxAndLeavesTheScene) {
  WindowManager wm;
  ASSERT_TRUE(wm.Running());
  Installation installation;
  WriteFile(installation.program / "vnz.ini",
            "[Dir]\nLibraryDir=" + (installation.program / "library").string() + "\n");
  TempDir scenes;
  Program zavo(installation, {}, scenes.path());
  ASSERT_TRUE(DrainUntil([&] { return Has(Titles(), "ZI Rizeda") || !zavo.Running(); }));
  ASSERT_TRUE(zavo.Running());
  // A signal sent from outside may come at any moment; this one comes while
  // the program waits for the user, as a fault of its own would.
  ASSERT_TRUE(DrainUntil([&] { return zavo.Idle(); }));
  kill(zavo.Pid(), SIGSEGV);
  std::optional<ManagedWindow> box;
  const auto shown = [&] {
    box = FindManagedWindow("Exception");
    return box.has_value() || !zavo.Running();
  };
  // The recovery file is written first; a loaded machine takes its time.
  ASSERT_TRUE(DrainUntil(shown) || DrainUntil(shown) || DrainUntil(shown));
  ASSERT_TRUE(box.has_value()) << "zavo ended without a box";
  SaveScreen("exception");
  EXPECT_GT(box->frame[2], 0);
  const fs::path recovered = scenes / "zavo.recovered.qz";
  ASSERT_TRUE(fs::exists(recovered));
  const std::string text = ReadFile(recovered);
  EXPECT_NE(text.find("name camera;"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), ".\n");
  Confirm(*box);
  EXPECT_EQ(zavo.Wait(), 1);
}

// The screen's size and whether the window, with the window manager's frame,
// lies whole on it.
bool WholeOnScreen(const ManagedWindow& w) {
  Display* display = XOpenDisplay(nullptr);
  const int width = DisplayWidth(display, DefaultScreen(display));
  const int height = DisplayHeight(display, DefaultScreen(display));
  XCloseDisplay(display);
  return w.x - w.frame[0] >= 0 && w.y - w.frame[2] >= 0 && w.x + w.width + w.frame[1] <= width &&
         w.y + w.height + w.frame[3] <= height;
}

// What the user's drag of a window's border does, and its close box.
void Resize(const ManagedWindow& w, int width, int height) {
  Display* display = XOpenDisplay(nullptr);
  XResizeWindow(display, w.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display, False);
  XCloseDisplay(display);
}
void CloseBox(const ManagedWindow& w) {
  Display* display = XOpenDisplay(nullptr);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w.window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, w.window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
}

// Action > Prolog typed on the main window's menu; the console that opens.
std::optional<ManagedWindow> OpenConsole(const ManagedWindow& main) {
  Display* display = XOpenDisplay(nullptr);
  XSetInputFocus(display, main.window, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
  XCloseDisplay(display);
  Settle();
  wxUIActionSimulator().Char('a', wxMOD_ALT);
  Settle();
  wxUIActionSimulator().Char('p');
  std::optional<ManagedWindow> console;
  DrainUntil([&] { return (console = FindManagedWindow("Prolog console")).has_value(); });
  return console;
}

// The main window and the Prolog console open whole on the screen, also in
// sizes kept from a larger screen, and next time in the sizes they were
// closed at.
TEST(ManagedProgram, TheWindowsOpenWholeOnTheScreenInTheSizesTheyWereClosedAt) {
  WindowManager wm;
  ASSERT_TRUE(wm.Running());
  Installation installation;
  const fs::path settings = installation.program / "vnz.ini";
  WriteFile(settings, "[View]\nMainWidth=1900\nMainHeight=1400\nConsoleWidth=1500\nConsoleHeight=1300\n[Dir]\nLibraryDir=" +
                          (installation.program / "library").string() + "\n");
  const auto steady = [](const char* title, std::optional<ManagedWindow>& found) {
    // The same place at a few looks in a row: the window manager is done.
    std::optional<ManagedWindow> last;
    int same = 0;
    return DrainUntil([&] {
      found = FindManagedWindow(title);
      const bool again = found && last && found->x == last->x && found->y == last->y &&
                         found->width == last->width && found->height == last->height;
      same = again ? same + 1 : 0;
      last = found;
      return same >= 5;
    });
  };
  std::optional<ManagedWindow> main;
  std::optional<ManagedWindow> console;
  {
    Program zavo(installation, {});
    ASSERT_TRUE(steady("ZI Rizeda", main)) << "no main window";
    EXPECT_TRUE(WholeOnScreen(*main)) << main->x << "," << main->y << " " << main->width << "x" << main->height;
    ASSERT_TRUE(OpenConsole(*main));
    ASSERT_TRUE(steady("Prolog console", console));
    EXPECT_TRUE(WholeOnScreen(*console)) << console->x << "," << console->y << " " << console->width << "x"
                                         << console->height;
    SaveScreen("windows_kept_from_a_larger_screen");
    // The user makes them smaller and closes them, once the program waits
    // for the user.
    ASSERT_TRUE(DrainUntil([&] { return zavo.Idle(); }));
    Resize(*console, 420, 380);
    Resize(*main, 700, 520);
    ASSERT_TRUE(DrainUntil([&] {
      main = FindManagedWindow("ZI Rizeda");
      console = FindManagedWindow("Prolog console");
      return main && console && main->width == 700 && main->height == 520 && console->width == 420 &&
             console->height == 380 && zavo.Idle();
    }));
    CloseBox(*console);
    ASSERT_TRUE(DrainUntil([&] { return !FindManagedWindow("Prolog console"); }));
    CloseBox(*main);
    EXPECT_EQ(zavo.Wait(), 0);
  }
  const std::string kept = ReadFile(settings);
  EXPECT_NE(kept.find("ConsoleWidth=420\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("MainWidth=700\n"), std::string::npos) << kept;
  Program again(installation, {});
  ASSERT_TRUE(steady("ZI Rizeda", main));
  EXPECT_EQ(main->width, 700);
  EXPECT_EQ(main->height, 520);
  EXPECT_TRUE(WholeOnScreen(*main));
  ASSERT_TRUE(OpenConsole(*main));
  ASSERT_TRUE(steady("Prolog console", console));
  EXPECT_EQ(console->width, 420);
  EXPECT_EQ(console->height, 380);
  EXPECT_TRUE(WholeOnScreen(*console));
  SaveScreen("windows_in_kept_sizes");
}

}  // namespace
}  // namespace zavo::test
