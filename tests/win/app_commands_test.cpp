// The application's file and help commands without a display: the requests
// they send, the extension rule, the directory they leave current, the busy
// rule, and the boxes of the help commands.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "editor/document/dialog_controls.h"
#include "win/app_commands.h"
#include "win/message_box.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

// Answers "Choose a type" with the type given (Cancel when empty).
class TypeDialog : public Dialog_obj {
public:
  // Returns 0 (Cancel) when there is no "Type" list or when answer is empty. Otherwise it records
  // the preselected entry and all entries before it changes the selection.
  int Show(const char* title, gcg_list& controls) override {
    shown.emplace_back(title);
    auto* list = dynamic_cast<ListBox_obj*>(FindControl(controls, "Type"));
    if (list == nullptr) return 0;
    initial = list->selected.Text();
    for (std::uint32_t i = 0; i < list->entries.Count(); ++i) entries.emplace_back(list->entries[i].Text());
    if (answer.empty()) return 0;
    list->selected = answer.c_str();
    return 1;
  }
  std::string answer;
  std::vector<std::string> shown;
  std::vector<std::string> entries;
  std::string initial;
};

class RecordingHost : public AppHost {
public:
  bool Busy() override { return busy; }
  // "code [text] [=value]"; the answers of `unnamed` for request 67.
  EDCommand Send(Request request, const char* text, int value) override {
    const int code = static_cast<int>(request);
    requests.push_back(std::to_string(code) + (text != nullptr ? std::string(" ") + text : "") +
                       (value != 0 ? " =" + std::to_string(value) : ""));
    // Records the current directory at each request, so tests can check which folder an import or
    // an open was sent from.
    cwdAtRequest = fs::current_path();
    EDCommand answer;
    answer.code = code;
    answer.value = value;
    // For request 67, value2 tells the commands that the scene has no name. For 65 and 66, it
    // tells them another document replaced the open one.
    if (code == 67) answer.value2 = unnamed ? 1 : 0;
    if (code == 65 || code == 66) answer.value2 = replaced ? 1 : 0;
    return answer;
  }
  bool CanClose() override {
    // Recorded in the same list as the requests, so its order relative to them is checked.
    requests.push_back("close query");
    return canClose;
  }
  void RenderQuiet() override { requests.push_back("render"); }
  void ForgetImage() override { requests.push_back("forget image"); }
  wxWindow* Owner() override { return nullptr; }
  Dialog_obj& Dialog() override { return dialog; }

  bool busy = false;
  bool canClose = true;
  bool unnamed = false;
  // The answer of New and Open: another document replaced the open one.
  bool replaced = true;
  std::vector<std::string> requests;
  fs::path cwdAtRequest;
  TypeDialog dialog;
};

struct Box {
  std::string text;
  std::string caption;
};
// The message-box stub is a lambda without captures, so it writes here. SetUp clears the vector
// before each test.
std::vector<Box> boxes;

class AppCommandsTest : public ::testing::Test {
protected:
  // Installs the stubs and keeps the previous ones, so TearDown can restore them for other tests.
  void SetUp() override {
    boxes.clear();
    oldBox_ = SetMessageBoxFunction([](wxWindow*, const wxString& text, const wxString& caption, BoxButtons) {
      boxes.push_back({text.ToStdString(), caption.ToStdString()});
      return BoxAnswer::Ok;
    });
    // Each call records the dialog kind and moves the current directory to elsewhere. It returns
    // chosen; nullopt stands for Cancel.
    oldChooser_ = SetFileChooser([this](wxWindow*, FileDialogKind kind) -> std::optional<std::string> {
      kinds.push_back(kind);
      // A dialog may leave another directory current.
      fs::current_path(elsewhere.path());
      return chosen;
    });
  }
  void TearDown() override {
    SetFileChooser(oldChooser_);
    SetMessageBoxFunction(oldBox_);
  }

  // start is the directory most tests begin in; elsewhere is where dialogs and scene files lead.
  TempDir start;
  TempDir elsewhere;
  RecordingHost host;
  // Declared after host, so host is constructed before commands binds to it.
  AppCommands commands{host};
  std::optional<std::string> chosen;
  std::vector<FileDialogKind> kinds;

private:
  MessageBoxFunction oldBox_ = nullptr;
  FileChooser oldChooser_;
};

