#pragma once

// What the library dialogs keep between their actions: the folder of the
// library shown last, where "Insert" and the pictures find their files. The
// document holds it (EditorDocument::libraryDialogs); only editor/dialogs
// writes it, every folder may read it (scripts/check_editor_layers.sh).

#include <filesystem>

namespace zavo {

struct LibraryDialogs {
  std::filesystem::path libraryFolder;  // the library folder shown last
};

}  // namespace zavo
