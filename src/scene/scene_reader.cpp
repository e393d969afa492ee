// Reading scene texts: the section loop, the object and lamp headers, the
// model dispatch by keyword, the lamp conversion and the error record.

#include <algorithm>
#include <cstring>
#include <locale>
#include <optional>
#include <sstream>
#include <string>

#include "foundation/number_text.h"
#include "foundation/path_resolver.h"
#include "foundation/scanner_cursor.h"
#include "foundation/user_break.h"
#include "geometry/bitmap_manager.h"
#include "scene/cg_scanner.h"
#include "scene/find_by_keyword.h"
#include "scene/plain_model_reader.h"
#include "scene/scene.h"
#include "scene/scene_read_ahead.h"
#include "scene/section_header.h"
#include "scene/uniform_object_data.h"

namespace {

using zavo::TokenIs;

std::string Concat(const char* head, const char* text) {
  return std::string(head) + (text != nullptr ? text : "");
}

// Shows head and text as one status text. A scene of many objects gives one
// per object: the usual short ones are put together on the stack.
void ShowStatus(CG_GraphicSystemInterface& shown, const char* head, const char* text) {
  if (!shown.ShowsStatus()) return;
  char joined[128];
  const std::size_t headLength = std::strlen(head);
  const std::size_t textLength = text != nullptr ? std::strlen(text) : 0;
  if (headLength + textLength >= sizeof joined) {
    shown.Status(Concat(head, text).c_str());
    return;
  }
  std::memcpy(joined, head, headLength);
  if (textLength != 0) std::memcpy(joined + headLength, text, textLength);
  joined[headLength + textLength] = '\0';
  shown.Status(joined);
}

// The value of a "name" line. Objects and lamps without a name are written
// as "name ;", so a ";" right after the keyword is an empty name, not the
// value; the scanner is left on the ";" either way.
charString ReadHeaderName(ScannerMemo& s) {
  if (TokenIs(s, ";")) return charString();
  charString value(s.Text());
  s.Next();
  return value;
}

// Candidates for the camera of a "{ vrc" section: "camera", then "camera_1"
// up to "camera_999999".
constexpr int kLastCameraNumber = 999999;

// The program's break (a clock read) is asked for at the first section and
// at every 64th after it: a few microseconds of sections between.
constexpr unsigned kSectionsPerBreakCheck = 64;

// How deep model blocks may nest inside each other.
constexpr int kMaxModelDepth = 200;

// The tessellation of the object and of its children.
std::int64_t TessellationOf(CG_GraphicObject& object, int depth) {
  std::int64_t sum = object.TessellationVertices();
  Seq<CG_GraphicObject*> children;
  if (depth < kMaxModelDepth && object.GetChildren(children)) {
    for (std::uint32_t i = 0; i < children.Count(); ++i) {
      if (children[i] != nullptr) sum += TessellationOf(*children[i], depth + 1);
    }
  }
  return sum;
}

}  // namespace

int CG_GraphicScene::Load(std::istream& in) {
  Clear();
  return Get(in);
}

int CG_GraphicScene::Load(std::istream& in, std::string_view whole) {
  struct Holding {
    Holding(std::string_view& held, std::string_view text) : h(held) { h = text; }
    ~Holding() { h = {}; }
    std::string_view& h;
  } holding(heldWhole_, whole);
  return Load(in);
}

