#include "scene/scene_read_ahead.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "foundation/name_index.h"
#include "foundation/parallel_for.h"
#include "foundation/scanner_cursor.h"
#include "foundation/task_group.h"
#include "scene/comm_data.h"
#include "scene/plain_model_reader.h"
#include "scene/registry.h"
#include "scene/section_header.h"
#include "scene/uniform_object_data.h"

namespace zavo {

namespace {

// How much text a loading thread takes at a time.
constexpr std::size_t kPieceBytes = std::size_t{1} << 13;

std::atomic<std::size_t> minBytes{0};  // 0: SceneReadAhead::kMinBytes

// Whether "{" at the offset is followed by blanks and the word "object": only
// there may an object section begin. (A section the scanner would see
// otherwise, with a comment between, is simply not read ahead.)
bool MayBeginObjectSection(std::string_view text, std::size_t at) {
  std::size_t p = at + 1;
  while (p < text.size() && IsBlankChar(text[p])) ++p;
  static constexpr char kWord[] = "object";
  constexpr std::size_t kLength = sizeof kWord - 1;
  if (text.size() - p <= kLength || text.compare(p, kLength, kWord) != 0) return false;
  const char after = text[p + kLength];
  return IsBlankChar(after) || after == ';';
}

}  // namespace

GUniformObjectData* PlainModelReader::UniformOf(CG_GraphicObject& object) const {
  return dynamic_cast<GUniformObjectData*>(&object);
}

bool ReadHeldObjectHeader(ScannerCursor& t, HeldObjectHeader& header) {
  if (!t.Keyword("object")) return false;
  HeaderLinesSeen seen;
  for (;;) {
    std::string_view word;
    if (!t.Identifier(word)) return false;
    if (word == kHeaderEnd) break;
    const HeaderKey* key = FindHeaderKey(kObjectHeader, word);
    if (key == nullptr || !key->plain || !seen.Note(key->line)) return false;
    if (key->line == HeaderLine::kName) {
      header.named = true;
      if (!t.AtSpecial(';') && !t.Identifier(header.name)) return false;
    } else if (!t.Identifier(header.material)) {
      return false;
    }
    if (!t.Special(';')) return false;
  }
  return t.Special('{') && t.Identifier(header.model);
}

HeldTextBuffer::HeldTextBuffer(std::string_view text, std::size_t at) {
  char* const begin = const_cast<char*>(text.data());
  setg(begin, begin + std::min(at, text.size()), begin + text.size());
}

void HeldTextBuffer::MoveTo(std::size_t offset) { setg(eback(), eback() + std::min(offset, Size()), egptr()); }

std::size_t HeldTextScanner::SingleTokenOffset() const {
  if (!ViewIsLastScanned() || LookAhead() < 0) return std::string::npos;
  const char* text = Text();
  if (text[0] == '\0' || text[1] != '\0') return std::string::npos;
  // The token's one character, then the look-ahead, were the last taken.
  const std::size_t position = buffer_.Position();
  return position >= 2 ? position - 2 : std::string::npos;
}

std::size_t HeldTextScanner::AfterToken() const {
  if (!ViewIsLastScanned()) return std::string::npos;
  return LookAhead() < 0 ? buffer_.Size() : buffer_.Position() - 1;
}

void HeldTextScanner::SkipTo(std::size_t to, int lineFeeds) {
  buffer_.MoveTo(to);
  line_ += lineFeeds;
  BeginInput();
  Read();
  EndInput();
}

void HeldTextScanner::SkipToNext(std::size_t to, int lineFeeds) {
  const char* const text = buffer_.Begin();
  const char* const after = ViewLoneBrace(text + std::min(to, buffer_.Size()), text + buffer_.Size(), lineFeeds);
  if (after == nullptr) {
    SkipTo(to, lineFeeds);
    Next();
    return;
  }
  buffer_.MoveTo(static_cast<std::size_t>(after - text) + 1);
}

struct SceneReadAhead::Piece {
  std::size_t from = 0;  // the offsets where its sections may start
  std::size_t to = 0;
  std::vector<AheadSection> sections;  // in the order of their starts, no room to spare
  // kFree, then kTaken by the one thread that reads it, then kDone.
  std::atomic<int> state{kFree};
  std::size_t cursor = 0;  // the first section not yet asked for
  static constexpr int kFree = 0;
  static constexpr int kTaken = 1;
  static constexpr int kDone = 2;

