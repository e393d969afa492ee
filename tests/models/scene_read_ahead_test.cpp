// Large scene texts read with the read-ahead of the loading threads (from the
// stream, or from the text held as a mapped file's is), without it, and from a
// stream that holds one character at a time (so that no section is read from
// held characters either): the outcome, every message, its line and every
// status text must be the same.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "foundation/parallel_for.h"
#include "models/registry.h"
#include "scene/registry.h"
#include "scene/scene.h"
#include "scene/scene_read_ahead.h"
#include "scene/system_interface.h"

namespace {

class StatusRecorder : public CG_GraphicSystemInterface {
public:
  void Status(const char* text) override { shown.emplace_back(text != nullptr ? text : "(null)"); }
  void Message(const char* text) override { shown.emplace_back(std::string("message ") + text); }
  // From the breakAt-th question on (counted from 1), the user's break came; never with 0.
  std::int32_t UserBreak() override { return breakAt > 0 && ++asked >= breakAt ? 1 : 0; }
  int breakAt = 0;
  int asked = 0;
  void PlotPixel(int, int, double, double, double) override {}
  std::vector<std::string> shown;
};

// The text one character at a time; it tells its position but not its length.
class OneCharBuffer : public std::streambuf {
public:
  explicit OneCharBuffer(const std::string& text) : text_(text) {}

protected:
  int_type underflow() override {
    if (at_ >= text_.size()) return traits_type::eof();
    char* c = const_cast<char*>(text_.data() + at_);
    setg(c, c, c + 1);
    ++at_;
    return traits_type::to_int_type(*c);
  }
  pos_type seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode) override {
    if (off != 0 || dir != std::ios::cur) return pos_type(off_type(-1));
    return pos_type(static_cast<off_type>(at_ - static_cast<std::size_t>(egptr() - gptr())));
  }

private:
  const std::string& text_;
  std::size_t at_ = 0;
};

// Everything a read leaves behind.
struct Outcome {
  int ok = 0;
  int code = 0;
  int line = 0;
  std::string message;
  std::string token;
  std::string warnings;
  std::string renames;
  std::string camera;
  std::string written;
  std::vector<std::string> shown;
  std::streamoff left = 0;  // where the stream was left
  bool operator==(const Outcome&) const = default;
};

// The least text read ahead here: the texts below are of a few thousand
// objects.
constexpr std::size_t kReadAheadBytes = std::size_t{1} << 18;

// Reads `first` (when not empty), then `text` into the same scene;
// inMemory: with the text also held in memory, as a mapped file's is.
// breakAt: the user's break asked for from the breakAt-th question on (0: never).
Outcome Read(const std::string& text, int threads, bool renameClashes = false, const std::string& first = {},
             bool oneChar = false, bool inMemory = false, int breakAt = 0) {
  zavo::SetLoadingThreads(threads);
  zavo::SceneReadAhead::SetMinBytes(kReadAheadBytes);
  CG_ModelRegistry registry;
  BuildRegistry(registry);
  StatusRecorder recorder;
  recorder.breakAt = breakAt;
  CG_GraphicScene scene(registry);
  scene.SetInterface(&recorder);
  zavo::SceneReadOptions options;
  options.renameClashes = renameClashes;
  scene.SetReadOptions(options);
  if (!first.empty()) {
    std::istringstream before(first);
    EXPECT_EQ(scene.Load(before), 1);
  }
  std::istringstream held(text);
  OneCharBuffer chars(text);
  std::istream single(&chars);
  std::istream& in = oneChar ? single : held;
  Outcome out;
  if (!first.empty()) {
    out.ok = scene.Get(in);
  } else {
    out.ok = inMemory ? scene.Load(in, text) : scene.Load(in);
  }
  out.code = scene.GetErrorCode();
  out.line = scene.GetErrorLine();
  out.message = scene.GetErrorMessage() != nullptr ? scene.GetErrorMessage() : "";
  out.token = scene.GetErrorToken();
  for (const zavo::RecordedError& e : scene.GetRecordedErrors()) {
    out.warnings += std::to_string(e.code) + " " + e.message + " @" + std::to_string(e.line) + "\n";
  }
  for (const zavo::ReadRename& r : scene.GetReadRenames()) out.renames += r.from + ">" + r.to + "\n";
  if (scene.GetCurrentCamera() != nullptr && scene.GetCurrentCamera()->name.Text() != nullptr) {
    out.camera = scene.GetCurrentCamera()->name.Text();
  }
  std::ostringstream written;
  scene.Write(written);
  out.written = written.str();
  out.shown = recorder.shown;
  out.left = in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
  zavo::SetLoadingThreads(0);
  zavo::SceneReadAhead::SetMinBytes(0);
  return out;
}

