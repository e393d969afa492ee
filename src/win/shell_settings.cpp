/*
 * Reads, writes and first creates the shell's settings file, and hands the editor the requests
 * that go with each step. ReadShellSettings finds the file through AdoptSettingsFile; without one
 * it runs WriteDefaultSettings and passes the new directories to the editor. WriteShellSettings
 * writes the five values back under two sections. WriteDefaultSettings picks the program directory
 * or the one holding win.ini, names the file in win.ini before writing it, and clears that entry
 * again when the write fails. Every failure is reported in a message box owned by the caller's
 * window.
 */
#include "win/shell_settings.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <system_error>

#include "editor/document/back_to_editor.h"
#include "foundation/atomic_file.h"
#include "win/message_box.h"
#include "win/edit_win_logic.h"
#include "win/profile_file.h"
#include "win/win_ini.h"
#include "win/win_qz_interface.h"

namespace zavo {
namespace {

// Caption of the first-run message box.
constexpr const char* kInstallation = "Installation";

void Send(BackToEditor& editor, Request code) {
  EDCommand command;
  command.code = static_cast<int>(code);
  editor.Command(command);
}

// The text pointer points into the caller's string, which stays alive until Command returns.
void Send(BackToEditor& editor, Request code, const std::string& text) {
  EDCommand command;
  command.code = static_cast<int>(code);
  command.text = text.c_str();
  editor.Command(command);
}

// An empty path yields the defaults and an empty settingsFile, and reads nothing.
ShellDirectories DirectoriesOf(const std::filesystem::path& file) {
  ShellDirectories d;
  d.settingsFile = file.string();
  if (d.settingsFile.empty()) return d;
  d.modelDir = ReadProfileString(file, "Dir", "ModelDir", ".");
  d.textureDir = ReadProfileString(file, "Dir", "TextureDir", ".");
  d.libraryDir = ReadProfileString(file, "Dir", "LibraryDir", ".");
  d.testDB = ReadProfileInt(file, "Edit", "TestDB", 0);
  return d;
}

// programDir is expected to end in "/". For "/opt/z/" this gives "TextureDir=/opt/z/texture";
// LibraryDir uses libraryParent, which is the configuration directory when the program directory
// is not writable.
std::string DefaultSettingsText(const std::string& programDir, const std::string& libraryParent) {
  return "[View]\n"
         "DimPixel=1\n"
         "CBitmap=1\n"
         "LowMem=1\n"
         "\n"
         "[Dir]\n"
         "TextureDir=" + programDir + "texture\n"
         "ModelDir=" + programDir + "model\n"
         "LibraryDir=" + libraryParent + "library\n";
}

std::string WithSlash(const std::filesystem::path& dir) {
  std::string s = dir.string();
  // Example: "/home/u/.config" becomes "/home/u/.config/". A path that already ends in "/" stays
  // as it is, and an empty one becomes "/".
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

// Copies the program's library into the directory; files already there (a
// copy the user may have changed) are kept.
bool CopyLibrary(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  // Returning true here means a missing source never makes the first run fail.
  if (!std::filesystem::is_directory(from, error)) return true;  // nothing ships: nothing to copy
  std::filesystem::create_directories(to, error);
  if (error) return false;
  std::filesystem::copy(from, to,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                        error);
  return !error;
}

}  // namespace

// A stored 0 or -3 is used as 1. The stored value itself is left unchanged.
int UsedDimPixel(const ShellSettings& s) { return std::max(1, s.dimPixel); }
int UsedTextQuality(const ShellSettings& s) { return std::max(1, s.textQuality); }

ShellDirectories ReadShellDirectories() {
  AdoptSettingsFile(ProgramDirectory());
  return DirectoriesOf(SettingsFilePath());
}

ShellSettings ReadShellSettings(BackToEditor& editor, const std::string& programDir, wxWindow* owner) {
  ShellSettings s;
  const std::filesystem::path file = AdoptSettingsFile(programDir);
  // An empty path means no settings file was found, so this start is a first run.
  if (file.empty()) {
    const FirstRunResult first = WriteDefaultSettings(programDir, owner);
    // The directories just written hold from this start on: the library
    // beside the program (its prolog/system.pro, its camera) is found at once.
    if (first.written) {
      const ShellDirectories d = DirectoriesOf(first.settingsFile);
      Send(editor, Request::SetModelPath, d.modelDir);
      Send(editor, Request::SetTexturePath, d.textureDir);
      Send(editor, Request::SetLibraryDirectory, d.libraryDir);
    }
    // The caller gets the defaults even after a successful write, because the box asks for a
    // restart.
    return s;
  }
  // The editor loads its own sections before the shell reads its keys. The fallback values match
  // ShellSettings' defaults.
  Send(editor, Request::LoadSettings);
  s.convertText = ReadProfileInt(file, "Editor", "ConvertText", 1);
  s.textQuality = ReadProfileInt(file, "Editor", "TextQuality", 4);
  s.dimPixel = ReadProfileInt(file, "View", "DimPixel", 1);
  s.cBitmap = ReadProfileInt(file, "View", "CBitmap", 1);
  s.multiTask31 = ReadProfileInt(file, "View", "MultiTask31", 0);
  return s;
}

bool WriteShellSettings(BackToEditor& editor, const ShellSettings& s, wxWindow* owner) {
  const std::filesystem::path file = SettingsFilePath();
  // The request goes out before the file check, so the editor receives it even when this function
  // returns false.
  Send(editor, Request::SaveSettings);
  if (file.empty()) {
    ShowMessageBox(owner, wxString::FromUTF8("Cannot write the settings: " + WinIniPath().string() +
                                             " names no settings file"),
                   "Message", BoxButtons::Ok);
    return false;
  }
  const struct {
    const char* section;
    const char* key;
    int value;
  } keys[] = {
      {"Editor", "ConvertText", s.convertText}, {"Editor", "TextQuality", s.textQuality},
      {"View", "DimPixel", s.dimPixel},         {"View", "CBitmap", s.cBitmap},
      {"View", "MultiTask31", s.multiTask31},
  };
  bool ok = true;
  // Putting "&& ok" last keeps the write from being skipped, so every key is attempted after an
  // earlier failure.
  for (const auto& k : keys) ok = WriteProfileString(file, k.section, k.key, std::to_string(k.value)) && ok;
  if (!ok) ShowMessageBox(owner, wxString::FromUTF8("Cannot write " + file.string()), "Message", BoxButtons::Ok);
  return ok;
}

void ApplyShellSettings(const ShellSettings& s, VirtualEditor& holder, WinQZInterface& sink) {
  holder.ConvertText = s.convertText;
  holder.TextQuality = UsedTextQuality(s);
  sink.peek = s.multiTask31;
}

bool DirectoryWritable(const std::filesystem::path& dir) {
  std::error_code error;
  // The error code is discarded; only the bool answers.
  return CanWriteFileAtomically(dir / ".zavo-write-test", error);
}

FirstRunResult WriteDefaultSettings(const std::string& programDir, wxWindow* owner,
                                    const std::function<bool(const std::filesystem::path&)>& writable) {
  FirstRunResult r;
  const std::filesystem::path winIni = WinIniPath();
  std::string libraryParent = programDir;
  std::filesystem::path failed;  // what could not be written
  // An empty programDir always takes the installed branch.
  if (!programDir.empty() && writable(programDir)) {
    r.settingsFile = programDir + "vnz.ini";
  } else {
    // An installed program: the settings and a copy of the library go to the
    // user's configuration directory.
    const std::filesystem::path config = winIni.empty() ? std::filesystem::path() : winIni.parent_path();
    libraryParent = WithSlash(config);
    r.settingsFile = libraryParent + "vnz.ini";
    std::error_code error;
    // The comma expression runs create_directories first and then tests its error. An empty
    // config, which comes from an empty win.ini path, fails at once.
    if (config.empty() || (std::filesystem::create_directories(config, error), error)) {
      failed = r.settingsFile;
    } else if (!programDir.empty() && !CopyLibrary(programDir + "library", config / "library")) {
      failed = config / "library";
    }
  }
  std::error_code present;
  // symlink_status does not follow links, so a dangling link or any other entry of that name
  // counts as present.
  const bool exists = std::filesystem::symlink_status(r.settingsFile, present).type() !=
                      std::filesystem::file_type::not_found;
  if (failed.empty() && exists && ReadableFile(r.settingsFile)) {
    // A settings file the user has is never replaced: it is named and kept.
    if (WriteWinIni(kWinIniSection, kWinIniKey, r.settingsFile.c_str())) {
      r.kept = true;
      return r;
    }
    failed = winIni;
  }
  // An entry that exists but is not readable is never overwritten. It is reported as the file that
  // could not be written.
  if (failed.empty() && exists) failed = r.settingsFile;
  // The file is named in win.ini before it is written. If the write then fails, the entry is
  // cleared below.
  if (failed.empty() && !WriteWinIni(kWinIniSection, kWinIniKey, r.settingsFile.c_str())) failed = winIni;
  if (failed.empty()) {
    const std::string text = DefaultSettingsText(programDir, libraryParent);
    r.written = WriteFileAtomically(r.settingsFile, [&](std::ostream& out) {
      out << text;
      return true;
    });
    if (!r.written) failed = r.settingsFile;
  }
  if (r.written) {
    r.message = "'VNZ.INI' file written.\nNow you must restart the program.";
  } else {
    // No entry may be left naming a file that is not there.
    if (!SettingsFilePath().empty()) WriteWinIni(kWinIniSection, kWinIniKey, "");
    r.message = "Cannot write " + failed.string();
  }
  ShowMessageBox(owner, wxString::FromUTF8(r.message), kInstallation, BoxButtons::Ok);
  return r;
}

}  // namespace zavo
