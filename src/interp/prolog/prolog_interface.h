#pragma once

// The host link of a Prolog system: implemented by the embedding program (the
// editor's Prolog window, a test host) and installed in `PrologSystem::host`.

#include <filesystem>
#include <string>

class PrologInterface {
public:
  virtual ~PrologInterface() = default;

  // Nonzero when the user asked to stop the running search.
  virtual int Poll() = 0;
  // Nonzero when output is to stay on the stream it was written to.
  virtual int IsQuiet() = 0;
  // Shows a text in the host's Prolog window; the text arrives whole.
  virtual void Output(const std::string& text) = 0;
  // The directory that consult and reconsult read their files from.
  virtual std::filesystem::path LibraryDir() = 0;
  // The file that consult and reconsult read for "<name>.pro": by default
  // that name in LibraryDir (joined as texts, so that a name such as "/"
  // stays inside it), or in the working directory when LibraryDir is empty.
  // A host that looks in several places answers an empty path when none has
  // the file: the consult then reports "file not found: <name>.pro".
  virtual std::filesystem::path ConsultFile(const std::string& fileName) {
    const std::string dir = LibraryDir().string();
    return dir.empty() ? fileName : dir + "/" + fileName;
  }
  // Sets the flag that IsQuiet answers; a host without one ignores it.
  virtual void SetQuiet(int) {}
  // A report the user must see whatever the quiet flag (a clause that a
  // consult could not read): by default shown as Output shows text.
  virtual void Report(const std::string& text) { Output(text); }
};