constexpr const char* kHead =
    "{ vrc\n\tvrp ( 0 , 0 , 0 );\n\tprp ( 0 , 0 , 2.5 );\n}\n"
    "{ material\n\tname shiny;\n\tmodel { phong Ka 0.1; Kd 0.6; Ks 0.3; }\n}\n"
    "{ object\n\tname ground;\n\tmaterial shiny;\n\tmodel { box xmin -1; xmax 1; ymin -1; ymax 0; zmin -1; zmax 1; }\n}\n";

std::string Sphere(int i) {
  return "{ object name s" + std::to_string(i) + "; material shiny; model { sphere center ( " +
         std::to_string(i % 97) + ".5 , 0.008 , -0." + std::to_string(i % 89) + " ); radius 0.008; } }\n";
}

// The head, then spheres 0 .. n-1, each line changed by edit, then ".".
template <class Edit>
std::string Text(int n, Edit edit) {
  std::string text = kHead;
  for (int i = 0; i < n; ++i) text += edit(i, Sphere(i));
  return text + ".\n";
}

// The sphere line of index `at` replaced.
std::string Replaced(int n, int at, const std::string& line) {
  return Text(n, [&](int i, std::string s) { return i == at ? line : s; });
}

constexpr int kSpheres = 3000;  // more than kReadAheadBytes of text

void ExpectSameAtOneAndEight(const std::string& text, bool renameClashes = false, const std::string& first = {}) {
  ASSERT_GE(text.size(), kReadAheadBytes);
  const Outcome one = Read(text, 1, renameClashes, first);
  const Outcome scanned = Read(text, 1, renameClashes, first, true);
  const Outcome held = Read(text, 8, renameClashes, first, false, true);
  for (const Outcome& other : {Read(text, 8, renameClashes, first), scanned, held}) {
    EXPECT_EQ(one.ok, other.ok);
    EXPECT_EQ(one.code, other.code);
    EXPECT_EQ(one.line, other.line);
    EXPECT_EQ(one.message, other.message);
    EXPECT_EQ(one.token, other.token);
    EXPECT_EQ(one.warnings, other.warnings);
    EXPECT_EQ(one.renames, other.renames);
    EXPECT_EQ(one.camera, other.camera);
    EXPECT_EQ(one.written, other.written);
    EXPECT_EQ(one.shown, other.shown);
    EXPECT_EQ(one.left, other.left);
  }
}

TEST(SceneReadAhead, ReadsAsTheSerialReader) {
  const std::string plain = Text(kSpheres, [](int, std::string s) { return s; });
  const Outcome one = Read(plain, 1);
  ASSERT_EQ(one.ok, 1) << one.message << " @" << one.line;
  EXPECT_NE(one.written.find("s2999"), std::string::npos);
  ExpectSameAtOneAndEight(plain);
}

TEST(SceneReadAhead, BadNumberInTheFiftyThousandthSphere) {
  const std::string text =
      Replaced(50000, 49999, "{ object name bad; material shiny; model { sphere center ( 1 , 2 , 3 ); radius 0.0x8; } }\n");
  const Outcome one = Read(text, 1);
  EXPECT_EQ(one.ok, 0);
  EXPECT_EQ(one.line, 13 + 50000);
  ExpectSameAtOneAndEight(text);
}

