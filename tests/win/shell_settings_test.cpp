/*
 * Exercises the shell's settings code: reading the settings file that win.ini names, the first run
 * that writes default settings when no readable file exists, writing settings back, applying them,
 * and the Interface options dialog. The fixture points XDG_CONFIG_HOME at a temporary folder, so
 * win.ini and the config copy land under config/zavo there. It also swaps the message box function
 * for RecordBox, which stores every box in the global boxes. A CommandRecordingEditor collects the
 * request codes the code sends, and ScriptedDialog plays the user in the dialog tests.
 */
#include "win/shell_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "common/temp_dir.h"
#include "editor/document/back_to_editor.h"
#include "win/command_recording_editor.h"
#include "editor/document/dialog_controls.h"
#include "win/message_box.h"
#include "win/profile_file.h"
#include "win/win_ini.h"
#include "win/win_qz_interface.h"

namespace {

namespace fs = std::filesystem;
using zavo::ShellSettings;
using zavo::test::ReadFile;
using zavo::test::TempDir;
using zavo::test::WriteFile;

// Records the requests; runs a hook on each (to look at the files then).
using RecordingEditor = zavo::test::CommandRecordingEditor;

// Held in a global because RecordBox is handed over as a plain function pointer and cannot carry
// state.
struct Box {
  std::string text, caption;
};
std::vector<Box> boxes;

// Answers every box with Ok, so no test waits for a user.
zavo::BoxAnswer RecordBox(wxWindow*, const wxString& text, const wxString& caption, zavo::BoxButtons) {
  boxes.push_back({text.utf8_str().data(), caption.utf8_str().data()});
  return zavo::BoxAnswer::Ok;
}

// A configuration directory and a program directory of the test's own; the
// message boxes are recorded.
class ShellSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // An old value that was set but empty is restored as unset in TearDown.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldXdg_ = old;
    SetConfig(dir_.path() / "config");
    fs::create_directories(programDir_);
    boxes.clear();
    // SetMessageBoxFunction returns the function it replaces, which TearDown puts back.
    oldBox_ = zavo::SetMessageBoxFunction(RecordBox);
  }
  void TearDown() override {
    zavo::SetMessageBoxFunction(oldBox_);
    if (oldXdg_.empty()) {
      ::unsetenv("XDG_CONFIG_HOME");
    } else {
      ::setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
    }
  }
  static void SetConfig(const fs::path& p) { ::setenv("XDG_CONFIG_HOME", p.c_str(), 1); }
  // Ends in a slash because folder names are appended straight to it: ".../app 1.5/bin/" +
  // "model".
  std::string Program() const { return programDir_.string() + "/"; }
  // The config location, $XDG_CONFIG_HOME/zavo, which holds win.ini, the config vnz.ini and the
  // library copy.
  fs::path Config() const { return dir_.path() / "config" / "zavo"; }

  TempDir dir_;
  // Built from dir_, which is declared earlier and so constructed first; the folder name contains
  // a space and a dot.
  fs::path programDir_ = dir_.path() / "app 1.5" / "bin";
  std::string oldXdg_;
  zavo::MessageBoxFunction oldBox_ = nullptr;
};

// The nine lines a first run writes; libraryParent is the program directory, or the config folder
// when the library was copied there.
std::string FirstRunText(const std::string& program, const std::string& libraryParent) {
  return "[View]\nDimPixel=1\nCBitmap=1\nLowMem=1\n\n[Dir]\nTextureDir=" + program + "texture\nModelDir=" +
         program + "model\nLibraryDir=" + libraryParent + "library\n";
}

const char* const kWritten = "'VNZ.INI' file written.\nNow you must restart the program.";