int CG_GraphicScene::Get(std::istream& in) {
  // Reading may convert objects (mesh booleans, tessellations): they stop at
  // the user's break too.
  const zavo::BreakWatch watch;
  errorCode_ = 0;
  errorMessage_ = nullptr;
  errorLine_ = 0;
  errorToken_.clear();
  // A large text of the outermost read is read ahead on the loading threads.
  std::unique_ptr<zavo::SceneReadAhead> ahead;
  if (!reading_) readLength_ = 0;
  if (!reading_) ahead = zavo::SceneReadAhead::Start(in, heldWhole_, *registry_, interface_);
  // The outermost read takes plain object sections from the characters held.
  struct Held {
    Held(CG_GraphicScene& scene, CGScanner& scanner) : s(scene), outermost(!scene.reading_) {
      if (!outermost) return;
      s.heldScanner_ = &scanner;
      s.heldModule_ = nullptr;
      s.heldPlain_ = nullptr;
      s.heldMaterial_ = nullptr;
    }
    ~Held() {
      if (outermost) s.heldScanner_ = nullptr;
    }
    CG_GraphicScene& s;
    const bool outermost;
  };
  if (!ahead) {
    // The length of the text, for the name index's room (the stream's, also
    // when the text is held: a text too small to read ahead is read from it).
    if (std::streambuf* source = in.rdbuf(); !reading_ && source != nullptr) {
      const std::streampos origin = source->pubseekoff(0, std::ios::cur, std::ios::in);
      if (origin != std::streampos(-1)) {
        const std::streampos last = source->pubseekoff(0, std::ios::end, std::ios::in);
        if (source->pubseekpos(origin, std::ios::in) == origin && last != std::streampos(-1) && last > origin) {
          readLength_ = static_cast<std::size_t>(last - origin);
        }
      }
    }
    CGScanner scanner(in);
    const Held held(*this, scanner);
    return ReadText(scanner);
  }
  zavo::HeldTextScanner scanner(ahead->Stream(), ahead->Buffer());
  const Held held(*this, scanner);
  struct Ahead {
    Ahead(CG_GraphicScene& scene, zavo::SceneReadAhead& ahead, zavo::HeldTextScanner& scanner) : s(scene) {
      s.readAhead_ = &ahead;
      s.readAheadScanner_ = &scanner;
    }
    ~Ahead() {
      s.readAhead_ = nullptr;
      s.readAheadScanner_ = nullptr;
    }
    CG_GraphicScene& s;
  };
  int ok = 0;
  {
    const Ahead taking(*this, *ahead, scanner);
    ok = ReadText(scanner);
  }
  ahead->Leave(in);
  return ok;
}

int CG_GraphicScene::ReadText(ScannerMemo& scanner) {
  // The name index of the objects for this read (the outermost one, when reads
  // nest); the first of equal names wins, as in the list.
  struct Reading {
    Reading(CG_GraphicScene& scene, const ScannerMemo& scanner)
        : s(scene), outermost(!scene.reading_), outerScanner(scene.readingScanner_) {
      s.readingScanner_ = &scanner;
      if (!outermost) return;
      s.recordedErrors_.clear();
      s.readRenames_.clear();
      s.readingIndex_.Clear();
      s.readingReserved_ = kFirstReadingReserve;
      s.tessellationVertices_ = 0;
      for (CG_GraphicObject& object : s.objects_) {
        if (object.name.Text() != nullptr) s.readingIndex_.Insert(&object);
        s.tessellationVertices_ += TessellationOf(object, 0);
      }
      s.reading_ = true;
    }
    ~Reading() {
      s.readingScanner_ = outerScanner;
      if (!outermost) return;
      s.reading_ = false;
      s.readingIndex_.Clear();
    }
    CG_GraphicScene& s;
    const bool outermost;
    const ScannerMemo* outerScanner;
  } reading(*this, scanner);
  int ok = 0;
  try {
    scanner.Next();
    ok = ReadSection(scanner);
  } catch (...) {
    // A texture image that does not load, or a reader module that throws,
    // ends the read like any failing step; the program goes on.
    ok = 0;
  }
  if (ok) return 1;
  if (scanner.TokenCut()) {
    SetError(1, "Token too long");
  } else if (errorCode_ == 0) {
    SetError(1, "Generic Error");
  }
  errorLine_ = scanner.TokenLine();
  if (scanner.Kind() != zavo::kTokenError && scanner.Text() != nullptr) {
    // A NUL byte is a token of no text: shown as the escape that names it,
    // not taken for the end of the text.
    errorToken_ = scanner.Text()[0] != '\0' ? scanner.Text() : "\\0";
  }
  return 0;
}

int CG_GraphicScene::ReadSection(ScannerMemo& s) {
  viewSection_ = 0;
  for (unsigned section = 0;; ++section) {
    if (interface_->UserBreak() || (section % kSectionsPerBreakCheck == 0 && zavo::BreakRequested())) return 0;
    if (TokenIs(s, ".")) {
      s.Next();
      return 1;
    }
    if (!Expect(s, '{')) return 0;
    if (readAhead_ != nullptr) {
      // Sections taken after this one ask for the break themselves: -1 when
      // one came.
      const int taken = TakeReadAheadSection(s, section);
      if (taken < 0) return 0;
      if (taken != 0) continue;
    }
    if (const int taken = TakeHeldSection(s, section); taken != 0) {
      if (taken < 0) return 0;
      continue;
    }
    s.Next();
    interface_->Status(s.Text());
    int ok = 0;
    if (TokenIs(s, "vrc")) {
      ok = ReadViewSection(s);
    } else if (TokenIs(s, "param")) {
      ok = ReadParamSection(s);
    } else if (TokenIs(s, "texture")) {
      s.Next();
      ok = ReadTexture(s);
    } else if (TokenIs(s, "material")) {
      ok = ReadMaterialSection(s);
    } else if (TokenIs(s, "object")) {
      ok = ReadObjectSection(s);
    } else if (TokenIs(s, "lamp")) {
      ok = ReadLampSection(s);
    } else {
      SetError(3, "Unknown section");
      return 0;
    }
    if (!ok) return 0;
  }
}

