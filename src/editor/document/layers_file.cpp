// Reading and writing the layers file of a document.

#include "editor/document/layers_file.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>
#include <system_error>

#include "editor/document/editor_document.h"
#include "foundation/atomic_file.h"

namespace zavo {

namespace {

// A count word: a decimal integer (negative counts as 0); false when the
// word is not one.
bool ParseCount(const std::string& word, long long& count) {
  if (word.empty()) return false;
  // errno is cleared first so that an ERANGE left by an earlier call is not taken for an overflow
  // of this word.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(word.c_str(), &end, 10);
  // A word with no digits at all, or with anything after them ("12a", "3.5"), is no count.
  if (end == word.c_str() || *end != '\0') return false;
  // On overflow strtoll gives its extreme value: a huge positive count is kept and reading stops
  // at the end of the text, while a huge negative one becomes 0.
  if (errno == ERANGE) return value > 0 ? (count = value, true) : (count = 0, true);
  count = value < 0 ? 0 : value;
  return true;
}

CG_SceneEditorItem* FirstItemNamed(const DblList<CG_SceneEditorItem>& items, const std::string& name) {
  for (CG_SceneEditorItem& item : items) {
    // List order decides, so when several objects share a name, every entry with that name goes to
    // the earliest item.
    if (item.object != nullptr && item.object->name == name.c_str()) return &item;
  }
  return nullptr;
}

// The next word; false at the end of the text or at a word holding a NUL
// byte, which no name can hold: the data is damaged from there on.
bool NextWord(std::istream& in, std::string& word) {
  if (!(in >> word)) return false;
  return word.find('\0') == std::string::npos;
}

std::filesystem::path LayersFile(const char* documentName) { return EditorFolder(documentName) / "layers"; }

}  // namespace

std::filesystem::path EditorFolder(const char* documentName) {
  // A name "scene" gives scene.qzd/editor, relative to the current folder; a null name gives
  // .qzd/editor.
  return std::filesystem::path(std::string(documentName != nullptr ? documentName : "") + ".qzd") / "editor";
}

bool MakeEditorFolder(const char* documentName) {
  std::error_code error;
  const std::filesystem::path folder = EditorFolder(documentName);
  std::filesystem::create_directories(folder, error);
  // is_directory checks the result, so the answer is true only when the folder exists afterwards.
  return !error && std::filesystem::is_directory(folder, error);
}

void WriteLayersText(std::ostream& os, const DblList<Layer>& layers) {
  long count = 0;
  for (const Layer& layer : layers) {
    (void)layer;
    ++count;
  }
  os << count << '\n';
  for (const Layer& layer : layers) {
    os << (layer.name.Text() != nullptr ? layer.name.Text() : "") << '\n';
    long entries = 0;
    for (const LayerItem& entry : layer.items) {
      (void)entry;
      ++entries;
    }
    os << entries << '\n';
    for (const LayerItem& entry : layer.items) {
      const char* objectName = entry.item != nullptr && entry.item->object != nullptr ? entry.item->object->name.Text()
                                                                                         : nullptr;
      os << (objectName != nullptr ? objectName : "") << '\n';
    }
  }
}

void ReadLayersText(std::istream& in, const DblList<CG_SceneEditorItem>& items, DblList<Layer>& layers) {
  std::string word;
  long long layerCount = 0;
  // A missing or unreadable layer count leaves the list untouched.
  if (!NextWord(in, word) || !ParseCount(word, layerCount)) return;
  for (long long l = 0; l < layerCount; ++l) {
    if (!NextWord(in, word)) return;
    auto* layer = new Layer(word.c_str());
    // The layer is appended before its entry count is read, so a layer cut short is still kept.
    layers.Append(layer);
    long long entryCount = 0;
    if (!NextWord(in, word) || !ParseCount(word, entryCount)) return;
    for (long long e = 0; e < entryCount; ++e) {
      if (!NextWord(in, word)) return;
      // A name that no item has is skipped, but it still counts toward the announced entries.
      if (CG_SceneEditorItem* item = FirstItemNamed(items, word); item != nullptr) layer->Add(item);
    }
  }
}

}  // namespace zavo

int EditorDocument::LoadLayers() {
  if (files.named == 0 || files.name.Text() == nullptr) return 0;
  // The folder is made even for reading; when the file is missing, the open then fails and 0 is
  // answered.
  zavo::MakeEditorFolder(files.name.Text());
  std::ifstream in(zavo::LayersFile(files.name.Text()), std::ios::binary);
  if (!in) return 0;
  // The layers are cleared only once the file has opened, so a missing file keeps the current
  // layers; Clear also drops the active layer.
  layerSet.Clear();
  zavo::ReadLayersText(in, items, layerSet.layers);
  // The answer is 1 once the file opened, however much of the text could be used.
  return 1;
}

int EditorDocument::SaveLayers() {
  if (files.named == 0 || files.name.Text() == nullptr) return 0;
  const std::filesystem::path file = zavo::LayersFile(files.name.Text());
  // The && skips the write when the folder cannot be made; the writer callback always reports
  // success.
  const bool written = zavo::MakeEditorFolder(files.name.Text()) &&
                       zavo::WriteFileAtomically(file, [this](std::ostream& os) {
                         zavo::WriteLayersText(os, layerSet.layers);
                         return true;
                       });
  if (written) return 1;
  Message(("Cannot write " + file.string()).c_str());
  return 0;
}
