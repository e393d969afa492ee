// zavo: the interactive scene editor.

#include <wx/app.h>

#include "editor/import/import_entries.h"
#include "editor/modules/module_factory.h"
#include "win/fault_handler.h"
#include "win/zavo_app.h"

wxIMPLEMENT_APP_NO_MAIN(zavo::ZavoApp);

int main(int argc, char** argv) {
  // The box of a fatal fault is shown by this program started once more.
  if (const int shown = zavo::FaultBoxMain(argc, argv); shown >= 0) return shown;
  zavo::InstallEditorModules();
  zavo::InstallImportEntries();
  wxApp::SetInstance(new zavo::ZavoApp);
  return wxEntry(argc, argv);
}