  bool Take() {
    int expected = kFree;
    return state.compare_exchange_strong(expected, kTaken, std::memory_order_acq_rel);
  }
};

std::size_t SceneReadAhead::MinBytes() {
  const std::size_t bytes = minBytes.load(std::memory_order_relaxed);
  return bytes != 0 ? bytes : kMinBytes;
}

void SceneReadAhead::SetMinBytes(std::size_t bytes) { minBytes.store(bytes, std::memory_order_relaxed); }

std::unique_ptr<SceneReadAhead> SceneReadAhead::Start(std::istream& in, std::string_view whole,
                                                      const CG_ModelRegistry& registry, GeoInterface* progress) {
  if (LoadingThreads() < 2) return nullptr;
  std::streambuf* source = in.rdbuf();
  if (source == nullptr) return nullptr;
  const std::streampos origin = source->pubseekoff(0, std::ios::cur, std::ios::in);
  if (origin == std::streampos(-1)) return nullptr;
  if (!whole.empty()) {
    // The text held already: nothing is copied.
    const auto at = static_cast<std::size_t>(static_cast<std::streamoff>(origin));
    if (at > whole.size() || whole.size() - at < MinBytes()) return nullptr;
    try {
      return std::make_unique<SceneReadAhead>(whole.substr(at), origin, registry, progress);
    } catch (...) {
      return nullptr;
    }
  }
  const std::streampos last = source->pubseekoff(0, std::ios::end, std::ios::in);
  if (source->pubseekpos(origin, std::ios::in) != origin || last == std::streampos(-1)) return nullptr;
  const std::streamoff length = last - origin;
  if (length < static_cast<std::streamoff>(MinBytes())) return nullptr;
  try {
    // The characters are read straight into memory that nothing else writes
    // first; a byte beyond the length it had at first takes what came after,
    // if anything did.
    std::size_t capacity = static_cast<std::size_t>(length) + 1;
    auto text = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t size = 0;
    for (;;) {
      const std::streamsize got = source->sgetn(text.get() + size, static_cast<std::streamsize>(capacity - size));
      if (got <= 0) break;
      size += static_cast<std::size_t>(got);
      if (size < capacity) continue;
      capacity *= 2;
      auto more = std::make_unique_for_overwrite<char[]>(capacity);
      std::memcpy(more.get(), text.get(), size);
      text = std::move(more);
    }
    return std::make_unique<SceneReadAhead>(std::move(text), size, origin, registry, progress);
  } catch (...) {
    // Read as usual, from where it was.
    source->pubseekpos(origin, std::ios::in);
    return nullptr;
  }
}

SceneReadAhead::SceneReadAhead(std::unique_ptr<char[]> text, std::size_t size, std::streampos origin,
                               const CG_ModelRegistry& registry, GeoInterface* progress)
    : SceneReadAhead(std::string_view(text.get(), size), origin, registry, progress) {
  // The text read is held here from now on; the view above is of it.
  held_ = std::move(text);
}

SceneReadAhead::SceneReadAhead(std::string_view text, std::streampos origin, const CG_ModelRegistry& registry,
                               GeoInterface* progress)
    : text_(text),
      buffer_(text_, 0),
      stream_(&buffer_),
      origin_(origin),
      registry_(registry),
      progress_(progress),
      pieceBytes_(kPieceBytes) {
  Begin();
}

void SceneReadAhead::Begin() {
  const std::size_t count = (text_.size() + pieceBytes_ - 1) / pieceBytes_;
  pieces_.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    auto piece = std::make_unique<Piece>();
    piece->from = k * pieceBytes_;
    piece->to = std::min(text_.size(), piece->from + pieceBytes_);
    pieces_.push_back(std::move(piece));
  }
  const int helpers = LoadingThreads() - 1;
  if (helpers < 1) return;
  try {
    group_ = std::make_unique<TaskGroup>(static_cast<std::size_t>(helpers), [this](std::size_t) {
      while (ReadFreePiece()) {
      }
    });
  } catch (...) {
    // Without the threads each piece is read when it is asked for.
    group_.reset();
  }
}

SceneReadAhead::~SceneReadAhead() {
  stop_.store(true, std::memory_order_relaxed);
  if (group_) group_->Cancel();
}