int CG_GraphicScene::ReadViewSection(ScannerMemo& s) {
  s.Next();
  CG_ViewReference view;
  if (!view.Read(s)) return 0;
  viewReference_ = view;

  std::string cameraName = "camera";
  if (FindObject(cameraName.c_str()) != nullptr) {
    for (int i = 1; i <= kLastCameraNumber; ++i) {
      cameraName = "camera_" + std::to_string(i);
      if (FindObject(cameraName.c_str()) == nullptr) break;
    }
  }
  CG_GraphicObjectCommData data;
  data.name = cameraName.c_str();
  std::unique_ptr<CG_GraphicObject> camera = registry_->NewCamera(data, view);
  if (!camera) return 0;
  CG_GraphicObject* added = camera.get();
  // Only when every candidate name is taken does the camera not go in.
  if (!AddObject(std::move(camera))) return 0;
  currentCamera_ = added;
  param_.CameraInUse = cameraName.c_str();
  viewSection_ = 1;
  return 1;
}

int CG_GraphicScene::ReadParamSection(ScannerMemo& s) {
  s.Next();
  GParam read = param_;
  if (!read.Read(s)) return 0;
  param_ = read;
  return 1;
}

int CG_GraphicScene::ReadMaterialSection(ScannerMemo& s) {
  s.Next();
  std::unique_ptr<CG_NamedMaterial> material = ReadMaterial(s);
  if (!material) return 0;
  // A material the scene has already keeps its model; what is lost is told
  // only when the two differ ("standard" comes with every scene).
  if (const CG_NamedMaterial* listed = materials_.Find(material->name.Text()); listed != nullptr) {
    std::ostringstream mine, theirs;
    listed->Write(mine);
    material->Write(theirs);
    if (mine.str() != theirs.str()) {
      readRenames_.push_back({material->name.Text(), {}, zavo::ReadRename::Kind::Material});
    }
  }
  materials_.AddIfNew(material.release());
  if (!Expect(s, '}')) return 0;
  s.Next();
  return 1;
}

int CG_GraphicScene::ReadObjectSection(ScannerMemo& s) {
  s.Next();
  CG_GraphicObjectCommData data;
  if (!ReadObjectHeader(s, data)) return 0;
  std::unique_ptr<CG_GraphicObject> object = ReadModel(s, data);
  if (!object) return 0;
  if (!Expect(s, '}')) return 0;
  s.Next();
  AddSectionObject(std::move(object));
  return 1;
}

void CG_GraphicScene::AddSectionObject(std::unique_ptr<CG_GraphicObject> object, const std::uint64_t* nameHash) {
  CG_GraphicObject* added = object.get();
  // A name already in the scene keeps the first object (unless the options
  // rename the new one); reading goes on. The camera's name is compared only
  // past its first character.
  if (!AddReadObject(std::move(object), nameHash)) return;
  const char* const camera = param_.CameraInUse.Text();
  const char* const name = added->name.Text();
  if (camera != nullptr && name != nullptr && *name == *camera && param_.CameraInUse == name) {
    currentCamera_ = added;
  }
}

