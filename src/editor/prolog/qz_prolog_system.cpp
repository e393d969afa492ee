// The editor's Prolog system: construction with its log and predicates, the
// host link to the editor, and the goal runner of the console and start-up.

#include "editor/prolog/qz_prolog_system.h"

#include <memory>
#include <sstream>
#include <system_error>

#include "editor/prolog/editor_prolog.h"
#include "editor/prolog/qz_predicates.h"
#include "foundation/runtime_error_box.h"
#include "interp/prolog/parser.h"

int QZShellPrologInterface::Poll() {
  if (editor == nullptr) return 0;
  // The clock is read every 64 polls, the window system asked every 5 ms.
  if ((polls_++ & 63) != 0) return 0;
  const auto now = std::chrono::steady_clock::now();
  if (now - asked_ < std::chrono::milliseconds(5)) return 0;
  asked_ = now;
  return editor->scene.GetInterface().UserBreak() != 0 ? 1 : 0;
}

void QZShellPrologInterface::Output(const std::string& text) {
  if (console == nullptr) return;
  AttachConsole(console);
  console->Write(text.c_str());
}

void QZShellPrologInterface::Report(const std::string& text) {
  if (console != nullptr) {
    console->Write(text.c_str());
    return;
  }
  // Kept for the console, up to a bound.
  constexpr std::size_t kWaiting = 64 * 1024;
  if (waiting_.size() + text.size() <= kWaiting) waiting_ += text;
}

void QZShellPrologInterface::AttachConsole(Console* shown) {
  console = shown;
  if (console == nullptr || waiting_.empty()) return;
  console->Write(waiting_.c_str());
  waiting_.clear();
}

std::filesystem::path QZShellPrologInterface::LibraryDir() {
  if (editor == nullptr) return {};
  const char* dir = editor->scene.GetLibraryDir();
  return std::filesystem::path(dir != nullptr ? dir : "") / "prolog" / "";
}

std::filesystem::path QZShellPrologInterface::SceneDir() const {
  std::error_code error;
  if (editor != nullptr && editor->files.named == 1 && editor->files.name.Text() != nullptr) {
    const std::filesystem::path scene = std::filesystem::absolute(editor->files.name.Text(), error);
    if (!error) return scene.parent_path();
  }
  return std::filesystem::current_path(error);
}

std::filesystem::path QZShellPrologInterface::ConsultFile(const std::string& fileName) {
  std::vector<std::string> dirs;
  if (!libraryOnly) dirs.push_back(SceneDir().string());
  dirs.push_back(LibraryDir().string());
  for (const std::string& dir : dirs) {
    // Joined as texts: a name such as "/" stays inside the folder.
    const std::filesystem::path file = dir.empty() ? fileName : dir + "/" + fileName;
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) return file;
  }
  return {};
}

QZPrologSystem::QZPrologSystem() : PrologSystem(zavo::kEditorStackSize, zavo::kEditorStackSize) {
  SetStackLimits(zavo::kEditorTrailLimit, zavo::kEditorFrameLimit);
  host = &shell_;
  // The log belongs to the working directory of the document's start.
  std::error_code ignored;
  logPath_ = std::filesystem::absolute("prolog.log", ignored);
  zavo::DefineScenePredicates(*this);
}

void QZPrologSystem::OpenLog() {
  if (logOpened_) return;
  logOpened_ = true;
  // A log that cannot be opened leaves the log output discarded.
  if (logBuffer_.open(logPath_, std::ios::out | std::ios::trunc) != nullptr) log = &logStream_;
}

void QZPrologSystem::SetEditor(EditorProlog* editor) {
  editor_ = editor;
  shell_.editor = editor;
}

int QZPrologSystem::RunGoalText(const char* goal, std::ostream& os) {
  const std::string text = goal != nullptr ? goal : "";
  OpenLog();
  std::ostream* previous = out;
  out = &os;
  os << "Scrivi regola di partenza\n"
     << "?- expr.  <==>  goal :- expr. \n"
     << "--> " << text << "\n"
     << "\n"
     << text << "\n";
  std::istringstream in(text);
  pParser parser(in, zavo::kPrologGoalScannerConfig);
  std::unique_ptr<Rule> clause(ReadClause(parser));
  int proved = 0;
  if (clause != nullptr) {
    Solve(clause.get());
    Answer();
    proved = Succeeded();
  } else {
    Emit(os, "Cannot create the rule\n");
    // Where and why, as consult reports a clause it cannot read.
    const zavo::ReadIssue& issue = LastReadIssue();
    if (!issue.reason.empty()) Emit(os, "goal:" + std::to_string(issue.line) + ": " + issue.reason + "\n");
  }
  Emit(os, "\n");
  out = previous;
  return proved;
}

int QZPrologSystem::RunLoggedGoal(const char* goal) {
  OpenLog();
  logStream_.flush();
  if (logBuffer_.is_open()) {
    // Emptied in place: the file stays the one open file of the log.
    logBuffer_.pubseekpos(0);
    std::error_code ignored;
    std::filesystem::resize_file(logPath_, 0, ignored);
  }
  std::ostream goalStream(&logBuffer_);
  const int proved = RunGoalText(goal, goalStream);
  goalStream.flush();
  return proved;
}

void QZPrologSystem::AddStringPredic(const char*) { RuntimeErrorBox("QZPrologSystem::AddStringPredic not Def."); }
