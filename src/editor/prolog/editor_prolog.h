#pragma once

// The Prolog layer of the editor: the Prolog system's console and what its
// scene predicates do.

#include "editor/mouse/editor_mouse.h"

class EditorProlog : public EditorMouse {
public:
  // ---- The operations of the requests (the request number after each) ----
  int OpenPrologConsole();                                             // 79
  int StartProlog();                                                   // 80

protected:
  // A new Prolog system, which CG_GraphicEditor hands to the document it is
  // made of (made first, see prologSystem_) and binds to itself once made.
  static QZPrologSystem* NewPrologSystem();

public:
  // ---- Prolog bridge: the console's goals and what the scene predicates do ----
  // The console's action for a typed line: the goal runs on this document's
  // Prolog system with its output in "prolog.log"; while a render or another
  // goal runs it waits, and runs after the render's queued requests or after
  // the other goal.
  void RunConsoleGoal(const char* line);
  // The goals that waited, in the order typed.
  void RunQueuedGoals();
  // DuplicateObject on an object of the scene, with the name the copy got;
  // 0, and nothing changed, without an object of that name or a clone.
  int DuplicateObjectNamed(const char* objectName, std::string& copyName);
  // The object's item erased, translated (TranslateItem), projected and
  // drawn; SetModified, 1. 0 for a name without an object or an item, or
  // for an object that may not be transformed.
  int TranslateObjectNamed(const char* objectName, double x, double y, double z);
  // Merges scene text as request 69 merges a file, read from memory; 1 when
  // the text read without an error.
  int MergeSceneText(const std::string& text);

protected:
  using EditorMouse::EditorMouse;
};
