/*
 * Registers this library's import functions with the editor.
 */
#include "editor/import/import_entries.h"

#include "editor/document/editor_injection.h"
#include "editor/import/dxf_import.h"
#include "editor/import/raw_import.h"
#include "editor/import/text_to_3d.h"

namespace zavo {

void InstallImportEntries() {
  // Starts from the current entries, so only the five fields set here change; the whole set is
  // then moved back.
  EditorImportEntries entries = GetEditorImportEntries();
  entries.TextTo3D = &TextTo3D;
  entries.CaricaFlagPolyline = &CaricaFlagPolyline;
  entries.ImportRaw = &ImportRaw;
  entries.ImportRawPoints = &ImportRawPoints;
  entries.ImportRawPoints2D = &ImportRawPoints2D;
  SetEditorImportEntries(std::move(entries));
}

}  // namespace zavo
