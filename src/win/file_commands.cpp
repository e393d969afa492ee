// The application's file commands, the command-line scene and dropped files.

#include <cctype>
#include <filesystem>
#include <system_error>

#include <wx/filedlg.h>

#include "editor/document/dialog_controls.h"
#include "win/app_commands.h"
#include "win/menu_commands.h"

namespace zavo {
namespace {

namespace fs = std::filesystem;

// Builds a wxWidgets file dialog from the kind's spec. A save dialog also asks before overwriting,
// and mustExist makes an open dialog refuse names that do not exist. Cancel gives nullopt, and OK
// gives the chosen path as UTF-8.
std::optional<std::string> RealChooser(wxWindow* owner, FileDialogKind kind) {
  const FileDialogSpec& spec = DialogSpec(kind);
  long style = spec.save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN;
  if (spec.mustExist) style |= wxFD_FILE_MUST_EXIST;
  // The filter comes from DialogWildcard rather than from the spec's stored filter text, so the
  // lower- and upper-case spellings of the extension both match.
  wxFileDialog dialog(owner, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString,
                      wxString::FromUTF8(DialogWildcard(kind)), style);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return std::string(dialog.GetPath().utf8_str());
}

// The one chooser of the process, made on first use. SetFileChooser replaces it, so ChooseFile can
// answer without showing a dialog.
FileChooser& Chooser() {
  static FileChooser chooser = RealChooser;
  return chooser;
}

// Returns to the directory that was current when it was made.
class DirectoryKeeper {
public:
  // If reading the current directory fails, error_ stays set and Restore never changes the
  // directory.
  DirectoryKeeper() : dir_(fs::current_path(error_)) {}
  // Every exit from the owner's scope, early returns included, goes back to the saved directory
  // unless Keep was called first.
  ~DirectoryKeeper() {
    if (!kept_) Restore();
  }
  DirectoryKeeper(const DirectoryKeeper&) = delete;
  DirectoryKeeper& operator=(const DirectoryKeeper&) = delete;
  // May also be called before destruction, as InsertDxf and InsertRaw do. The destructor then sets
  // the same directory again. A failure to set it is ignored.
  void Restore() {
    std::error_code ignored;
    if (!error_) fs::current_path(dir_, ignored);
  }
  // The directory current now stays.
  void Keep() { kept_ = true; }

private:
  std::error_code error_;
  fs::path dir_;
  bool kept_ = false;
};

// Compares byte by byte under std::tolower, and strings of different lengths never match. The cast
// to unsigned char keeps bytes above 127 out of the negative values that tolower does not accept.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

}  // namespace

// The table is indexed by the kind's integer value, so its rows must stay in the order of
// FileDialogKind's enumerators.
const FileDialogSpec& DialogSpec(FileDialogKind kind) {
  static const FileDialogSpec specs[] = {
      {"All Files (*.QZ)|*.QZ|All Files (*.*)|*.*|", ".QZ", true, false},
      {"All Files (*.QZ)|*.QZ|All Files (*.*)|*.*|", ".QZ", false, true},
      {"All Files (*.DXF)|*.DXF|All Files (*.*)|*.*|", ".DXF", true, false},
      {"All Files (*.RAW)|*.RAW|All Files (*.*)|*.*|", ".RAW", true, false},
  };
  return specs[static_cast<int>(kind)];
}

// Example: extension ".QZ" gives "All Files (*.QZ)|*.qz;*.QZ|All Files (*.*)|*", so both spellings
// are listed in one filter.
std::string DialogWildcard(FileDialogKind kind) {
  const std::string upper = DialogSpec(kind).extension;
  std::string lower = upper;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "All Files (*" + upper + ")|*" + lower + ";*" + upper + "|All Files (*.*)|*";
}

// Calls through the replaceable chooser rather than RealChooser, so a chooser set by
// SetFileChooser answers every command of this file.
std::optional<std::string> ChooseFile(wxWindow* owner, FileDialogKind kind) {
  return Chooser()(owner, kind);
}

// Returns the previous chooser so the caller can put it back. An empty function brings back the
// real dialog.
FileChooser SetFileChooser(FileChooser chooser) {
  FileChooser old = Chooser();
  Chooser() = chooser ? std::move(chooser) : FileChooser(RealChooser);
  return old;
}

// The suffix is cut only when the name is longer than it and matches it ignoring case.
// CutExtension("a.QZ", ".qz") gives "a", while ".qz" on its own stays ".qz", since cutting it
// would leave an empty name.
std::string CutExtension(std::string_view name, std::string_view extension) {
  if (name.size() > extension.size() &&
      EqualIgnoringCase(name.substr(name.size() - extension.size()), extension)) {
    name.remove_suffix(extension.size());
  }
  return std::string(name);
}

// Only exactly one argument is taken as a scene. No arguments, or two or more, give nullopt.
std::optional<std::string> CommandLineScene(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) return std::nullopt;
  return arguments.front();
}

