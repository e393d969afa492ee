/*
 * Keeps the program-wide module factory and import entries in function-local statics, each made on
 * first use; the setters replace the stored value by move and the getters answer a reference to
 * it.
 */
#include "editor/document/editor_injection.h"

namespace zavo {
namespace {

EditorModuleFactory& Factory() {
  static EditorModuleFactory factory;
  return factory;
}

EditorImportEntries& Imports() {
  static EditorImportEntries entries;
  return entries;
}

}  // namespace

void SetEditorModuleFactory(EditorModuleFactory factory) { Factory() = std::move(factory); }
const EditorModuleFactory& GetEditorModuleFactory() { return Factory(); }
void SetEditorImportEntries(EditorImportEntries entries) { Imports() = std::move(entries); }
const EditorImportEntries& GetEditorImportEntries() { return Imports(); }

}  // namespace zavo
