#pragma once

// The editor document, whole: it owns the scene being edited (with its own model
// registry), the Prolog system, the four editor-module lists, the views'
// state and the options, and serves every request of the window layer
// (Command, one EDCommand) and every mouse event in a view (MouseEvent).
//
// Life of a document:
//   1. the program installs the module factory and the import entries
//      (editor/document/editor_injection.h);
//   2. CG_GraphicEditor::Create(test) builds it (see EditorDocument's
//      constructor);
//   3. the window layer hands over its interfaces (BackToEditor's setters)
//      and the program directory (BackToEditor::text), then sends requests
//      1, 2, 81 (paths), 45 (settings), sets the four views (SetView) and
//      sends 64 (title) and 80 (Prolog);
//   4. every user action arrives as a request or a mouse record.
//
// Interfaces that the window layer has not set are never used: a missing
// chooser answers as a cancel, a missing multi-field editor, dialog or pop-up
// menu answers 0, a missing CG_WinSupp skips titles, cursors, status texts and
// settings (Ask counts as "no"), a missing graphic-system interface leaves the
// scene with its own null interface.
//
// Two documents share nothing: each has its registry, scene, flags and
// counters.

#include <memory>

#include "editor/prolog/editor_prolog.h"

class CG_GraphicEditor final : public EditorProlog {
public:
  // A new document with the test flag (non-zero adds the test-only modules).
  static std::unique_ptr<CG_GraphicEditor> Create(int test);
  // The document (EditorDocument's constructor) with its Prolog system.
  explicit CG_GraphicEditor(int test);

  // ---- BackToEditor ----
  // While a render runs, a request that could change the scene or the views
  // waits in the queue (editor/requests/request_queue.h); otherwise Dispatch
  // serves it, and every wait it began ends with it.
  int Command(EDCommand& command) override;
  // Serves the requests queued while a render ran, in order, then the
  // console goals that waited (called when a render ends).
  void ServeQueuedRequests() override;

private:
  // Request 4: renders into "<name>.bmp" ("zavo.bmp" without a name).
  int RenderRequest();
  // The request table: the operation of each request (editor_requests.cpp).
  int Dispatch(EDCommand& command);
};