// Must list exactly the ids that Run handles: MainFrame::Command asks this after the editing
// window's table and sends every id it accepts to Run.
bool AppCommands::Serves(int id) {
  switch (id) {
    case MenuId::New: case MenuId::Open: case MenuId::Close: case MenuId::Save: case MenuId::SaveAs:
    case MenuId::InsertScene: case MenuId::InsertDxf: case MenuId::InsertRaw:
    case MenuId::HelpContents: case MenuId::UsingHelp:
      return true;
    default:
      return false;
  }
}

void AppCommands::Run(int id) {
  // While the editing window is busy, none of these commands runs.
  if (host_.Busy()) return;
  switch (id) {
    case MenuId::New:
    case MenuId::Close:
      // New and Close both send NewScene. The image is forgotten only when the answer's value2 is
      // 1.
      if (host_.Send(Request::NewScene, nullptr, 0).value2 == 1) host_.ForgetImage();
      break;
    case MenuId::Open: Open(); break;
    case MenuId::Save: Save(); break;
    case MenuId::SaveAs: SaveAs(); break;
    case MenuId::InsertScene: InsertScene(); break;
    case MenuId::InsertDxf: InsertDxf(); break;
    case MenuId::InsertRaw: InsertRaw(); break;
    case MenuId::HelpContents: ShowContents(); break;
    case MenuId::UsingHelp: ShowHelp("Using help"); break;
    default: break;
  }
}

// The extension is cut ignoring case, so "house.QZ" is sent as "house". A value2 of 1 means that
// the editor loaded the scene.
bool AppCommands::OpenScene(const std::string& name) {
  const std::string document = CutExtension(name, ".qz");
  // The editor refuses to replace a changed scene unless told that the
  // user has agreed to drop it.
  if (host_.Send(Request::LoadScene, document.c_str(), 1).value2 != 1) return false;
  host_.ForgetImage();
  return true;
}

bool AppCommands::OpenInItsDirectory(const std::string& name) {
  // The name is made absolute first: a relative name would no longer denote
  // the file once its directory is the current one.
  std::error_code error;
  // If the name cannot be made absolute, it is used as given.
  fs::path file = fs::absolute(fs::path(name), error);
  if (error) file = name;
  // The keeper is made before the directory changes, so a failed open returns to the directory
  // that was current before.
  DirectoryKeeper keeper;
  // A bare name without a parent keeps the current directory. A failure to change the directory is
  // ignored, and the open still goes ahead.
  if (file.has_parent_path()) fs::current_path(file.parent_path(), error);
  if (!OpenScene(file.string())) return false;
  // Only a successful open leaves the scene's directory current.
  keeper.Keep();
  return true;
}