bool SceneReadAhead::ReadFreePiece() {
  for (std::size_t k = nextPiece_.fetch_add(1); k < pieces_.size(); k = nextPiece_.fetch_add(1)) {
    if (pieces_[k]->Take()) {
      ReadPiece(*pieces_[k]);
      return true;
    }
  }
  return false;
}

void SceneReadAhead::ReadPiece(Piece& piece) const {
  // The sections are gathered in the thread's own list, kept from piece to
  // piece, and the piece keeps just as many as it has: every piece's list
  // stays until the scene has taken its sections.
  thread_local std::vector<AheadSection> found;
  found.clear();
  try {
    HeldTextBuffer buffer(text_, piece.from);
    std::istream in(&buffer);
    Modules modules{registry_};
    std::size_t at = piece.from;
    while (at < piece.to && !stop_.load(std::memory_order_relaxed)) {
      const void* brace = std::memchr(text_.data() + at, '{', piece.to - at);
      if (brace == nullptr) break;
      const std::size_t start = static_cast<std::size_t>(static_cast<const char*>(brace) - text_.data());
      at = start + 1;
      if (!MayBeginObjectSection(text_, start)) continue;
      AheadSection section;
      if (!ReadHeldSectionAt(start, modules, section)) {
        section = AheadSection();
        buffer.MoveTo(start);
        if (!ReadSectionAt(in, buffer, modules, section)) continue;
      }
      found.push_back(std::move(section));
    }
  } catch (...) {
    // What was read so far stands; the rest is read as usual.
  }
  try {
    piece.sections.reserve(found.size());
    for (AheadSection& section : found) piece.sections.push_back(std::move(section));
  } catch (...) {
    // The sections not kept are read as usual.
  }
  found.clear();
  piece.state.store(Piece::kDone, std::memory_order_release);
  piece.state.notify_all();
}

const PlainModelReader* SceneReadAhead::Modules::Plain(const char* keyword) {
  const CG_GraphicObjectModule* module = FindModule(registry.modelModules, keyword);
  if (module != last) {
    last = module;
    plain = dynamic_cast<const PlainModelReader*>(module);
    const char* const own = module != nullptr ? module->Keyword() : nullptr;
    this->keyword = own != nullptr ? std::string_view(own) : std::string_view();
  }
  return plain;
}

bool SceneReadAhead::ReadSectionAt(std::istream& in, HeldTextBuffer& buffer, Modules& modules,
                                   AheadSection& section) const {
  // A scanner of its own from the section's start, as the scene's scanner
  // stands there.
  const std::size_t start = buffer.Position();
  HeldTextScanner s(in, buffer);
  s.Next();
  if (!TokenIs(s, "{")) return false;
  s.Next();
  if (!TokenIs(s, "object")) return false;
  s.Next();
  // The header, as CG_GraphicScene::ReadObjectHeader reads it, when it holds
  // nothing but plain lines, each at most once.
  CG_GraphicObjectCommData data;
  HeaderLinesSeen seen;
  while (s.Text() != kHeaderEnd) {
    const HeaderKey* key = FindHeaderKey(kObjectHeader, s.Text());
    if (key == nullptr || !key->plain || !seen.Note(key->line)) return false;
    s.Next();
    if (key->line == HeaderLine::kName) {
      if (!TokenIs(s, ";")) {
        if (s.Kind() != kTokenIdentifier) return false;
        data.name = s.Text();
        s.Next();
      }
      section.named = true;
    } else {
      if (s.Kind() != kTokenIdentifier) return false;
      // The material's name as it stands in the held text.
      const std::size_t after = s.AfterToken();
      const std::size_t length = std::strlen(s.Text());
      if (after == std::string::npos || after < length || text_.compare(after - length, length, s.Text()) != 0) {
        return false;
      }
      section.material = text_.substr(after - length, length);
      s.Next();
    }
    if (!TokenIs(s, ";")) return false;
    s.Next();
  }
  s.Next();
  if (!TokenIs(s, "{")) return false;
  s.Next();
  const PlainModelReader* plain = modules.Plain(s.Text());
  if (plain == nullptr) return false;
  s.Next();
  std::unique_ptr<CG_GraphicObject> object = plain->ReadPlain(s, data, progress_);
  if (!object) return false;
  GUniformObjectData* uniform = plain->UniformOf(*object);
  if (uniform == nullptr || uniform->material != nullptr || !TokenIs(s, "}")) return false;
  const std::size_t end = s.AfterToken();
  if (end == std::string::npos || end < start + 2) return false;
  section.start = start;
  section.end = end;
  section.lineFeeds = static_cast<int>(std::count(text_.data() + start + 2, text_.data() + end, '\n'));
  if (const char* name = object->name.Text(); name != nullptr) section.nameHash = NameIndexHash(name);
  section.object = std::move(object);
  section.uniform = uniform;
  return true;
}