int CG_GraphicScene::TakeReadAheadSection(ScannerMemo& s, unsigned& section) {
  if (&s != readAheadScanner_) return 0;
  const std::size_t at = readAheadScanner_->SingleTokenOffset();
  if (at == std::string::npos) return 0;
  zavo::AheadSection* ahead = readAhead_->At(at);
  if (ahead == nullptr || !ahead->object) return 0;
  // First what would make the section fail, with nothing changed yet.
  CG_NamedMaterial* material = nullptr;
  std::int64_t vertices = 0;
  if (!AheadSectionFits(*ahead, material, vertices)) return 0;
  // The sections that follow in the same piece of text, with nothing but
  // blanks before each one's "{", are taken in the same go: the scanner is
  // set once, after the last one, as section after section would have left
  // it, and the break is asked for before each one as ReadSection asks.
  const char* const text = readAhead_->Buffer().Begin();
  const std::size_t size = readAhead_->Buffer().Size();
  // The end of the last section taken, and the line feeds of text[at + 2, end);
  // the same for the one before it (none yet: npos).
  std::size_t end = at;
  int lineFeeds = 0;
  std::size_t before = std::string::npos;
  int lineFeedsBefore = 0;
  int lastLineFeeds = 0;  // those of the last section taken, after its "{" and the character after
  // The scanner after the last section taken. With two taken or more, the
  // "{" after the one before it is placed first, so that the scanner's ring
  // holds the same two tokens as after the sections one by one.
  // The sections after it in its piece; those taken of them.
  const std::span<zavo::AheadSection> following = readAhead_->Following();
  std::size_t followed = 0;
  auto leave = [&] {
    readAhead_->Advance(followed);
    if (before != std::string::npos) {
      readAheadScanner_->SkipToNext(before, lineFeedsBefore);
      readAheadScanner_->SkipToNext(end, lastLineFeeds);
    } else {
      readAheadScanner_->SkipToNext(end, lineFeeds);
    }
  };
  int taken = 1;
  try {
    for (;;) {
      // The name index's slot of a section a little further on is fetched
      // while this one is added, and so is its object.
      constexpr std::size_t kPrefetchSections = 4;
      if (followed + kPrefetchSections <= following.size()) {
        const zavo::AheadSection* later = &following[followed + kPrefetchSections - 1];
        readingIndex_.Prefetch(later->nameHash);
        // And the head of its object, which the section's taking writes (its
        // material, its links in the list).
        if (later->object) __builtin_prefetch(later->object.get(), 1);
      }
      // What ReadSection, ReadObjectHeader, ReadModel and ReadObjectSection do.
      std::unique_ptr<CG_GraphicObject> object = std::move(ahead->object);
      interface_->Status("object");
      if (ahead->named) ShowStatus(*interface_, "object ", object->name.Text());
      ahead->uniform->material = material;
      tessellationVertices_ += vertices;
      if (end != at) {
        before = end;
        lineFeedsBefore = lineFeeds;
        // The blanks before its "{" and the character after that.
        lineFeeds += static_cast<int>(std::count(text + end, text + ahead->start + 2, '\n'));
      }
      end = ahead->end;
      lastLineFeeds = ahead->lineFeeds;
      lineFeeds += lastLineFeeds;
      if (ahead->named && readingIndex_.Size() >= readingReserved_) ReserveReadingNames(end, size);
      AddSectionObject(std::move(object), &ahead->nameHash);
      // The next section, when only blanks stand between, and it has a
      // character after its "{" (which the scanner takes as its look-ahead).
      if (followed == following.size()) break;
      zavo::AheadSection* const next = &following[followed];
      if (!next->object || next->start + 2 > size) break;
      const char* p = text + end;
      const char* const brace = text + next->start;
      while (p < brace && zavo::IsBlankChar(*p)) ++p;
      if (p != brace) break;
      if (!AheadSectionFits(*next, material, vertices)) break;
      ++section;
      if (interface_->UserBreak() || (section % kSectionsPerBreakCheck == 0 && zavo::BreakRequested())) {
        taken = -1;
        break;
      }
      ahead = next;
      ++followed;
    }
  } catch (...) {
    leave();
    throw;
  }
  leave();
  return taken;
}

bool CG_GraphicScene::AheadSectionFits(const zavo::AheadSection& ahead, CG_NamedMaterial*& material,
                                       std::int64_t& vertices) {
  material = nullptr;
  if (!ahead.material.empty()) {
    material = HeldMaterial(ahead.material);
    if (material == nullptr) return false;
  }
  if (modelDepth_ >= kMaxModelDepth) return false;
  vertices = ahead.object->TessellationVertices();
  return tessellationVertices_ + vertices <= zavo::kMaxSceneTessellationVertices;
}

void CG_GraphicScene::ReserveReadingNames(std::size_t at, std::size_t size, std::size_t most) {
  // As many names again in the rest of the text as in the part read, for as
  // many characters, and a margin; guessed again should they run out.
  const std::size_t names = readingIndex_.Size();
  const double rest = static_cast<double>(size - at) / static_cast<double>(at);
  std::size_t ahead = static_cast<std::size_t>(static_cast<double>(names) * rest);
  if (ahead > most) ahead = most;
  readingReserved_ = names + ahead + ahead / 8 + 64;
  readingIndex_.Reserve(readingReserved_);
}