// Refuses while busy, or when the current scene may not be closed. OpenInItsDirectory does not ask
// CanClose itself, so this check comes first.
bool AppCommands::OpenSceneInItsDirectory(const std::string& name) {
  if (host_.Busy()) return false;
  if (!host_.CanClose()) return false;
  OpenInItsDirectory(name);
  return true;
}

// Each name is opened in turn and the checks are repeated for it, so a refusal stops the rest of
// the list. Every scene that opens is rendered quietly.
void AppCommands::OpenDroppedFiles(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // A scene loaded while a render walks the old one could free what the
    // render uses.
    if (host_.Busy()) return;
    // A changed scene stays unless the user agrees to drop it.
    if (!host_.CanClose()) return;
    if (OpenInItsDirectory(name)) host_.RenderQuiet();
  }
}

// CanClose is asked before the dialog, so the user is not asked to pick a file that could not
// replace the current scene.
void AppCommands::Open() {
  if (!host_.CanClose()) return;
  std::optional<std::string> name;
  {
    // A failed open leaves the folder that was current before the dialog.
    DirectoryKeeper keeper;
    name = ChooseFile(host_.Owner(), FileDialogKind::SceneOpen);
  }
  // As the command line and a dropped file: the scene's side files are found
  // beside it.
  if (name) OpenInItsDirectory(*name);
}

void AppCommands::Save() {
  // A scene without a name has no file to go to: the user names it.
  if (host_.Send(Request::SaveScene, nullptr, 0).value2 == 1) SaveAs();
}

// No CanClose check is made here: the scene stays and only gets a new name. The editor receives
// the name without its extension, with value 0.
void AppCommands::SaveAs() {
  const auto name = ChooseFile(host_.Owner(), FileDialogKind::SceneSave);
  if (!name) return;
  const std::string document = CutExtension(*name, ".qz");
  host_.Send(Request::SaveSceneAs, document.c_str(), 0);
}

void AppCommands::InsertScene() {
  // Whatever the dialog leaves as the current directory, the directory from before the dialog is
  // current again when this command returns.
  DirectoryKeeper keeper;
  if (const auto name = ChooseFile(host_.Owner(), FileDialogKind::SceneOpen)) {
    // Unlike Open, Save As, DXF and RAW, the merge gets the name with its extension kept.
    host_.Send(Request::MergeScene, name->c_str(), 0);
  }
}

void AppCommands::InsertDxf() {
  DirectoryKeeper keeper;
  const auto name = ChooseFile(host_.Owner(), FileDialogKind::Dxf);
  if (!name) return;
  // The directory from before the dialog is restored before the import request is sent, not after
  // it.
  keeper.Restore();
  const std::string stem = CutExtension(*name, ".dxf");
  host_.Send(Request::ImportDxf, stem.c_str(), 0);
}

void AppCommands::InsertRaw() {
  DirectoryKeeper keeper;
  const auto name = ChooseFile(host_.Owner(), FileDialogKind::Raw);
  if (!name) return;
  keeper.Restore();
  const std::string stem = CutExtension(*name, ".raw");

  gcg_list controls;
  // Offers three types, with trimesh preselected.
  auto* type = new ListBox_obj("Type");
  type->entries.SetSize(3);
  type->entries[0] = "polyline";
  type->entries[1] = "polyline2d";
  type->entries[2] = "trimesh";
  type->selected = "trimesh";
  controls.Append(type);
  // Any answer other than 1 cancels the command. Each of the three selections sends its own import
  // request, and a selection matching none of them sends nothing.
  if (host_.Dialog().Show("Choose a type", controls) != 1) return;
  if (type->selected == "trimesh") {
    host_.Send(Request::ImportRaw, stem.c_str(), 0);
  } else if (type->selected == "polyline") {
    host_.Send(Request::ImportRawPoints, stem.c_str(), 0);
  } else if (type->selected == "polyline2d") {
    host_.Send(Request::ImportRawPoints2D, stem.c_str(), 0);
  }
}

}  // namespace zavo