bool SceneReadAhead::ReadHeldSectionAt(std::size_t start, Modules& modules, AheadSection& section) const {
  const char* const text = text_.data();
  const char* const end = text + text_.size();
  ScannerCursor t(text + start + 1, end, kStandardScannerConfig.classTable);
  HeldObjectHeader header;
  if (!ReadHeldObjectHeader(t, header)) return false;
  // The module found last, when the keyword is its own; else looked for.
  const PlainModelReader* plain = modules.plain;
  if (modules.keyword.empty() || header.model != modules.keyword) {
    char keyword[256];
    if (header.model.size() >= sizeof keyword) return false;
    header.model.copy(keyword, header.model.size());
    keyword[header.model.size()] = '\0';
    plain = modules.Plain(keyword);
  }
  if (plain == nullptr) return false;
  CG_GraphicObjectCommData data;
  if (!header.name.empty()) {
    char* name = new char[header.name.size() + 1];
    header.name.copy(name, header.name.size());
    name[header.name.size()] = '\0';
    data.name = charString(name, 1);
  }
  std::unique_ptr<CG_GraphicObject> object = plain->ReadHeld(t, data, progress_);
  if (!object || !t.Special('}') || t.Position() == end) return false;
  GUniformObjectData* uniform = plain->UniformOf(*object);
  if (uniform == nullptr || uniform->material != nullptr) return false;
  section.start = start;
  section.end = static_cast<std::size_t>(t.Position() - text);
  // The line feeds after the character that follows the "{".
  section.lineFeeds = t.LineFeeds() - (text[start + 1] == '\n' ? 1 : 0);
  section.named = header.named;
  section.material = header.material;
  if (const char* name = object->name.Text(); name != nullptr) section.nameHash = NameIndexHash(name);
  section.object = std::move(object);
  section.uniform = uniform;
  return true;
}

AheadSection* SceneReadAhead::At(std::size_t offset) {
  // The commonest: the section after the one given last, in the same piece.
  if (lastAsked_ != nullptr) {
    Piece& last = *lastAsked_;
    const std::size_t next = last.cursor + 1;
    if (next < last.sections.size() && last.sections[next].start == offset) {
      last.cursor = next;
      return &last.sections[next];
    }
  }
  const std::size_t k = offset / pieceBytes_;
  if (k >= pieces_.size()) return nullptr;
  Piece& piece = *pieces_[k];
  // A piece no loading thread has begun yet is read here, at once; while a
  // loading thread reads it, the next piece none has begun is read here.
  if (piece.Take()) ReadPiece(piece);
  while (piece.state.load(std::memory_order_acquire) != Piece::kDone) {
    if (!ReadFreePiece()) piece.state.wait(Piece::kTaken, std::memory_order_acquire);
  }
  while (piece.cursor < piece.sections.size() && piece.sections[piece.cursor].start < offset) ++piece.cursor;
  if (piece.cursor == piece.sections.size() || piece.sections[piece.cursor].start != offset) return nullptr;
  lastAsked_ = &piece;
  return &piece.sections[piece.cursor];
}

std::span<AheadSection> SceneReadAhead::Following() {
  if (lastAsked_ == nullptr) return {};
  return std::span<AheadSection>(lastAsked_->sections).subspan(lastAsked_->cursor + 1);
}

void SceneReadAhead::Advance(std::size_t count) {
  if (lastAsked_ != nullptr) lastAsked_->cursor += count;
}

void SceneReadAhead::Leave(std::istream& in) const {
  if (std::streambuf* source = in.rdbuf(); source != nullptr) {
    source->pubseekpos(origin_ + static_cast<std::streamoff>(buffer_.Position()), std::ios::in);
  }
}

}  // namespace zavo