// The extension is cut only when the name ends with it in any letter case and something comes
// before it. In "pts.raw.qz", ".raw" is not at the end, so the name stays whole.
TEST(CutExtensionTest, CutsOnlyTheExpectedExtensionInAnyCase) {
  struct Case {
    const char* name;
    const char* extension;
    const char* result;
  };
  for (const Case& c : std::vector<Case>{
           {"/s/ROOM.QZ", ".qz", "/s/ROOM"},
           {"room.qz", ".qz", "room"},
           {"Room.Qz", ".qz", "Room"},
           {"room", ".qz", "room"},       // typed without the extension: whole
           {"x.txt", ".qz", "x.txt"},     // another extension: whole
           {"qz", ".qz", "qz"},           // shorter than the extension
           {".qz", ".qz", ".qz"},         // nothing before it
           {"", ".qz", ""},
           {"/o/M.DXF", ".dxf", "/o/M"},
           {"pts.raw", ".raw", "pts"},
           {"pts.raw.qz", ".raw", "pts.raw.qz"},
       }) {
    EXPECT_EQ(CutExtension(c.name, c.extension), c.result) << c.name << " " << c.extension;
  }
}

// Only a single argument names a scene; none or two give nullopt.
TEST(CommandLineSceneTest, ExactlyOneArgumentIsAScene) {
  EXPECT_EQ(CommandLineScene({"/s/a.qz"}), std::optional<std::string>("/s/a.qz"));
  EXPECT_EQ(CommandLineScene({}), std::nullopt);
  EXPECT_EQ(CommandLineScene({"/s/a.qz", "/s/b.qz"}), std::nullopt);
}

// The filter text stays as written. The wildcard lists each pattern in lower and upper case
// ("*.QZ" becomes "*.qz;*.QZ"), turns "*.*" into "*", and drops the trailing bar. Open-type
// dialogs need an existing file; only the scene save dialog is a save.
TEST(FileDialogTest, FiltersAsWrittenAndWildcardsForEitherCase) {
  struct Case {
    FileDialogKind kind;
    const char* filter;
    bool mustExist;
    bool save;
    const char* wildcard;
  };
  for (const Case& c : std::vector<Case>{
           {FileDialogKind::SceneOpen, "All Files (*.QZ)|*.QZ|All Files (*.*)|*.*|", true, false,
            "All Files (*.QZ)|*.qz;*.QZ|All Files (*.*)|*"},
           {FileDialogKind::SceneSave, "All Files (*.QZ)|*.QZ|All Files (*.*)|*.*|", false, true,
            "All Files (*.QZ)|*.qz;*.QZ|All Files (*.*)|*"},
           {FileDialogKind::Dxf, "All Files (*.DXF)|*.DXF|All Files (*.*)|*.*|", true, false,
            "All Files (*.DXF)|*.dxf;*.DXF|All Files (*.*)|*"},
           {FileDialogKind::Raw, "All Files (*.RAW)|*.RAW|All Files (*.*)|*.*|", true, false,
            "All Files (*.RAW)|*.raw;*.RAW|All Files (*.*)|*"},
       }) {
    const FileDialogSpec& spec = DialogSpec(c.kind);
    EXPECT_STREQ(spec.filter, c.filter);
    EXPECT_EQ(spec.mustExist, c.mustExist);
    EXPECT_EQ(spec.save, c.save);
    EXPECT_EQ(DialogWildcard(c.kind), c.wildcard);
  }
}