int CG_GraphicScene::TakeHeldSection(ScannerMemo& s, unsigned& section) {
  if (&s != heldScanner_ || modelDepth_ >= kMaxModelDepth) return 0;
  const char* from = nullptr;
  const char* end = nullptr;
  if (!heldScanner_->HeldFromLookAhead(from, end)) return 0;
  // First the whole section, with nothing changed yet.
  std::optional<zavo::ScannerCursor> t(std::in_place, from, end, zavo::kStandardScannerConfig.classTable);
  bool named = false;
  std::int64_t vertices = 0;
  std::uint64_t nameHash = 0;
  std::unique_ptr<CG_GraphicObject> object = ReadHeldSection(*t, end, named, vertices, nameHash);
  if (!object) return 0;
  // Without sections read ahead, the sections that follow, with nothing but
  // blanks before each one's "{", are taken in the same go, as
  // TakeReadAheadSection takes them: the scanner is set once, after the last
  // one, and the break is asked for before each one as ReadSection asks.
  // The end of the last section taken, and the line feeds after its
  // look-ahead (the character after its "{"); the end of the one before it
  // (none yet: null), and the line feeds after the first one's look-ahead up
  // to there; the same up to the end of the last one.
  const char* last = nullptr;
  int lastLineFeeds = 0;
  const char* before = nullptr;
  int lineFeedsBefore = 0;
  int lineFeeds = 0;
  // The look-ahead of the section being taken.
  const char* lookAhead = from;
  auto leave = [&] {
    // The look-ahead's own line feed was counted when it was read. With two
    // taken or more, the "{" after the one before the last is placed first,
    // so that the scanner's ring holds the same two tokens as after the
    // sections one by one.
    if (before != nullptr) heldScanner_->SkipHeldToNext(before, lineFeedsBefore);
    heldScanner_->SkipHeldToNext(last, lastLineFeeds);
  };
  int taken = 1;
  try {
    for (;;) {
      // Then what ReadSection, ReadObjectHeader, ReadModel and ReadObjectSection do.
      interface_->Status("object");
      if (named) ShowStatus(*interface_, "object ", object->name.Text());
      tessellationVertices_ += vertices;
      last = t->Position();
      lastLineFeeds = t->LineFeeds() - (*lookAhead == '\n' ? 1 : 0);
      lineFeeds += lastLineFeeds;
      if (named && readingIndex_.Size() >= readingReserved_) {
        if (!heldWhole_.empty() && heldWhole_.data() < lookAhead && last <= heldWhole_.data() + heldWhole_.size()) {
          ReserveReadingNames(static_cast<std::size_t>(last - heldWhole_.data()), heldWhole_.size());
        } else if (readLength_ != 0) {
          // Where the text stands is not known here: taken as if every name so
          // far had a section of this one's length, and the guess kept to a
          // step of at most 16 times the names so far.
          const auto length = static_cast<std::size_t>(last - lookAhead) + 1;
          const std::size_t names = readingIndex_.Size();
          const std::size_t at = names * length < readLength_ ? names * length : readLength_;
          ReserveReadingNames(at, readLength_, 16 * names);
        }
      }
      // The object's name is the header's, hashed already.
      AddSectionObject(std::move(object), nameHash != 0 ? &nameHash : nullptr);
      if (readAhead_ != nullptr) break;
      // The next section: blanks, its "{" and a character after it.
      zavo::ScannerCursor blanks(last, end, zavo::kStandardScannerConfig.classTable);
      if (!blanks.Special('{') || blanks.Position() == end) break;
      const char* const next = blanks.Position();
      t.emplace(next, end, zavo::kStandardScannerConfig.classTable);
      object = ReadHeldSection(*t, end, named, vertices, nameHash);
      if (!object) break;
      ++section;
      if (interface_->UserBreak() || (section % kSectionsPerBreakCheck == 0 && zavo::BreakRequested())) {
        taken = -1;
        break;
      }
      before = last;
      lineFeedsBefore = lineFeeds;
      lineFeeds += blanks.LineFeeds() + (*next == '\n' ? 1 : 0);
      lookAhead = next;
    }
  } catch (...) {
    leave();
    throw;
  }
  leave();
  return taken;
}