// Errors, warnings and odd forms at many places, and sections the read-ahead
// leaves to the serial reader.
TEST(SceneReadAhead, ErrorsAndOddSectionsAsTheSerialReader) {
  const std::vector<std::pair<int, std::string>> cases = {
      {1700, "{ object name u; material nowhere; model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {2, "{ object name u; material shiny; model { sphere center ( 1 , 2 ); radius 1; } }\n"},
      {2999, "{ object name u; material shiny; model { sphere center ( 1 , 2 , 3 ); radius 1; } \n"},
      {1234, "{ object name u; material shiny; model { sphere center ( 1 , 2 , 3 ); radius 1; colour 3; } }\n"},
      {1234, "{ object name u; material shiny; model { sphere radius 1; } }\n"},
      {1234, "{ object name u; material shiny; model { sphere center ( 1 , 2 , 3 ) radius 1; } }\n"},
      {1234, "{ object name u; material shiny; model { sphere center ( 1 , 2 , 3 ); radius 1 } }\n"},
      {1500, "{ object name " + std::string(300, 'x') + "; model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {1000, "{ objet name u; model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {1000, "{ object name u; material shiny; model { nosuchmodel center ( 1 , 2 , 3 ); } }\n"},
      {1000, "{ object name u; model { box xmin 0; xmax 1; ymin 0; ymax 1; zmin 0; } }\n"},
      {1000, "{ object name u; model { box xmin 0; xmax 1; ymin 0; ymax 1; zmin 0; zmax 1e999; } }\n"},
      {2500, "{ object name s7; material shiny; model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {2500, "{ object name ; material shiny; model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {2500, "{ object name b; material shiny; model { box xmin -1; xmax +2.; ymin 0; ymax 1; zmin 0; zmax 1; xmin -.5; } }\n"},
      {2500, "{ object name b; material shiny; model { box xmin -1; xmax 2; ymin 0; ymax 1; zmin 0; zmax 1; } }\n"},
      {2500, "{ object name c; material shiny; model { sphere center ( 1 , 2 , 3 ); radius 1; div 3.9; } }\n"},
      {2500, "{ object name d; material shiny; model { sphere center ( 1 , 2 , 3 ); radius 8e-1; } }\n"},
      {2500, "{ object name e; material shiny; model { sphere center ( 1 , 2 , 3 ); radius 12345678901234567890.5; } }\n"},
      // The header's lines in other orders, twice, missing, or other words
      // beginning as the keys do.
      {2500, "{ object material shiny; name f; model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {2500, "{ object model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {2500, "{ object material shiny; model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {2500, "{ object name g; name h; model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {2500, "{ object name g; material shiny; material ground; model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {2500, "{ object material shiny; name g; material shiny; model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {2500, "{ object name g; mat shiny; model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {2500, "{ object name g; models { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {2500, "{ object names g; model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {2500, "{ object n g; model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      // Lines only the serial reader takes, before and after plain ones.
      {2500, "{ object name g; IDname shiny; model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {2500, "{ object toll 0.25; name g; model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {2500, "{ object name g; material shiny; toll 0.0x; model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {2500, "{ object name g; texture nowhere; model { sphere center ( 1 , 2 , 3 ); radius 1; } }\n"},
      {2500, "{ object name g; mapping { mapping model { nosuchmapping } }; model { sphere radius 1; } }\n"},
  };
  for (const auto& [at, line] : cases) {
    SCOPED_TRACE(std::to_string(at) + ": " + line.substr(0, 80));
    ExpectSameAtOneAndEight(Replaced(kSpheres, at, line));
  }
  // A point that does not read is a warning, and reading goes on: the warnings
  // keep their lines after the sections read ahead.
  ExpectSameAtOneAndEight(Text(kSpheres, [](int i, std::string s) {
    return i % 500 == 7 ? "{ object name w" + std::to_string(i) +
                              "; model { sphere center ; center ( 1 , 2 , 3 ); radius 1; } }\n"
                        : s;
  }));
  // A clash kept out, and renamed; clashes with a scene that has objects.
  const std::string clash = Replaced(kSpheres, 2500, Sphere(7));
  ExpectSameAtOneAndEight(clash);
  ExpectSameAtOneAndEight(clash, true);
  const std::string before = std::string(kHead) + Sphere(9) + Sphere(2000) + ".\n";
  ExpectSameAtOneAndEight(clash, true, before);
  ExpectSameAtOneAndEight(clash, false, before);
}

// The names far denser later on in the text than at its start, or denser,
// then sparser, then denser again, with a clash near the end: the reader
// finds every name and every clash as it does on one thread.
TEST(SceneReadAhead, NamesDenserOrSparserLaterOn) {
  const std::string comment = "// " + std::string(2000, '-') + "\n";
  // The spheres [from, to) come each after a long comment.
  const std::vector<std::pair<int, int>> layouts = {{0, 1200}, {1100, 2300}};
  for (const auto& layout : layouts) {
    const int from = layout.first, to = layout.second;
    SCOPED_TRACE(std::to_string(from) + ".." + std::to_string(to));
    const std::string text = Text(21000, [&](int i, std::string s) {
      if (i == 20990) return Sphere(7);
      return i >= from && i < to ? comment + s : s;
    });
    ExpectSameAtOneAndEight(text);
    ExpectSameAtOneAndEight(text, true);
  }
}

TEST(SceneReadAhead, CommentsLayoutAndOtherSectionsBetween) {
  const std::string fake = "{ object name fake; material shiny; model { sphere center ( 0 , 0 , 0 ); radius 1; } }";
  const std::string child = "{ object name child; material shiny; model { sphere center ( 0 , 0 , 0 ); radius 1; } }";
  const std::string text = Text(kSpheres, [&](int i, std::string s) {
    switch (i % 400) {
      case 3: return "/* " + fake + "\n" + fake + " */\n" + s;
      case 4: return "// " + fake + "\n" + s;
      case 5: return s + "\n\r\n\t" + s.substr(0, s.find(" model")) + "\n\n" + s.substr(s.find(" model")) + "\n";
      case 6: return "{ object name g" + std::to_string(i) + "; model { group " + child + " } }\n" + s;
      case 7: return "{ object IDname A; name i" + std::to_string(i) + "; model { sphere center ( 1 , 2 , 3 ); radius 2; } }\n";
      case 8: return "{ object name t" + std::to_string(i) + "; toll 0.5; model { sphere center ( 1 , 2 , 3 ); radius 2; } }\n";
      case 9: return "{ object name camera; material shiny; model { sphere center ( 1 , 2 , 3 ); radius 2; div 9; } }\n"
                     "{ vrc\n\tvrp ( 1 , 0 , 0 );\n}\n{ lamp name L" + std::to_string(i) +
                     "; model { pointlamp pos ( 1 , 2 , 3 ); color ( 1 , 1 , 1 ); } }\n";
      case 10: return "{object name n" + std::to_string(i) + ";model{sphere center(1,2,3);radius 2;}}" + s;
      case 11: return "{\nobject\nname\nl" + std::to_string(i) + "\n;\nmodel\n{\nsphere\ncenter\n(1,2,3)\n;radius 2;\n}\n}\n" + s;
      case 12: return "  { object name 12; model { sphere center ( 1 , 2 , 3 ); radius 2; } }\n" + s;
      default: return s;
    }
  });
  const Outcome one = Read(text, 1);
  ASSERT_EQ(one.ok, 1) << one.message << " @" << one.line;
  EXPECT_EQ(one.written.find("name fake"), std::string::npos);
  EXPECT_NE(one.written.find("name child"), std::string::npos);
  ExpectSameAtOneAndEight(text);
  // An error after all that, at the end.
  ExpectSameAtOneAndEight(text + "{ object name last; model { sphere center ( 1 , 2 , 3 ); radius x; } }\n");
}

// The "{" of the section after one read ahead, after every kind of blank and
// line feed, and the line feed right after it: an error further on keeps its
// line, and a section that does not read stops at its own.
TEST(SceneReadAhead, BlanksAndLineFeedsBeforeTheNextSection) {
  const std::vector<std::pair<std::string, std::string>> layouts = {
      {"", ""},         {"\n", ""},   {"\n\n\t \r\n", ""}, {"\v\f", "\n"},
      {" ", "\n\n"},  {"\r\n", " "}, {"\n", "\n \n"},
  };
  for (const auto& [before, after] : layouts) {
    SCOPED_TRACE("[" + before + "] { [" + after + "]");
    // Each sphere's section: the blanks, then "{", then the blanks after it.
    const auto laid = [&, &before = before, &after = after](const std::string& section) {
      return before + "{" + after + section.substr(1, section.size() - 2);
    };
    const auto spheres = [&](int, std::string s) { return laid(s); };
    ExpectSameAtOneAndEight(Text(kSpheres, spheres));
    ExpectSameAtOneAndEight(Text(kSpheres, [&](int i, std::string s) {
      return i == 2000 ? laid("{ object name bad; model { sphere center ( 1 , 2 , 3 ); radius x; } }\n") : spheres(i, s);
    }));
    ExpectSameAtOneAndEight(Text(kSpheres, [&](int i, std::string s) {
      return i == 2000 ? laid("{ lamb name L; }\n") : spheres(i, s);
    }));
    ExpectSameAtOneAndEight(Text(kSpheres, spheres) + before + "{");
  }
}

TEST(SceneReadAhead, MaterialsResolvedWhenTheSectionIsTaken) {
  const std::string late = "{ material\n\tname late;\n\tmodel { phong Kd 0.2; }\n}\n";
  const auto naming = [](int i, std::string s) {
    return i % 3 == 0 ? "{ object name m" + std::to_string(i) +
                            "; material late; model { sphere center ( 1 , 2 , 3 ); radius 2; } }\n"
                      : s;
  };
  // Defined after the objects that name it: the first of them fails.
  std::string after = Text(kSpheres, naming);
  after.insert(after.size() - 2, late);
  ExpectSameAtOneAndEight(after);
  // Defined half-way: the objects before it fail, those after it take it.
  std::string halfway = Text(kSpheres, [&](int i, std::string s) { return i == 1500 ? late + s : naming(i, s); });
  ExpectSameAtOneAndEight(halfway);
  ExpectSameAtOneAndEight(Text(kSpheres, [&](int i, std::string s) { return i == 0 ? late + naming(i, s) : naming(i, s); }));
}

// The user's break asked for at one section or another of a long run of
// sections read ahead or held: the read stops at the same section, on the
// same line, with the same objects and status texts, as when each token is
// scanned; and the question is asked as often.
TEST(SceneReadAhead, BreakInARunOfSectionsReadAhead) {
  const std::string plain = Text(kSpheres, [](int, std::string s) { return s; });
  for (const int breakAt : {1, 2, 6, 7, 70, 71, 1000, 2999, 3003, 3004}) {
    SCOPED_TRACE(breakAt);
    const Outcome one = Read(plain, 1, false, {}, false, false, breakAt);
    if (breakAt < 3000) {
      EXPECT_EQ(one.ok, 0);
    }
    for (const Outcome& other : {Read(plain, 1, false, {}, true, false, breakAt),
                                 Read(plain, 8, false, {}, false, false, breakAt),
                                 Read(plain, 8, false, {}, false, true, breakAt)}) {
      EXPECT_EQ(one.ok, other.ok);
      EXPECT_EQ(one.line, other.line);
      EXPECT_EQ(one.message, other.message);
      EXPECT_EQ(one.token, other.token);
      EXPECT_EQ(one.written, other.written);
      EXPECT_EQ(one.shown, other.shown);
      EXPECT_EQ(one.left, other.left);
    }
  }
}

TEST(SceneReadAhead, EndsOfTheText) {
  const std::string plain = Text(kSpheres, [](int, std::string s) { return s; });
  const std::string body = plain.substr(0, plain.size() - 2);
  ExpectSameAtOneAndEight(body);                                       // no "."
  ExpectSameAtOneAndEight(body.substr(0, body.size() - 2));            // the last "}" missing
  ExpectSameAtOneAndEight(body.substr(0, body.size() - 1));            // ends on the "}"
  ExpectSameAtOneAndEight(body + "/* open comment { object");          // a comment left open
  ExpectSameAtOneAndEight(plain + "{ object name after; }\n");         // text after "."
  ExpectSameAtOneAndEight(Replaced(kSpheres, 0, "{ lamp }\n"));        // stops at the first section
}

}  // namespace
