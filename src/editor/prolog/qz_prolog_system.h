#pragma once

// The editor document's Prolog system: an interpreter with stacks of 10000
// entries each that grow on demand up to 2 000 000 frames and 4 000 000 trail
// entries, bound to its document at construction, with seven scene predicates
// (qz_test1, qz_duplicate, qz_delete, qz_rotate, qz_scale, qz_translate,
// qz_createobject0), its host link to the editor and the log "prolog.log" in
// the working directory.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "interp/prolog/prolog_system.h"

class EditorProlog;
class Console;

// The host link of the editor's Prolog system. Poll asks the editor's
// graphic-system interface for a user break, at most every 5 ms (asking the
// window system costs far more than a step of the search); Output goes to the
// console window once request 79 has registered one; LibraryDir is the
// scene's library directory followed by "prolog/". Reports (the clauses a
// consult could not read) go to the console too, and wait for it while
// there is none. Without an editor: 0, nothing and an empty path.
class QZShellPrologInterface : public PrologInterface {
public:
  int Poll() override;
  int IsQuiet() override { return quiet != 0 ? 1 : 0; }
  void Output(const std::string& text) override;
  std::filesystem::path LibraryDir() override;
  // "<name>.pro" in the scene's folder (see SceneDir), else in LibraryDir;
  // an empty path when neither has it.
  std::filesystem::path ConsultFile(const std::string& fileName) override;
  // The folder of the document's scene file; the working folder while the
  // document has no name.
  std::filesystem::path SceneDir() const;
  void SetQuiet(int flag) override { quiet = flag; }
  void Report(const std::string& text) override;
  // Registers the console (request 79) and shows the reports that waited.
  void AttachConsole(Console* shown);

  int quiet = 0;
  // Consult reads the library only (the start-up's system.pro).
  bool libraryOnly = false;
  EditorProlog* editor = nullptr;  // not owned
  Console* console = nullptr;          // not owned; set by request 79

private:
  std::string waiting_;  // reports made while there was no console
  unsigned polls_ = 0;
  std::chrono::steady_clock::time_point asked_{};
};

class QZPrologSystem : public PrologSystem {
public:
  // The interpreter, its host link and the scene predicates. The log is
  // "prolog.log" in the working directory of the construction, opened (and
  // emptied) once, when the first goal runs, and closed with the system: a
  // document that never runs a goal leaves no file.
  QZPrologSystem();

  // Records the editor on which the scene predicates act, here and in the
  // host link.
  void SetEditor(EditorProlog* editor);
  EditorProlog* GetEditor() const { return editor_; }
  QZShellPrologInterface& Shell() { return shell_; }

  // Runs one goal text with `os` as the output stream: the five header lines
  // straight to the stream, then the answer ("yes" or "no", or "Cannot create
  // the rule" for a text that is no clause) and an empty line through the
  // output routing. The previous output stream is back afterwards. 1 when the
  // goal was proved.
  int RunGoalText(const char* goal, std::ostream& os);
  // The console's run of one goal: the log is emptied and the goal's output
  // goes to it through a second stream over the log's own file buffer, so
  // that what the system logs and what the goal writes follow each other in
  // the one open file.
  int RunLoggedGoal(const char* goal);

  // Defining a predicate from a text is not supported: an internal error.
  [[noreturn]] void AddStringPredic(const char* text);

  // The scene text of a term read in `frame`, followed by "\n.\n": a number
  // (or any term that is neither atom nor compound) in its written form and
  // a blank; attribute(K, V, ...) the name of K, a blank, V and ";\n";
  // nsection(K, A2, ..., An) "{ " and the name of K, then a blank and each Ai,
  // then "} "; anything else nothing. Arguments are followed through their
  // bindings.
  static std::string SceneText(PrologSystem& sys, pObj* term, int frame);

private:
  void OpenLog();

  QZShellPrologInterface shell_;
  bool logOpened_ = false;
  std::filesystem::path logPath_;
  std::filebuf logBuffer_;
  std::ostream logStream_{&logBuffer_};
  EditorProlog* editor_ = nullptr;
};