TEST_F(AppCommandsTest, FileCommandsSendTheirRequests) {
  struct Case {
    const char* what;
    int id;
    std::optional<std::string> chosen;  // the file dialog's answer
    std::string type;                   // "Choose a type" answer, empty: Cancel
    bool canClose;
    std::vector<std::string> requests;
    std::vector<FileDialogKind> dialogs;
  };
  // A path under elsewhere, so the test checks that the import request keeps the directory.
  const std::string other = (elsewhere.path() / "sub").string();
  // Open asks the close query first; a refusal shows no dialog, and a cancel sends nothing. Open
  // and save as cut a matching extension but keep "x.txt" whole. Insert scene (69) sends the name
  // uncut. Raw sends 71, 72 or 73 for the chosen type, and nothing if either dialog is cancelled.
  const std::vector<Case> cases{
      {"new", 24331, {}, "", true, {"65", "forget image"}, {}},
      {"close", 24339, {}, "", true, {"65", "forget image"}, {}},
      {"save", 24333, {}, "", true, {"67"}, {}},
      {"open", 24332, "/s/ROOM.QZ", "", true, {"close query", "66 /s/ROOM =1", "forget image"},
       {FileDialogKind::SceneOpen}},
      {"open refused", 24332, "/s/ROOM.QZ", "", false, {"close query"}, {}},
      {"open cancelled", 24332, std::nullopt, "", true, {"close query"}, {FileDialogKind::SceneOpen}},
      {"open x.txt", 24332, "/s/x.txt", "", true, {"close query", "66 /s/x.txt =1", "forget image"},
       {FileDialogKind::SceneOpen}},
      {"save as", 24334, "A.QZ", "", true, {"68 A"}, {FileDialogKind::SceneSave}},
      {"save as typed bare", 24334, "/s/room", "", true, {"68 /s/room"}, {FileDialogKind::SceneSave}},
      {"save as cancelled", 24334, std::nullopt, "", true, {}, {FileDialogKind::SceneSave}},
      {"insert scene", 102, "/s/part.qz", "", true, {"69 /s/part.qz"}, {FileDialogKind::SceneOpen}},
      {"insert dxf", 143, other + "/M.DXF", "", true, {"70 " + other + "/M"}, {FileDialogKind::Dxf}},
      {"insert dxf cancelled", 143, std::nullopt, "", true, {}, {FileDialogKind::Dxf}},
      {"raw trimesh", 144, "PTS.RAW", "trimesh", true, {"71 PTS"}, {FileDialogKind::Raw}},
      {"raw polyline", 144, "PTS.RAW", "polyline", true, {"72 PTS"}, {FileDialogKind::Raw}},
      {"raw polyline2d", 144, "PTS.RAW", "polyline2d", true, {"73 PTS"}, {FileDialogKind::Raw}},
      {"raw type cancelled", 144, "PTS.RAW", "", true, {}, {FileDialogKind::Raw}},
      {"raw cancelled", 144, std::nullopt, "trimesh", true, {}, {FileDialogKind::Raw}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts in start, and the guard restores the directory afterwards.
    ScopedCwd cwd(start.path());
    host.requests.clear();
    host.canClose = c.canClose;
    host.dialog.answer = c.type;
    host.cwdAtRequest.clear();
    kinds.clear();
    chosen = c.chosen;
    commands.Run(c.id);
    EXPECT_EQ(host.requests, c.requests);
    EXPECT_EQ(kinds, c.dialogs);
    // The chooser moved to elsewhere, yet the insert commands end in start. Imports from 143 and
    // 144 are also sent from start; 102 is left out of that check.
    if (c.id == 102 || c.id == 143 || c.id == 144) {
      // The insert commands leave the directory they started in, and the
      // imports are sent from it.
      EXPECT_EQ(fs::current_path(), start.path());
      if (c.id != 102 && !host.cwdAtRequest.empty()) {
        EXPECT_EQ(host.cwdAtRequest, start.path());
      }
    }
  }
}

TEST_F(AppCommandsTest, ChooseATypeOffersTheThreeTypesWithTrimeshFirstChosen) {
  chosen = "PTS.RAW";
  host.dialog.answer = "trimesh";
  commands.Run(144);
  EXPECT_EQ(host.dialog.shown, std::vector<std::string>{"Choose a type"});
  // Entries are listed in this order, and trimesh is preselected.
  EXPECT_EQ(host.dialog.entries, (std::vector<std::string>{"polyline", "polyline2d", "trimesh"}));
  EXPECT_EQ(host.dialog.initial, "trimesh");
}

// Every id is served, yet while busy no command, help request or drop sends a request, opens a
// dialog or shows a box.
TEST_F(AppCommandsTest, WhileBusyEveryFileAndHelpCommandIsIgnored) {
  host.busy = true;
  chosen = "/s/a.qz";
  host.dialog.answer = "trimesh";
  for (int id : {24331, 24332, 24339, 24333, 24334, 102, 143, 144, 2001, 2002}) {
    EXPECT_TRUE(AppCommands::Serves(id)) << id;
    commands.Run(id);
  }
  commands.ShowHelp(kHelpIndexTopic);
  commands.OpenDroppedFiles({"/s/a.qz"});
  EXPECT_TRUE(host.requests.empty());
  EXPECT_TRUE(kinds.empty());
  EXPECT_TRUE(boxes.empty());
}

// Each dropped file gets its own close query, open, image reset and render, and the last file's
// folder stays current.
TEST_F(AppCommandsTest, DroppedFilesOpenInTheirDirectoryAndRenderEach) {
  ScopedCwd cwd(start.path());
  fs::create_directories(elsewhere / "a");
  fs::create_directories(elsewhere / "b");
  const std::string a = (elsewhere / "a" / "ONE.QZ").string();
  const std::string b = (elsewhere / "b" / "two.qz").string();
  commands.OpenDroppedFiles({a, b});
  EXPECT_EQ(host.requests,
            (std::vector<std::string>{"close query", "66 " + (elsewhere / "a" / "ONE").string() + " =1", "forget image",
                                      "render", "close query", "66 " + (elsewhere / "b" / "two").string() + " =1",
                                      "forget image", "render"}));
  EXPECT_EQ(fs::current_path(), elsewhere / "b");
  // A changed scene the user keeps: nothing opens, nothing renders.
  host.requests.clear();
  host.canClose = false;
  commands.OpenDroppedFiles({a, b});
  // One refusal ends the whole drop, so the second file is never asked about.
  EXPECT_EQ(host.requests, std::vector<std::string>{"close query"});
  EXPECT_EQ(fs::current_path(), elsewhere / "b");
}

// Save of a scene without a name asks for one and saves under it.
TEST_F(AppCommandsTest, SaveOfAnUnnamedSceneRunsSaveAs) {
  // The dialog leaves another directory current: the test's own comes back.
  ScopedCwd cwd(start.path());
  // Only when the 67 answer reports an unnamed scene does save go on to the save dialog and send
  // 68 with the cut name.
  for (bool unnamed : {false, true}) {
    SCOPED_TRACE(unnamed);
    host.requests.clear();
    kinds.clear();
    host.unnamed = unnamed;
    chosen = "/s/NEW.QZ";
    commands.Run(24333);
    if (unnamed) {
      EXPECT_EQ(host.requests, (std::vector<std::string>{"67", "68 /s/NEW"}));
      EXPECT_EQ(kinds, std::vector<FileDialogKind>{FileDialogKind::SceneSave});
    } else {
      EXPECT_EQ(host.requests, std::vector<std::string>{"67"});
      EXPECT_TRUE(kinds.empty());
    }
  }
}

TEST_F(AppCommandsTest, ACommandLineSceneNamedRelativelyStillOpens) {
  ScopedCwd cwd(elsewhere.path());
  fs::create_directories(elsewhere / "scenes");
  // A relative name resolves against the current directory: the open request gets the absolute
  // path, and scenes becomes current.
  commands.OpenSceneInItsDirectory("scenes/room.qz");
  EXPECT_EQ(host.requests,
            (std::vector<std::string>{"close query", "66 " + (elsewhere / "scenes" / "room").string() + " =1",
                                      "forget image"}));
  EXPECT_EQ(fs::current_path(), elsewhere / "scenes");
}

// Open, a dropped file and the command line look for the scene's own files
// beside it: the scene's folder is the current one while it opens, and stays
// so once it opened. A scene that does not open leaves the folder, the image
// and the open scene as they were, and a dropped one renders nothing.
TEST_F(AppCommandsTest, AScenesFolderIsCurrentWhileItOpensAndStaysOnlyWhenItOpened) {
  fs::create_directories(elsewhere / "models");
  const std::string scene = (elsewhere / "models" / "blob.qz").string();
  for (bool opens : {true, false}) {
    SCOPED_TRACE(opens ? "opens" : "fails");
    const std::string cutName = "66 " + (elsewhere / "models" / "blob").string() + " =1";
    // replaced false stands for an open that fails.
    host.replaced = opens;
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"open", [&] {
           chosen = scene;
           commands.Run(24332);
         }},
        {"drop", [&] { commands.OpenDroppedFiles({scene}); }},
        {"command line", [&] { commands.OpenSceneInItsDirectory(scene); }},
    };
    // Each way starts in start, so the final directory shows whether the scene's folder stayed.
    for (const auto& [what, run] : ways) {
      SCOPED_TRACE(what);
      ScopedCwd cwd(start.path());
      host.requests.clear();
      host.cwdAtRequest.clear();
      run();
      // The open request was sent while the scene's folder was current.
      EXPECT_EQ(host.cwdAtRequest, elsewhere / "models");
      EXPECT_EQ(fs::current_path(), opens ? elsewhere / "models" : start.path());
      std::vector<std::string> sent = {"close query", cutName};
      if (opens) sent.push_back("forget image");
      if (opens && std::string(what) == "drop") sent.push_back("render");
      EXPECT_EQ(host.requests, sent);
    }
  }
}

// 2001 points to the manual; 2002, the index and a numbered topic each report that the help file
// is missing and name the topic. Every box is captioned Help, and help is never marked opened.
TEST_F(AppCommandsTest, HelpShowsTheTopicItCannotOpen) {
  commands.Run(2001);
  commands.Run(2002);
  commands.ShowHelp(kHelpIndexTopic);
  commands.ShowHelp("113");
  ASSERT_EQ(boxes.size(), 4u);
  const std::string missing = "The help file zavo.hlp is not available on this system.\nTopic: ";
  EXPECT_EQ(boxes[0].text, "Read file manual.wri");
  EXPECT_EQ(boxes[1].text, missing + "Using help");
  EXPECT_EQ(boxes[2].text, missing + "index");
  EXPECT_EQ(boxes[3].text, missing + "113");
  for (const Box& b : boxes) EXPECT_EQ(b.caption, "Help");
  EXPECT_FALSE(commands.HelpOpened());
}

}  // namespace
}  // namespace zavo::test