TEST_F(ShellSettingsTest, SettingsFiles) {
  // The brace lists fill ShellSettings as dimPixel, cBitmap, multiTask31, convertText,
  // textQuality, so {1, 1, 0, 1, 4} are the defaults. The third case shows that section and key
  // names ignore case, "2px" reads as 2, "abc" as 0, and -2 stays negative.
  const struct {
    const char* name;
    const char* file;  // null: no file at the named path
    bool entry;        // win.ini names the file
    ShellSettings expected;
    // True when a readable file is read and the editor gets 45 alone; false when a first run
    // writes vnz.ini, shows one box and sends 1, 2, 81.
    bool request45;
  } cases[] = {
      {"only [Dir]", "[Dir]\nModelDir=/m\n", true, {1, 1, 0, 1, 4}, true},
      {"every key", "[View]\nDimPixel=  3\nCBitmap=0\nMultiTask31=1\n[Editor]\nConvertText=0\nTextQuality=+12\n",
       true, {3, 0, 1, 0, 12}, true},
      {"numbers as prefixes", "[view]\ndimpixel=2px\nCBitmap=abc\n[EDITOR]\nTextQuality=-2\n", true,
       {2, 0, 0, 1, -2}, true},
      {"no win.ini entry", nullptr, false, {1, 1, 0, 1, 4}, false},
      {"entry naming a missing file", nullptr, true, {1, 1, 0, 1, 4}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without the files a previous case's first run may have written.
    fs::remove_all(Config());
    fs::remove(programDir_ / "vnz.ini");
    boxes.clear();
    const fs::path file = dir_ / "settings.ini";
    fs::remove(file);
    if (c.file != nullptr) WriteFile(file, c.file);
    if (c.entry) {
      // Records the file's path under Vnz / Ini in win.ini, which is where the settings file is
      // looked up.
      ASSERT_TRUE(zavo::WriteWinIni("Vnz", "Ini", file.c_str()));
    }

    RecordingEditor editor;
    const ShellSettings s = zavo::ReadShellSettings(editor, Program(), nullptr);
    EXPECT_EQ(s.dimPixel, c.expected.dimPixel);
    EXPECT_EQ(s.cBitmap, c.expected.cBitmap);
    EXPECT_EQ(s.multiTask31, c.expected.multiTask31);
    EXPECT_EQ(s.convertText, c.expected.convertText);
    EXPECT_EQ(s.textQuality, c.expected.textQuality);
    // A first run hands the directories it wrote to the editor at once.
    EXPECT_EQ(editor.codes, c.request45 ? std::vector<int>{45} : (std::vector<int>{1, 2, 81}));
    // Without a readable file the first run has written one.
    EXPECT_EQ(fs::exists(programDir_ / "vnz.ini"), !c.request45);
    EXPECT_EQ(boxes.size(), c.request45 ? 0u : 1u);
  }
}

TEST_F(ShellSettingsTest, DirectoriesAndTestSwitchComeFromTheNamedFile) {
  // With no win.ini entry, the file name is empty, every directory is "." and TestDB is 0.
  zavo::ShellDirectories none = zavo::ReadShellDirectories();
  EXPECT_EQ(none.settingsFile, "");
  EXPECT_EQ(none.modelDir, ".");
  EXPECT_EQ(none.libraryDir, ".");
  EXPECT_EQ(none.testDB, 0);

  const fs::path file = dir_ / "settings.ini";
  WriteFile(file, "[Dir]\nModelDir=/data/models\nLibraryDir=/data/lib\n[Edit]\nTestDB= 2\n");
  ASSERT_TRUE(zavo::WriteWinIni("Vnz", "Ini", file.c_str()));
  const zavo::ShellDirectories d = zavo::ReadShellDirectories();
  EXPECT_EQ(d.settingsFile, file.string());
  EXPECT_EQ(d.modelDir, "/data/models");
  // TextureDir is absent from the file, so it keeps ".", while TestDB is read from [Edit] despite
  // the leading space.
  EXPECT_EQ(d.textureDir, ".");
  EXPECT_EQ(d.libraryDir, "/data/lib");
  EXPECT_EQ(d.testDB, 2);
}

TEST_F(ShellSettingsTest, WritingSendsRequest46FirstThenTheFiveKeysInOrder) {
  const fs::path file = dir_ / "settings.ini";
  const std::string before = "[Dir]\nModelDir=/m\nCBitmap=7\n";
  WriteFile(file, before);
  ASSERT_TRUE(zavo::WriteWinIni("Vnz", "Ini", file.c_str()));
  RecordingEditor editor;
  std::string atRequest;
  // onCommand runs when the request arrives, so atRequest captures the file as it stood at that
  // moment.
  editor.onCommand = [&](int) { atRequest = ReadFile(file); };
  ShellSettings s;
  s.dimPixel = 0;
  s.cBitmap = 0;
  s.multiTask31 = 1;
  s.convertText = 0;
  s.textQuality = 12;
  EXPECT_TRUE(zavo::WriteShellSettings(editor, s));
  EXPECT_EQ(editor.codes, std::vector<int>{46});
  // The file is still unchanged at request 46, so the request goes out before anything is written.
  EXPECT_EQ(atRequest, before);
  // Existing sections and keys stay, including CBitmap under [Dir]; [Editor] and [View] are
  // appended in that order.
  EXPECT_EQ(ReadFile(file),
            "[Dir]\nModelDir=/m\nCBitmap=7\n[Editor]\nConvertText=0\nTextQuality=12\n"
            "[View]\nDimPixel=0\nCBitmap=0\nMultiTask31=1\n");

  // No settings file named: the editor is still asked, nothing is written.
  ASSERT_TRUE(zavo::WriteWinIni("Vnz", "Ini", ""));
  RecordingEditor second;
  // An empty win.ini entry means no settings file: the write returns false after still sending 46.
  EXPECT_FALSE(zavo::WriteShellSettings(second, s));
  EXPECT_EQ(second.codes, std::vector<int>{46});
}

TEST_F(ShellSettingsTest, ValuesBelowOneAreKeptButUsedAsOne) {
  // holder and sink are reused, so each ApplyShellSettings overwrites what the previous case left.
  WinQZInterface sink(nullptr, nullptr);
  VirtualEditor holder(std::make_unique<RecordingEditor>());
  const struct {
    ShellSettings s;
    int usedDim, usedQuality;
  } cases[] = {
      {{1, 1, 0, 1, 4}, 1, 4},
      {{0, 1, 1, 0, 0}, 1, 1},
      {{-3, 0, 0, 1, -7}, 1, 1},
      {{2, 1, 1, 0, 9}, 2, 9},
  };
  for (const auto& c : cases) {
    // Values below 1 are used as 1: -3 and 0 both give 1, while 2 stays 2; the settings themselves
    // keep the stored values.
    EXPECT_EQ(zavo::UsedDimPixel(c.s), c.usedDim);
    EXPECT_EQ(zavo::UsedTextQuality(c.s), c.usedQuality);
    zavo::ApplyShellSettings(c.s, holder, sink);
    EXPECT_EQ(holder.ConvertText, c.s.convertText);
    EXPECT_EQ(holder.TextQuality, c.usedQuality);
    EXPECT_EQ(sink.peek, c.s.multiTask31);
  }
}

TEST_F(ShellSettingsTest, FirstRunWritesTheNineLinesAndNamesTheFile) {
  // The program directory is writable here, so vnz.ini and the library both name it.
  const zavo::FirstRunResult r = zavo::WriteDefaultSettings(Program(), nullptr);
  EXPECT_TRUE(r.written);
  EXPECT_EQ(r.settingsFile, programDir_ / "vnz.ini");
  EXPECT_EQ(ReadFile(programDir_ / "vnz.ini"), FirstRunText(Program(), Program()));
  // Nothing else is left in the program directory (the writability probe included).
  EXPECT_EQ(std::distance(fs::directory_iterator(programDir_), fs::directory_iterator()), 1);
  EXPECT_EQ(zavo::SettingsFilePath(), programDir_ / "vnz.ini");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kWritten);
  EXPECT_EQ(boxes[0].caption, "Installation");

  // The next start reads the file.
  RecordingEditor editor;
  const ShellSettings s = zavo::ReadShellSettings(editor, Program(), nullptr);
  EXPECT_EQ(editor.codes, std::vector<int>{45});
  EXPECT_EQ(s.dimPixel, 1);
  // No second box appears, because the written file is read rather than replaced.
  EXPECT_EQ(boxes.size(), 1u);
}