std::unique_ptr<CG_GraphicObject> CG_GraphicScene::ReadHeldSection(zavo::ScannerCursor& t, const char* end, bool& named,
                                                                  std::int64_t& vertices, std::uint64_t& nameHash) {
  zavo::HeldObjectHeader header;
  if (!zavo::ReadHeldObjectHeader(t, header)) return nullptr;
  // The texts are at most a few hundred characters (the cursor takes no longer token).
  char text[256];
  auto terminated = [&text](std::string_view word) {
    if (word.size() >= sizeof text) return false;
    word.copy(text, word.size());
    text[word.size()] = '\0';
    return true;
  };
  CG_GraphicObjectCommData data;
  if (!header.material.empty()) {
    data.material = HeldMaterial(header.material);
    if (data.material == nullptr) return nullptr;
  }
  if (!terminated(header.model)) return nullptr;
  const zavo::PlainModelReader* plain = HeldPlainReader(text);
  if (plain == nullptr) return nullptr;
  if (!header.name.empty()) {
    char* name = new char[header.name.size() + 1];
    header.name.copy(name, header.name.size());
    name[header.name.size()] = '\0';
    data.name = charString(name, 1);
    // The slot the name goes to is a miss in a large index: fetched now, it
    // is there once the model is read.
    nameHash = NameIndexHash(name);
    readingIndex_.Prefetch(nameHash);
  } else {
    nameHash = 0;
  }
  std::unique_ptr<CG_GraphicObject> object = plain->ReadHeld(t, data, interface_);
  // The section's "}", and the character after it, the scanner's look-ahead then.
  if (!object || !t.Special('}') || t.Position() == end) return nullptr;
  vertices = object->TessellationVertices();
  if (tessellationVertices_ + vertices > zavo::kMaxSceneTessellationVertices) return nullptr;
  named = header.named;
  return object;
}

const zavo::PlainModelReader* CG_GraphicScene::HeldPlainReader(const char* keyword) {
  if (heldModule_ != nullptr) {
    const char* last = heldModule_->Keyword();
    if (last != nullptr && std::strcmp(last, keyword) == 0) return heldPlain_;
  }
  CG_GraphicObjectModule* module = FindModule(registry_->modelModules, keyword);
  heldModule_ = module;
  heldPlain_ = dynamic_cast<const zavo::PlainModelReader*>(module);
  return heldPlain_;
}

CG_NamedMaterial* CG_GraphicScene::FindHeldMaterial(std::string_view name) {
  CG_NamedMaterial* found = materials_.Find(std::string(name).c_str());
  if (found != nullptr) {
    heldMaterialName_.assign(name);
    heldMaterial_ = found;
  }
  return found;
}

std::string CG_GraphicScene::FreeReadName(const std::string& name,
                                          const std::function<bool(const std::string&)>& taken) {
  for (int n = 2; n <= 99999; ++n) {
    std::string candidate = name + "_" + std::to_string(n);
    if (!taken(candidate)) return candidate;
  }
  return {};
}

int CG_GraphicScene::AddReadObject(std::unique_ptr<CG_GraphicObject> object, const std::uint64_t* nameHash) {
  if (!object) return 0;
  const char* own = object->name.Text();
  // While reading, the reading index knows every name at once.
  auto taken = [this](const char* n) {
    return reading_ ? readingIndex_.Find(n) != nullptr : FindObject(n) != nullptr;
  };
  if (own == nullptr) return AddObject(std::move(object));
  if (reading_) {
    // One look-up both finds a name already taken and enters a new one.
    if (nameHash != nullptr ? readingIndex_.Insert(object.get(), *nameHash) : readingIndex_.Insert(object.get())) {
      objects_.Append(object.release());
      return 1;
    }
  } else if (!taken(own)) {
    return AddObject(std::move(object));
  }
  zavo::ReadRename clash{own, {}, zavo::ReadRename::Kind::Object};
  if (readOptions_.renameClashes) {
    clash.to = FreeReadName(own, [&](const std::string& n) { return taken(n.c_str()); });
    if (!clash.to.empty()) object->name = clash.to.c_str();
  }
  readRenames_.push_back(clash);
  return clash.to.empty() ? 0 : AddObject(std::move(object));
}

int CG_GraphicScene::AddReadLamp(std::unique_ptr<CG_LightSource> lamp) {
  if (!lamp) return 0;
  const char* own = lamp->name.Text();
  if (own == nullptr || FindLight(own) == nullptr) return AddLight(std::move(lamp));
  zavo::ReadRename clash{own, {}, zavo::ReadRename::Kind::Lamp};
  if (readOptions_.renameClashes) {
    clash.to = FreeReadName(own, [this](const std::string& n) { return FindLight(n.c_str()) != nullptr; });
    if (!clash.to.empty()) {
      lamp->SetName(clash.to.c_str());
      lamp->name = clash.to.c_str();
    }
  }
  readRenames_.push_back(clash);
  return clash.to.empty() ? 0 : AddLight(std::move(lamp));
}

