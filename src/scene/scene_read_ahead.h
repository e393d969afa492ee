#pragma once

// Reading a large scene text ahead on the loading threads. The text is taken
// into memory, or read where it is held already (a scene file mapped); the
// loading threads look in it for what may begin a plain
// object section ("{ object" with a header of name and material lines at most
// once each, and a model whose module is a PlainModelReader), and read each
// of them on its own into a stand-alone object. The scene's own reader still
// walks the text section by section on the calling thread: at a section that
// begins exactly where one read ahead does, it takes the object over and goes
// on after it; at any other it reads as it always does. A place that is no
// section start (inside a comment, say) is never reached by that walk, so
// what was read ahead there is dropped. A loading thread never touches the
// scene: it reads the text, the registry's model list (filled before any
// scene is made on it, and left alone while one is read) and what it makes.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "scene/cg_scanner.h"
#include "scene/plain_model_reader.h"

class CG_GraphicObject;
class CG_GraphicObjectModule;
class CG_ModelRegistry;
class GUniformObjectData;
class GeoInterface;

namespace zavo {

// " ", or "\t" "\n" "\v" "\f" "\r": what stands between sections.
inline bool IsBlankChar(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t'; }

class ScannerCursor;
class TaskGroup;

// The head of a plain object section read from held characters, standing
// after its "{": "object", a name and a material line, each at most once and
// each value an identifier (or none, for "name ;"), then "model", "{" and the
// model keyword. The texts point into the held characters.
struct HeldObjectHeader {
  bool named = false;         // there is a "name" line
  std::string_view name;      // its value; empty for "name ;"
  std::string_view material;  // empty: no "material" line
  std::string_view model;     // the model keyword
};
// False, the cursor moved, for any other head.
bool ReadHeldObjectHeader(ScannerCursor& text, HeldObjectHeader& header);

// A stream buffer over characters held elsewhere, read from any offset.
class HeldTextBuffer : public std::streambuf {
public:
  // Gives text[at, size).
  HeldTextBuffer(std::string_view text, std::size_t at);
  // The offset of the next character it gives.
  std::size_t Position() const { return static_cast<std::size_t>(gptr() - eback()); }
  void MoveTo(std::size_t offset);
  std::size_t Size() const { return static_cast<std::size_t>(egptr() - eback()); }
  const char* Begin() const { return eback(); }
};

// The scene's scanner over a held text: it tells where it stands in the text
// and goes on from a later offset.
class HeldTextScanner : public CGScanner {
public:
  HeldTextScanner(std::istream& in, HeldTextBuffer& buffer) : CGScanner(in), buffer_(buffer) {}
  // The offset of the token in view when it is the last one scanned, one
  // character long and followed by a character: a section's "{".
  // std::string::npos otherwise.
  std::size_t SingleTokenOffset() const;
  // The offset of the character after the token in view when it is the last
  // one scanned (the text's length at its end); std::string::npos otherwise.
  std::size_t AfterToken() const;
  // Standing on the single-character token at `from` (SingleTokenOffset),
  // goes on as if every token before offset `to` had been scanned: the line
  // count grows by lineFeeds, those of text[from + 2, to), and the character
  // at `to` becomes the look-ahead. Call Next next.
  void SkipTo(std::size_t to, int lineFeeds);
  // SkipTo, then Next. A lone "{" after blanks, with a character after it,
  // is taken straight from the held characters, as Next would scan it.
  void SkipToNext(std::size_t to, int lineFeeds);

private:
  HeldTextBuffer& buffer_;
};

// One object section read ahead. A large scene has one for each of its
// objects until the scene has taken them all.
struct AheadSection {
  std::size_t start = 0;  // the offset of its "{"
  std::size_t end = 0;    // the offset after its closing "}"
  int lineFeeds = 0;      // in text[start + 2, end)
  bool named = false;     // its header has a "name" line
  std::string_view material;  // in the held text: the material its header names; empty: none
  std::uint64_t nameHash = 0;  // NameIndexHash of the object's name, when it has one
  std::unique_ptr<CG_GraphicObject> object;   // with no material yet
  GUniformObjectData* uniform = nullptr;      // the object's material holder
};

class SceneReadAhead {
public:
  // With more than one loading thread and at least MinBytes() left in a
  // stream that can tell its length, starts the loading threads on the rest
  // of its text: taken from `whole` when that holds the stream's whole text
  // (not empty), else read from the stream into memory. Null otherwise,
  // having read nothing.
  static std::unique_ptr<SceneReadAhead> Start(std::istream& in, std::string_view whole,
                                               const CG_ModelRegistry& registry, GeoInterface* progress);
  // The least text read ahead. Below some megabytes one thread reads the
  // text sooner than the loading threads start, fill memory of their own
  // and hand their sections over: a scene of 10 000 objects (1.2 MB) loaded
  // in about 3 ms on one thread and in 5 to 7 ms read ahead on two to eight.
  static constexpr std::size_t kMinBytes = std::size_t{1} << 22;
  static std::size_t MinBytes();
  // Sets the least text read ahead (0: kMinBytes), so that a test reads
  // small texts ahead too.
  static void SetMinBytes(std::size_t bytes);

  // Reads the first `size` characters of `text`.
  SceneReadAhead(std::unique_ptr<char[]> text, std::size_t size, std::streampos origin, const CG_ModelRegistry& registry,
                 GeoInterface* progress);
  // Reads the text, held elsewhere for as long as this lives.
  SceneReadAhead(std::string_view text, std::streampos origin, const CG_ModelRegistry& registry,
                 GeoInterface* progress);
  SceneReadAhead(const SceneReadAhead&) = delete;
  SceneReadAhead& operator=(const SceneReadAhead&) = delete;
  // Stops the loading threads and waits for them.
  ~SceneReadAhead();

  // The stream over the held text that the scene's scanner reads, and its buffer.
  std::istream& Stream() { return stream_; }
  HeldTextBuffer& Buffer() { return buffer_; }
  // The section read ahead that begins at the offset, once the piece of text
  // it lies in is done (read here when no loading thread has begun it); null
  // when none was. The offsets asked must not decrease.
  AheadSection* At(std::size_t offset);
  // The sections after the one At gave last, in its piece, as far as it
  // holds them (none when At gave none); Advance(n) then makes the n-th of
  // them (from 1) the one given last.
  std::span<AheadSection> Following();
  void Advance(std::size_t count);
  // Leaves the original stream just after what the scanner took of the held text.
  void Leave(std::istream& in) const;

private:
  struct Piece;
  // The plain reader of a model keyword, the last one found kept.
  struct Modules {
    const CG_ModelRegistry& registry;
    const CG_GraphicObjectModule* last = nullptr;
    const PlainModelReader* plain = nullptr;
    std::string_view keyword{};  // the last one's keyword; empty: none
    const PlainModelReader* Plain(const char* keyword);
  };
  // Reads the first piece no thread has begun: false when there is none.
  bool ReadFreePiece();
  void ReadPiece(Piece& piece) const;
  // Cuts the text into pieces and starts the loading threads.
  void Begin();
  // The section at the buffer's position, read from the stream over it.
  bool ReadSectionAt(std::istream& in, HeldTextBuffer& buffer, Modules& modules, AheadSection& section) const;
  // The same straight from the characters, when every token of the section
  // reads there (ScannerCursor); false otherwise, the section untouched.
  bool ReadHeldSectionAt(std::size_t start, Modules& modules, AheadSection& section) const;

  std::unique_ptr<char[]> held_;  // null when the text is held elsewhere
  const std::string_view text_;          // in held_, when it is not
  HeldTextBuffer buffer_;
  std::istream stream_;
  const std::streampos origin_;
  const CG_ModelRegistry& registry_;
  GeoInterface* const progress_;
  std::size_t pieceBytes_ = 0;
  std::vector<std::unique_ptr<Piece>> pieces_;
  std::atomic<std::size_t> nextPiece_{0};
  Piece* lastAsked_ = nullptr;  // the piece of the section At gave last
  std::atomic<bool> stop_{false};
  std::unique_ptr<TaskGroup> group_;  // null: every piece is read when asked for
};

}  // namespace zavo