// A program directory that cannot be written (here: its parent is a regular
// file): the settings go beside win.ini, the directories still name the
// program's folders except the library, which names the copy.
TEST_F(ShellSettingsTest, FirstRunOfAnInstalledProgramWritesBesideWinIni) {
  // A regular file as parent makes the program directory impossible to create, so
  // DirectoryWritable is false for it.
  WriteFile(dir_ / "installed", "not a directory");
  const std::string program = (dir_.path() / "installed" / "bin").string() + "/";
  ASSERT_FALSE(zavo::DirectoryWritable(program));
  ASSERT_TRUE(zavo::DirectoryWritable(programDir_));

  const zavo::FirstRunResult r = zavo::WriteDefaultSettings(program, nullptr);
  EXPECT_TRUE(r.written);
  EXPECT_EQ(r.settingsFile, Config() / "vnz.ini");
  // The texture and model folders still name the program directory; only the library points at the
  // config folder.
  EXPECT_EQ(ReadFile(Config() / "vnz.ini"), FirstRunText(program, Config().string() + "/"));
  EXPECT_EQ(zavo::SettingsFilePath(), Config() / "vnz.ini");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kWritten);
}

TEST_F(ShellSettingsTest, FirstRunCopiesTheShippedLibraryKeepingAnEarlierCopy) {
  fs::create_directories(programDir_ / "library" / "materials");
  fs::create_directories(Config() / "library");
  WriteFile(programDir_ / "library" / "materials" / "wood.mat", "wood 0.6");
  WriteFile(programDir_ / "library" / "start.pl", "shipped");
  WriteFile(Config() / "library" / "start.pl", "changed by the user");
  // Passed as the third argument, this probe reports every directory as not writable, forcing the
  // config location even though programDir_ is writable.
  const auto notWritable = [](const fs::path&) { return false; };

  const zavo::FirstRunResult r = zavo::WriteDefaultSettings(Program(), nullptr, notWritable);
  EXPECT_TRUE(r.written);
  EXPECT_EQ(ReadFile(Config() / "library" / "materials" / "wood.mat"), "wood 0.6");
  // The copy adds missing files, including subfolders, but does not overwrite a file from an
  // earlier copy.
  EXPECT_EQ(ReadFile(Config() / "library" / "start.pl"), "changed by the user");
  EXPECT_EQ(zavo::ReadProfileString(r.settingsFile, "Dir", "LibraryDir", ""),
            (Config() / "library").string());
  EXPECT_EQ(zavo::ReadProfileString(r.settingsFile, "Dir", "ModelDir", ""), Program() + "model");
  EXPECT_FALSE(fs::exists(programDir_ / "vnz.ini"));
}

