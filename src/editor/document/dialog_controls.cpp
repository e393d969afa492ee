/*
 * Finds a control by its label among the top-level controls of a list.
 */
#include "editor/document/dialog_controls.h"

gcg_obj* FindControl(const gcg_list& controls, const char* label) {
  for (gcg_obj& control : controls) {
    if (control.label == label) return &control;
  }
  return nullptr;
}
