#pragma once

// The document's name on disk and what tells whether its files are up to
// date: whether it has a name, whether a change is not yet saved and the
// undo snapshots' count. The document holds it (EditorDocument::files);
// only editor/document writes it, every folder may read it
// (scripts/check_editor_layers.sh).

#include "foundation/char_string.h"

namespace zavo {

struct DocumentFiles {
  charString name;      // the document's name without extension; null: none
  int named = 0;        // 1 once the document has a name
  int modified = 0;     // 1 after a change not yet saved
  int undoCounter = 0;  // changes since the last undo snapshot
  int undoWarned = 0;   // 1 once this unnamed document said it cannot undo
};

}  // namespace zavo