int CG_GraphicScene::ReadLampSection(ScannerMemo& s) {
  s.Next();
  charString lampName;
  if (!ReadLampHeader(s, lampName)) return 0;
  std::unique_ptr<CG_LightSource> lamp = ReadLampModel(s, lampName.Text());
  if (!lamp) return 0;
  if (!Expect(s, '}')) return 0;
  if (readOptions_.lampSectionsAsLamps) {
    AddReadLamp(std::move(lamp));
    s.Next();
    return 1;
  }
  // The conversion runs while the scanner still stands on the section's "}":
  // a failure inside it is reported at the line of that brace.
  const int converted = AddLampAsObject(*lamp);
  lamp.reset();
  if (!converted) return 0;
  s.Next();
  return 1;
}

int CG_GraphicScene::AddLampAsObject(const CG_LightSource& lamp) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  lamp.WriteAsObject(text);
  text << "\n.\n";
  std::istringstream in(text.str());
  CGScanner s(in);
  s.Next();  // "{"
  s.Next();  // "object"
  s.Next();  // the first header key
  CG_GraphicObjectCommData data;
  if (!ReadObjectHeader(s, data)) return 0;
  std::unique_ptr<CG_GraphicObject> object = ReadModel(s, data);
  if (!object) return 0;
  if (!Expect(s, '}')) return 0;
  s.Next();
  AddReadObject(std::move(object));
  return 1;
}

int CG_GraphicScene::ReadObjectHeader(ScannerMemo& s, CG_GraphicObjectCommData& data) {
  while (s.Kind() == zavo::kTokenIdentifier) {
    const zavo::HeaderKey* key = zavo::FindHeaderKey(zavo::kObjectHeader, s.Text());
    if (key == nullptr) return s.Text() == zavo::kHeaderEnd ? 1 : 0;
    s.Next();
    switch (key->line) {
      case zavo::HeaderLine::kName:
      case zavo::HeaderLine::kIDname: {
        charString value = ReadHeaderName(s);
        if (!TokenIs(s, ";")) return 0;
        s.Next();
        if (key->line == zavo::HeaderLine::kName) {
          ShowStatus(*interface_, "object ", value.Text());
          data.name = std::move(value);
        } else {
          data.IDname = std::move(value);
        }
        break;
      }
      case zavo::HeaderLine::kMaterial: {
        CG_NamedMaterial* material = ReadMaterialRef(s);
        if (material == nullptr) return 0;
        data.material = material;
        break;
      }
      case zavo::HeaderLine::kMapping: {
        if (!TokenIs(s, "{")) return 0;
        s.Next();
        if (!TokenIs(s, "mapping")) return 0;
        s.Next();
        std::unique_ptr<CG_MappingMetod> mapping = ReadMapping(s);
        if (!mapping) return 0;
        data.mapping = std::move(mapping);
        break;
      }
      case zavo::HeaderLine::kTexture:
      case zavo::HeaderLine::kBump: {
        CG_Texture* texture = textures_.Find(s.Text());
        if (texture == nullptr) return 0;
        s.Next();
        if (!TokenIs(s, ";")) return 0;
        s.Next();
        (key->line == zavo::HeaderLine::kTexture ? data.texture : data.bump) = texture;
        break;
      }
      case zavo::HeaderLine::kToll: {
        double value = 0;
        if (!zavo::TokenToDouble(s, value)) return 0;
        s.Next();
        if (!TokenIs(s, ";")) return 0;
        s.Next();
        data.toll = value;
        break;
      }
    }
  }
  return 0;
}

std::unique_ptr<CG_GraphicObject> CG_GraphicScene::ReadModel(ScannerMemo& s,
                                                             CG_GraphicObjectCommData& data) {
  if (!TokenIs(s, "model")) return nullptr;
  s.Next();
  if (!TokenIs(s, "{")) return nullptr;
  s.Next();
  CG_GraphicObjectModule* module = FindModule(registry_->modelModules, s.Text());
  if (module == nullptr) return nullptr;
  // Modules of compound objects call back here for their parts: bound the
  // nesting so that no text can exhaust the stack.
  if (modelDepth_ >= kMaxModelDepth) {
    SetError(1, "Objects nested too deeply");
    return nullptr;
  }
  struct Nesting {
    explicit Nesting(int& d) : depth(d) { ++depth; }
    ~Nesting() { --depth; }
    int& depth;
  } nesting(modelDepth_);
  s.Next();
  std::unique_ptr<CG_GraphicObject> object = module->Read(*this, s, data);
  if (object) {
    tessellationVertices_ += object->TessellationVertices();
    if (tessellationVertices_ > zavo::kMaxSceneTessellationVertices) {
      SetError(5, ("Tessellation too large: " + std::to_string(tessellationVertices_) + " vertices, the limit is " +
                   std::to_string(zavo::kMaxSceneTessellationVertices))
                      .c_str());
      return nullptr;
    }
  }
  return object;
}