TEST_F(ShellSettingsTest, AFileThatCannotBeWrittenIsReportedAndLeavesNoEntry) {
  // win.ini names a file that has gone; the program directory is writable
  // but "vnz.ini" there is a directory.
  ASSERT_TRUE(zavo::WriteWinIni("Vnz", "Ini", (dir_ / "gone.ini").c_str()));
  // A directory at that path makes vnz.ini unwritable in the program directory.
  fs::create_directories(programDir_ / "vnz.ini");
  RecordingEditor editor;
  const ShellSettings s = zavo::ReadShellSettings(editor, Program(), nullptr);
  EXPECT_EQ(s.dimPixel, 1);
  // The failed first run returns defaults, sends no request and names no settings file.
  EXPECT_TRUE(editor.codes.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Cannot write " + (programDir_ / "vnz.ini").string());
  EXPECT_EQ(boxes[0].caption, "Installation");
  EXPECT_EQ(zavo::SettingsFilePath(), fs::path());

  // win.ini itself cannot be written: reported, no settings file made.
  boxes.clear();
  fs::remove_all(programDir_ / "vnz.ini");
  WriteFile(dir_ / "plain", "x");
  // A regular file as the parent of XDG_CONFIG_HOME makes config/zavo/win.ini unwritable.
  SetConfig(dir_.path() / "plain" / "config");
  const zavo::FirstRunResult r = zavo::WriteDefaultSettings(Program(), nullptr);
  EXPECT_FALSE(r.written);
  // With win.ini unwritable, no vnz.ini is made either.
  EXPECT_FALSE(fs::exists(programDir_ / "vnz.ini"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Cannot write " + (dir_.path() / "plain" / "config" / "zavo" / "win.ini").string());
}

// A settings file the user keeps beside the program (or beside win.ini)
// though win.ini does not name it: it is named, read and never replaced.
TEST_F(ShellSettingsTest, ASettingsFileTheUserHasIsReadAndKept) {
  const std::string mine = "[Editor]\nTest=1\n[Dir]\nModelDir=/home/ann/models\n[View]\nDimPixel=2\n";
  // Runs once with the file in the program directory and once in the config folder; each pass
  // starts with neither file present.
  for (const fs::path& place : {programDir_ / "vnz.ini", Config() / "vnz.ini"}) {
    SCOPED_TRACE(place.string());
    fs::remove_all(Config());
    fs::remove(programDir_ / "vnz.ini");
    boxes.clear();
    fs::create_directories(place.parent_path());
    WriteFile(place, mine);
    RecordingEditor editor;
    const ShellSettings s = zavo::ReadShellSettings(editor, Program(), nullptr);
    EXPECT_EQ(s.dimPixel, 2);
    EXPECT_EQ(editor.codes, std::vector<int>{45});
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ReadFile(place), mine);
    // Although win.ini did not name it, the file becomes the named settings file, so
    // ReadShellDirectories reads it too.
    EXPECT_EQ(zavo::SettingsFilePath(), place);
    EXPECT_EQ(zavo::ReadShellDirectories().modelDir, "/home/ann/models");
  }
  // A file of that name the first run cannot read is not replaced either.
  fs::remove_all(Config());
  WriteFile(programDir_ / "vnz.ini", mine);
  // perms::none leaves the file unreadable except to root, hence the ReadableFile check.
  fs::permissions(programDir_ / "vnz.ini", fs::perms::none);
  if (!zavo::ReadableFile(programDir_ / "vnz.ini")) {  // (root reads everything)
    boxes.clear();
    const zavo::FirstRunResult r = zavo::WriteDefaultSettings(Program(), nullptr);
    EXPECT_FALSE(r.written);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot write " + (programDir_ / "vnz.ini").string());
  }
  // Restores access so the content can be compared and TempDir can remove the file.
  fs::permissions(programDir_ / "vnz.ini", fs::perms::owner_all);
  EXPECT_EQ(ReadFile(programDir_ / "vnz.ini"), mine);
}

// A settings write that fails says so, with the path.
TEST_F(ShellSettingsTest, AFailedWriteIsReportedWithThePath) {
  const fs::path file = dir_ / "settings";
  // A directory at the path makes the settings write fail.
  fs::create_directories(file);  // a folder where the file should be
  ASSERT_TRUE(zavo::WriteWinIni("Vnz", "Ini", file.c_str()));
  RecordingEditor editor;
  EXPECT_FALSE(zavo::WriteShellSettings(editor, ShellSettings{}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Cannot write " + file.string());
}

// Answers the dialog as a user would: checks what it shows, then types.
class ScriptedDialog : public Dialog_obj {
public:
  // Must be set before Show; its result is Show's result, with 1 accepting and 0 cancelling as the
  // tests below use it.
  std::function<int(const char* title, gcg_list& controls)> answer;
  int Show(const char* title, gcg_list& controls) override { return answer(title, controls); }
};

// A null charString becomes an empty string.
std::string Text(const charString& s) {
  const char* p = s;
  return p != nullptr ? p : "";
}

TEST_F(ShellSettingsTest, InterfaceOptionsShowTheFiveControlsAndTakeTheirValues) {
  const fs::path file = dir_ / "settings.ini";
  WriteFile(file, "[Dir]\n");
  ASSERT_TRUE(zavo::WriteWinIni("Vnz", "Ini", file.c_str()));
  // Edit texts are read as number prefixes: "  3" gives 3, "abc" 0, "12x" 12 and " +5" 5. An empty
  // text leaves the value as it was, so "" keeps dimPixel 2 and TextQuality 4.
  const struct {
    const char* dimPix;
    const char* quality;
    int expectedDim, expectedQuality;
  } cases[] = {
      {"  3", "6", 3, 6},
      {"abc", "", 0, 4},
      {"", "-2", 2, -2},
      {"12x", " +5", 12, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dimPix);
    ShellSettings s;
    s.dimPixel = 2;
    s.multiTask31 = 1;
    ScriptedDialog dialog;
    dialog.answer = [&](const char* title, gcg_list& controls) {
      EXPECT_STREQ(title, "Interface options");
      std::vector<std::string> shown;
      // typeid of a polymorphic reference gives the dynamic type, and only exact Edit_obj or
      // Check_obj match; anything else shows as other.
      for (gcg_obj& item : controls) {
        const char* kind = typeid(item) == typeid(Edit_obj)    ? "edit:"
                           : typeid(item) == typeid(Check_obj) ? "check:"
                                                               : "other:";
        shown.push_back(kind + Text(item.label) + "=" +
                        (typeid(item) == typeid(Edit_obj) ? Text(static_cast<Edit_obj&>(item).text)
                         : typeid(item) == typeid(Check_obj)
                             ? std::to_string(static_cast<Check_obj&>(item).state)
                             : std::string()));
      }
      // The five controls appear in this order, filled from s: DimPix 2 and MultiTask31 1 as set
      // above, the rest at their defaults.
      EXPECT_EQ(shown, (std::vector<std::string>{"edit:DimPix=2", "check:CBitmap=1", "check:MultiTask31=1",
                                                 "check:ConvertText=1", "edit:TextQuality=4"}));
      static_cast<Edit_obj*>(FindControl(controls, "DimPix"))->text = c.dimPix;
      static_cast<Edit_obj*>(FindControl(controls, "TextQuality"))->text = c.quality;
      // Clearing all three checks shows that every check box is taken back into s.
      static_cast<Check_obj*>(FindControl(controls, "CBitmap"))->state = 0;
      static_cast<Check_obj*>(FindControl(controls, "MultiTask31"))->state = 0;
      static_cast<Check_obj*>(FindControl(controls, "ConvertText"))->state = 0;
      return 1;
    };
    RecordingEditor editor;
    EXPECT_EQ(zavo::RunInterfaceOptions(dialog, editor, s), 1);
    EXPECT_EQ(s.dimPixel, c.expectedDim);
    EXPECT_EQ(s.textQuality, c.expectedQuality);
    EXPECT_EQ(s.cBitmap, 0);
    EXPECT_EQ(s.multiTask31, 0);
    EXPECT_EQ(s.convertText, 0);
    EXPECT_EQ(editor.codes, std::vector<int>{46});
    // The file gets the values as entered, including 0, not the values used in their place.
    EXPECT_EQ(zavo::ReadProfileString(file, "View", "DimPixel", "?"), std::to_string(c.expectedDim));
    EXPECT_EQ(zavo::ReadProfileString(file, "Editor", "TextQuality", "?"), std::to_string(c.expectedQuality));
  }
}

TEST_F(ShellSettingsTest, CancellingInterfaceOptionsChangesAndWritesNothing) {
  const fs::path file = dir_ / "settings.ini";
  WriteFile(file, "[Dir]\n");
  ASSERT_TRUE(zavo::WriteWinIni("Vnz", "Ini", file.c_str()));
  ShellSettings s;
  s.dimPixel = 2;
  ScriptedDialog dialog;
  dialog.answer = [](const char*, gcg_list& controls) {
    // Edits made before cancelling must reach neither s nor the file.
    static_cast<Edit_obj*>(FindControl(controls, "DimPix"))->text = "5";
    static_cast<Check_obj*>(FindControl(controls, "CBitmap"))->state = 0;
    return 0;
  };
  RecordingEditor editor;
  EXPECT_EQ(zavo::RunInterfaceOptions(dialog, editor, s), 0);
  EXPECT_EQ(s.dimPixel, 2);
  EXPECT_EQ(s.cBitmap, 1);
  EXPECT_TRUE(editor.codes.empty());
  EXPECT_EQ(ReadFile(file), "[Dir]\n");
}

}  // namespace
