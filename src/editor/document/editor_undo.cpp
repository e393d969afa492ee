// The modified flag and the undo history: every UndoFreq-th change of a named
// document writes the whole scene as the next snapshot N.qzd/editor/undo/uNNNNN.qz
// and its number to N.qzd/editor/undo/index. Snapshots are a history kept on
// disk while the document is open: nothing reads them back, only the last
// kKeptSnapshots stay, and they go when the document is closed.

#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "editor/document/editor_document.h"

namespace {

// The last snapshot number in the index text: one integer of at least -1
// with nothing but white space around it; anything else counts as -1.
long long LastSnapshotNumber(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (begin < end && blank(*begin)) ++begin;
  while (end > begin && blank(end[-1])) --end;
  long long value = -1;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end || value < -1) return -1;
  // The next number must still be representable.
  if (value == std::numeric_limits<long long>::max()) return -1;
  return value;
}

std::string SnapshotFileName(long long number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  return "u" + digits + ".qz";
}

// The number of a snapshot's file name ("u" digits ".qz"); -1 for any other name.
long long SnapshotNumber(const std::string& fileName) {
  if (fileName.size() < 5 || fileName.front() != 'u' || fileName.compare(fileName.size() - 3, 3, ".qz") != 0) {
    return -1;
  }
  const char* begin = fileName.data() + 1;
  const char* end = fileName.data() + fileName.size() - 3;
  long long value = -1;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end || value < 0) return -1;
  return value;
}

std::filesystem::path UndoFolder(const char* documentName) {
  return std::filesystem::path(std::string(documentName) + ".qzd") / "editor" / "undo";
}

// Removes the snapshots of the folder numbered up to `last` (every one for
// the largest number), and the index too when asked. Other files stay.
void RemoveSnapshots(const std::filesystem::path& folder, long long last, bool index) {
  std::error_code error;
  std::vector<std::filesystem::path> doomed;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const long long number = SnapshotNumber(it->path().filename().string());
    if (number >= 0 && number <= last) doomed.push_back(it->path());
  }
  for (const std::filesystem::path& file : doomed) std::filesystem::remove(file, error);
  if (index) std::filesystem::remove(folder / "index", error);
}

}  // namespace

int EditorDocument::NotifyChange() {
  if (drag.mode != zavo::MouseMode::Select) return 0;
  BeginWait();
  return 1;
}

void EditorDocument::SetModified() {
  files.modified = 1;
  TakeUndoSnapshot();
  if (files.named == 1) {
    std::error_code ignored;
    std::filesystem::remove(DocumentFile(".qz_"), ignored);
  }
  EndWait();
}

void EditorDocument::TakeUndoSnapshot() {
  if (options.UseUndo == 0) return;
  if (files.named == 1) {
    SaveUndo(files.name.Text());
    return;
  }
  // A box on every change would stop the user at each step: the first one
  // says it, the status line repeats it.
  if (files.undoWarned == 0) {
    files.undoWarned = 1;
    Message(kNoUndoText);
  } else {
    Status(kNoUndoText);
  }
}

void EditorDocument::RemoveUndoSnapshots(const char* documentName) {
  if (documentName == nullptr || *documentName == '\0') return;
  const std::filesystem::path folder = UndoFolder(documentName);
  RemoveSnapshots(folder, std::numeric_limits<long long>::max(), true);
  // The folder goes when nothing else is left in it.
  std::error_code ignored;
  std::filesystem::remove(folder, ignored);
}

int EditorDocument::SaveUndo(const char* documentName) {
  if (options.UseUndo == 0 || documentName == nullptr || *documentName == '\0') return 0;
  ++files.undoCounter;
  if (files.undoCounter < options.UndoFreq) return 0;
  files.undoCounter = 0;
  Status("Saving data for undo");
  const std::filesystem::path folder = UndoFolder(documentName);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);

  const std::filesystem::path index = folder / "index";
  long long last = -1;
  if (std::ifstream in(index, std::ios::binary); in) {
    std::ostringstream text;
    text << in.rdbuf();
    last = LastSnapshotNumber(text.str());
  }
  // A damaged index must never make a snapshot replace an older one.
  long long number = last + 1;
  std::error_code error;
  while (std::filesystem::exists(folder / SnapshotFileName(number), error) ||
         std::filesystem::is_symlink(folder / SnapshotFileName(number), error)) {
    if (number == std::numeric_limits<long long>::max()) return 0;
    ++number;
  }
  const std::string indexText = std::to_string(number) + "\n";
  if (WriteDocumentFile(index, [&](std::ostream& out) { return static_cast<bool>(out << indexText); }) == 0) {
    return 0;
  }
  const int written = WriteDocumentFile(folder / SnapshotFileName(number), [&](std::ostream& out) {
    scene.Write(out);
    return static_cast<bool>(out);
  });
  // A copy of the whole scene per change: only the newest ones stay.
  if (written != 0 && number >= kKeptSnapshots) RemoveSnapshots(folder, number - kKeptSnapshots, false);
  return written;
}