int CG_GraphicScene::ReadLampHeader(ScannerMemo& s, charString& lampName) {
  while (s.Kind() == zavo::kTokenIdentifier) {
    // The lamp's header has a name line only.
    if (zavo::FindHeaderKey(zavo::kLampHeader, s.Text()) == nullptr) return s.Text() == zavo::kHeaderEnd ? 1 : 0;
    s.Next();
    charString value = ReadHeaderName(s);
    if (!TokenIs(s, ";")) return 0;
    s.Next();
    ShowStatus(*interface_, "lamp ", value.Text());
    lampName = std::move(value);
  }
  return 0;
}

std::unique_ptr<CG_LightSource> CG_GraphicScene::ReadLampModel(ScannerMemo& s, const char* lampName) {
  if (!TokenIs(s, "model")) return nullptr;
  s.Next();
  if (!TokenIs(s, "{")) return nullptr;
  s.Next();
  CG_LightSourceModule* module = FindLampModule(registry_->lampModules, s.Text());
  if (module == nullptr) return nullptr;
  s.Next();
  return module->Read(*this, s, lampName);
}

std::unique_ptr<CG_NamedMaterial> CG_GraphicScene::ReadMaterial(ScannerMemo& s) {
  if (!ExpectWord(s, "name")) return nullptr;
  s.Next();
  if (!zavo::IsNameToken(s)) return nullptr;
  charString materialName(s.Text());
  s.Next();
  if (!Expect(s, ';')) return nullptr;
  s.Next();
  if (!ExpectWord(s, "model")) return nullptr;
  s.Next();
  if (!Expect(s, '{')) return nullptr;
  s.Next();
  CG_MaterialModule* module = FindByKeyword(registry_->materialModules, s.Text());
  if (module == nullptr) return nullptr;
  s.Next();
  std::unique_ptr<CG_Material> model(module->Read(s));
  if (!model) return nullptr;
  auto named = std::make_unique<CG_NamedMaterial>(materialName.Text(), nullptr);
  named->model = model.release();
  return named;
}

int CG_GraphicScene::ReadTexture(ScannerMemo& s) {
  int count = 0;
  while (!TokenIs(s, "}")) {
    if (!ExpectWord(s, "name")) return 0;
    s.Next();
    const charString file = FindTextureFile(s.Text(), "bmp");
    if (file.Text() == nullptr) {
      SetError(5, ("file \"" + std::string(s.Text()) + ".bmp\" not found in texture path").c_str());
      return 0;
    }
    try {
      textures_.Append(new CG_Texture(s.Text(), file.Text()));
    } catch (const xQZTexture&) {
      // The picture says what keeps it from loading.
      const std::string picture = std::string(file.Text()) + ".bmp";
      const auto found = zavo::ResolvePath(picture);
      SetError(5, (picture + ": " + zavo::BitmapFileProblem(found ? *found : zavo::PathFromName(picture))).c_str());
      return 0;
    }
    ++count;
    s.Next();
    if (!Expect(s, ';')) return 0;
    s.Next();
  }
  s.Next();
  return count > 0 ? 1 : 0;
}

std::unique_ptr<CG_MappingMetod> CG_GraphicScene::ReadMapping(ScannerMemo& s) {
  if (!ExpectWord(s, "model")) return nullptr;
  s.Next();
  if (!Expect(s, '{')) return nullptr;
  s.Next();
  CG_MappingModule* module = FindByKeyword(registry_->mappingModules, s.Text());
  if (module == nullptr) return nullptr;
  s.Next();
  std::unique_ptr<CG_MappingMetod> mapping(module->Read(s));
  if (!mapping) return nullptr;
  // The "}" that closes "mapping {".
  if (!Expect(s, '}')) return nullptr;
  s.Next();
  return mapping;
}

CG_NamedMaterial* CG_GraphicScene::ReadMaterialRef(ScannerMemo& s) {
  CG_NamedMaterial* material = materials_.Find(s.Text());
  if (material == nullptr) return nullptr;
  s.Next();
  if (!Expect(s, ';')) return nullptr;
  s.Next();
  return material;
}

int CG_GraphicScene::Expect(ScannerMemo& s, char c) {
  if (c != '\0' && s.Text()[0] == c) return 1;
  SetError(2, (std::string("Caracter '") + c + "' not found").c_str());
  return 0;
}

int CG_GraphicScene::ExpectWord(ScannerMemo& s, const char* word) {
  if (std::strcmp(s.Text(), word) == 0) return 1;
  SetError(3, Concat("Word \"", word).append("\" not found").c_str());
  return 0;
}
