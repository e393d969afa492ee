// The editor options in the settings (requests 45 and 46).

#include <string>

#include "editor/document/editor_document.h"
#include "editor/document/number_prefix.h"
#include "editor/document/text_routines.h"
#include "foundation/number_text.h"

namespace {

constexpr const char* kPreview = "Editor.Preview";
constexpr const char* kView = "Editor.View";
constexpr const char* kEditor = "Editor";
constexpr const char* kDir = "Dir";
// Rows are background then selected object, columns r, g, b; load and save both index this table,
// so the keys they use always match.
constexpr const char* kColourKeys[2][3] = {{"Backgroundr", "Backgroundg", "Backgroundb"},
                                           {"SelectedObjectr", "SelectedObjectg", "SelectedObjectb"}};

class SettingsReader {
public:
  explicit SettingsReader(CG_WinSupp& support) : support_(support) {}

  const char* Text(const char* section, const char* key, const char* defaultText) {
    // value_ is reset before each read so text from an earlier key cannot carry into this one.
    value_ = nullptr;
    support_.ReadSetting(section, key, defaultText, value_);
    // The pointer refers into value_ and holds only until the next read through this reader; a
    // null text comes back as "".
    return value_.Text() != nullptr ? value_.Text() : "";
  }
  int Int(const char* section, const char* key, const char* defaultText) {
    return zavo::IntPrefix(Text(section, key, defaultText));
  }
  double Real(const char* section, const char* key, const char* defaultText) {
    return zavo::RealPrefix(Text(section, key, defaultText));
  }

private:
  CG_WinSupp& support_;
  charString value_;
};

// std::to_string writes plain decimal, for example -3 as "-3".
void WriteInt(CG_WinSupp& support, const char* section, const char* key, int value) {
  support.WriteSetting(section, key, std::to_string(value).c_str());
}

void WriteReal(CG_WinSupp& support, const char* section, const char* key, double value) {
  support.WriteSetting(section, key, zavo::RealToText(value).Text());
}

}  // namespace

int EditorDocument::LoadSettings() {
  // Without the settings interface the options stay as they are; the answer is 0 in both cases.
  if (interfaces.winSupp == nullptr) return 0;
  SettingsReader read(*interfaces.winSupp);
  CG_GraphicEditorOptions& o = options;
  o.PreviewSize = read.Int(kPreview, "Size", "50");
  o.PreviewType = read.Text(kPreview, "Type", "fast");
  o.KeepEdge = read.Int(kView, "KeepEdge", "1");
  o.UseColor = read.Int(kView, "UseColor", "1");
  o.DirectDraw = read.Int(kView, "DirectDraw", "0");
  o.ShowMode = read.Int(kView, "ShowMode", "1");
  for (int i = 0; i < 3; ++i) o.Background[i] = read.Real(kView, kColourKeys[0][i], "1");
  // Together with the "1" defaults for the background, a missing key gives a white background and
  // a green selection, the same as the option's starting values.
  const char* selectedDefaults[3] = {"0", "1", "0"};
  for (int i = 0; i < 3; ++i) o.SelectedObject[i] = read.Real(kView, kColourKeys[1][i], selectedDefaults[i]);
  o.UseGrid = read.Int(kEditor, "UseGrid", "0");
  o.InvertY = read.Int(kEditor, "InvertY", "0");
  o.GridDim = read.Real(kEditor, "GridDim", "0.1");
  o.UseUndo = read.Int(kEditor, "UseUndo", "1");
  o.UndoFreq = zavo::SaturateToInt(read.Real(kEditor, "UndoFreq", "1"));
  // The library directory lives in the scene, not in the options, with "." as default; only
  // SetLibraryDir is called, so the camera shape is not read here.
  scene.SetLibraryDir(read.Text(kDir, "LibraryDir", "."));
  return 0;
}

// The whole set is replaced at once; nothing reaches the settings until SaveSettings runs.
void EditorDocument::SetOptions(const CG_GraphicEditorOptions& chosen) { options = chosen; }

int EditorDocument::SaveSettings() {
  // As for loading, no settings interface means nothing is written and the answer is still 0.
  if (interfaces.winSupp == nullptr) return 0;
  CG_WinSupp& s = *interfaces.winSupp;
  const CG_GraphicEditorOptions& o = options;
  WriteInt(s, kPreview, "Size", o.PreviewSize);
  // A name with no text is written as the empty string.
  s.WriteSetting(kPreview, "Type", o.PreviewType.Text() != nullptr ? o.PreviewType.Text() : "");
  WriteInt(s, kView, "KeepEdge", o.KeepEdge);
  WriteInt(s, kView, "UseColor", o.UseColor);
  WriteInt(s, kView, "DirectDraw", o.DirectDraw);
  WriteInt(s, kView, "ShowMode", o.ShowMode);
  // Colours go out through zavo::RealToText under the same keys LoadSettings reads with
  // zavo::RealPrefix.
  for (int i = 0; i < 3; ++i) WriteReal(s, kView, kColourKeys[0][i], o.Background[i]);
  for (int i = 0; i < 3; ++i) WriteReal(s, kView, kColourKeys[1][i], o.SelectedObject[i]);
  WriteInt(s, kEditor, "UseGrid", o.UseGrid);
  WriteReal(s, kEditor, "GridDim", o.GridDim);
  WriteInt(s, kEditor, "UseUndo", o.UseUndo);
  WriteInt(s, kEditor, "UndoFreq", o.UndoFreq);
  WriteInt(s, kEditor, "InvertY", o.InvertY);
  const char* library = scene.GetLibraryDir();
  // A scene with no library directory stores the empty string under LibraryDir.
  s.WriteSetting(kDir, "LibraryDir", library != nullptr ? library : "");
  return 0;
}
