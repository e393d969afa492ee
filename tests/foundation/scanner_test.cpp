/*
 * Tests the tokenizer. Each test builds a CScanner over a stream with one of the shipped
 * configurations and calls Next to read tokens, then checks each token's kind, text, start line,
 * cut flag and the final error code. Adv moves the view over the ring of remembered tokens to look
 * ahead and come back. A streambuf that hands out its text in small pieces checks two things: the
 * tokens do not depend on how the stream delivers characters, and the scanner leaves the stream
 * just after its one look-ahead character.
 */
#include "foundation/scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace {

using Scanner = CScanner<ScannerMemo>;

// Maps kinds 0 to 5 to the short names used in the expected strings, in the order KindName gives
// them in the last test. Any other kind becomes "?", so an unexpected kind shows up in a failing
// comparison instead of being hidden.
const char* Short(int kind) {
  switch (kind) {
    case 0: return "err";
    case 1: return "id";
    case 2: return "sp";
    case 3: return "int";
    case 4: return "flt";
    case 5: return "sci";
    default: return "?";
  }
}

// The tokens up to the end of the input as "id:x sp:( int:1".
std::string Tokens(ScannerMemo& s) {
  // Calls Next itself, so the caller passes a scanner that has not yet been advanced. The end of
  // the input, and any failure, both show as kind kTokenError, which ends the loop.
  std::string out;
  s.Next();
  // The guard of 1000 tokens stops the loop if a scanner never reaches kTokenError.
  for (int guard = 0; s.Kind() != zavo::kTokenError && guard < 1000; ++guard) {
    if (!out.empty()) out += ' ';
    out += std::string(Short(s.Kind())) + ":" + s.Text();
    s.Next();
  }
  return out;
}

TEST(Scanner, DumpOfTheStandardConfiguration) {
  // In the expected dump, a sign joins a digit right after it ("-2.5", and "-1" even after "x"),
  // but not across a blank ("- 5"). "2e-3" prints with an upper-case E. "12ab" splits into a
  // number and a name, and "1.5.3" splits into 1.5 and .3.
  std::istringstream in("a /* x */ b // y\nc -2.5 - 5 +7 2e-3 12ab 1.5.3 x-1 .\n");
  Scanner s(in, zavo::kStandardScannerConfig);
  std::ostringstream os;
  s.Dump(os);
  EXPECT_EQ(os.str(),
            "identifier   a\n"
            "identifier   b\n"
            "identifier   c\n"
            "number_float   -2.5\n"
            "special   -\n"
            "number_integer   5\n"
            "number_integer   +7\n"
            "number_scient   2E-3\n"
            "number_integer   12\n"
            "identifier   ab\n"
            "number_float   1.5\n"
            "number_float   .3\n"
            "identifier   x\n"
            "number_integer   -1\n"
            "special   .\n"
            "\n");
}

TEST(Scanner, EveryTokenKnowsItsStartLine) {
  std::istringstream in("a /* x */ b // y\nc -2.5\n");
  Scanner s(in, zavo::kStandardScannerConfig);
  std::vector<int> lines;
  for (s.Next(); s.Kind() != zavo::kTokenError; s.Next()) {
    lines.push_back(s.TokenLine());
    if (std::string(s.Text()) == "c") {
      EXPECT_EQ(s.Line(), 1);
    }
  }
  EXPECT_EQ(lines, (std::vector<int>{1, 1, 2, 2}));

  // The closing brace is on line 1 although its scan already read the line feed.
  std::istringstream in2("x }\n");
  Scanner t(in2, zavo::kStandardScannerConfig);
  // For "}" the look-ahead has already taken the line feed, so Line()+1 is 2 while the brace keeps
  // TokenLine 1.
  t.Next();
  t.Next();
  EXPECT_EQ(std::string(t.Text()), "}");
  EXPECT_EQ(t.TokenLine(), 1);
  EXPECT_EQ(t.Line() + 1, 2);
}

TEST(Scanner, EdgeCases) {
  const zavo::ScannerConfig& std_ = zavo::kStandardScannerConfig;
  const zavo::ScannerConfig& expr = zavo::kExpressionScannerConfig;
  const zavo::ScannerConfig& pro = zavo::kPrologFileScannerConfig;
  struct Case {
    const zavo::ScannerConfig* config;
    const char* input;
    const char* tokens;
    int error_code;
  } cases[] = {
      {&std_, "a /* x */ b // y\nc", "id:a id:b id:c", 0},
      {&std_, "/* never closed", "", 2},
      {&std_, "/*/ x", "", 2},
      {&std_, "a // no line feed", "id:a", 2},
      {&std_, "/**/x/* */", "id:x", 0},
      {&std_, "a/b", "id:a sp:/ id:b", 0},
      {&std_, "x(1)", "id:x sp:( int:1 sp:)", 0},
      {&std_, "-2.5", "flt:-2.5", 0},
      {&std_, "- 5", "sp:- int:5", 0},
      {&std_, "+7", "int:+7", 0},
      {&std_, "-x", "sp:- id:x", 0},
      {&std_, "3.", "flt:3.", 0},
      {&std_, ".5", "flt:.5", 0},
      {&std_, "-.5 -.x", "flt:-.5 sp:- sp:. id:x", 0},
      {&std_, "7e+2", "sci:7E+2", 0},
      {&std_, "7E2", "sci:7E2", 0},
      {&std_, "7e", "sp:7E", 0},
      {&std_, "7e+ x", "sp:7E sp:+ id:x", 0},
      {&std_, "-1.5e-3x", "sci:-1.5E-3 id:x", 0},
      {&std_, "12ab 1.5.3 x-1", "int:12 id:ab flt:1.5 flt:.3 id:x int:-1", 0},
      {&std_, "x_1 1x", "id:x_1 int:1 id:x", 0},
      {&std_, "a\r\nb\tc\vd\fe", "id:a id:b id:c id:d id:e", 0},
      {&std_, "\x80z\xff", "sp:\x80 id:z sp:\xff", 0},
      {&std_, "% x", "sp:% id:x", 0},
      {&expr, "-2.5 7e3 // c\n", "sp:- flt:2.5 sci:7E3", 0},
      {&pro, "X :- Y.", "id:X id::- id:Y sp:.", 0},
      {&pro, "% remark\nfoo", "id:foo", 0},
      {&pro, "-2.5 +-*/ x_1 [a]", "id:- flt:2.5 id:+-*/ id:x_1 sp:[ id:a sp:]", 0},
      {&pro, "/* c */ a % end", "id:a", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::istringstream in(c.input);
    Scanner s(in, *c.config);
    EXPECT_EQ(Tokens(s), c.tokens);
    EXPECT_EQ(s.ErrorCode(), c.error_code);
    // Once the end is reached, each further Next repeats kTokenError with empty text.
    s.Next();  // the end of the input stays the end
    EXPECT_EQ(s.Kind(), zavo::kTokenError);
    EXPECT_EQ(std::string(s.Text()), "");
  }
}

// As the cases show: mode 0 reads no numbers, so each digit is a special. Mode 1 reads signed
// integers only, so "1.5" becomes 1, ".", 5. Mode 2 adds unsigned floats but no exponent ("e5" is
// a name). Mode -2 reads signed floats. Mode 3 reads exponents but leaves "-" apart.
TEST(Scanner, NumberModes) {
  struct Case {
    int mode;
    const char* input;
    const char* tokens;
  } cases[] = {
      {0, "12 x", "sp:1 sp:2 id:x"},
      {1, "+5 -x 42 1.5", "int:+5 sp:- id:x int:42 int:1 sp:. int:5"},
      {2, "1e5 2.5 -3", "int:1 id:e5 flt:2.5 sp:- int:3"},
      {-2, "-2.5e3 +.5", "flt:-2.5 id:e3 flt:+.5"},
      {3, "-2.5e3", "sp:- sci:2.5E3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::istringstream in(c.input);
    Scanner s(in, zavo::kStandardScannerConfig);
    s.SetNumberMode(c.mode);
    EXPECT_EQ(Tokens(s), c.tokens);
  }
}

// Looking ahead and returning with Adv(0) must leave kind, text and line exactly as a scanner that
// never looked ahead. n stays below Slots() because offsets beyond the ring fail. Twenty steps run
// past the end, so error tokens are compared too.
TEST(Scanner, LookAheadGivesTheSameSequence) {
  const char* text = "a 1\n( -2.5 /* c */ b\n) c 7e x . y z";
  for (const zavo::ScannerConfig* config :
       {&zavo::kStandardScannerConfig, &zavo::kExpressionScannerConfig}) {
    std::istringstream plain_in(text);
    Scanner plain(plain_in, *config);
    std::istringstream ahead_in(text);
    Scanner ahead(ahead_in, *config);
    for (int i = 0; i < 20; ++i) {
      SCOPED_TRACE(i);
      plain.Next();
      ahead.Next();
      const std::string text_here = ahead.Text();
      const int line_here = ahead.TokenLine();
      // Look one and, when the ring allows, several tokens ahead, then come back.
      for (int n = 1; n < ahead.Slots() && n <= 3; ++n) ASSERT_EQ(ahead.Adv(n), 1);
      ASSERT_EQ(ahead.Adv(0), 1);
      EXPECT_EQ(ahead.Kind(), plain.Kind());
      EXPECT_EQ(std::string(ahead.Text()), plain.Text());
      EXPECT_EQ(std::string(ahead.Text()), text_here);
      EXPECT_EQ(ahead.TokenLine(), plain.TokenLine());
      EXPECT_EQ(ahead.TokenLine(), line_here);
    }
  }
}

TEST(Scanner, LookAheadTokensKeepTheirLines) {
  std::istringstream in("a\nb\n\nc");
  Scanner s(in, zavo::kExpressionScannerConfig);
  s.Next();
  ASSERT_EQ(s.Adv(2), 1);
  EXPECT_EQ(std::string(s.Text()), "c");
  EXPECT_EQ(s.TokenLine(), 4);
  ASSERT_EQ(s.Adv(1), 1);
  EXPECT_EQ(std::string(s.Text()), "b");
  EXPECT_EQ(s.TokenLine(), 2);
  ASSERT_EQ(s.Adv(0), 1);
  EXPECT_EQ(std::string(s.Text()), "a");
  EXPECT_EQ(s.TokenLine(), 1);
  s.Next();
  EXPECT_EQ(std::string(s.Text()), "b");
  EXPECT_EQ(s.TokenLine(), 2);
}

// With 2 slots, only offsets 0 and 1 exist, so Adv(2) and Adv(-1) return 0. Offsets stay relative
// to the current token, not to the one in view: Adv(2) still fails after Adv(1), and Next still
// yields b.
TEST(Scanner, AdvBeyondTheRingChangesNothing) {
  std::istringstream in("a b c");
  Scanner s(in, zavo::kStandardScannerConfig);  // 2 slots
  s.Next();
  EXPECT_EQ(s.Adv(2), 0);
  EXPECT_EQ(s.Adv(-1), 0);
  EXPECT_EQ(std::string(s.Text()), "a");
  EXPECT_EQ(s.Kind(), zavo::kTokenIdentifier);
  ASSERT_EQ(s.Adv(1), 1);
  EXPECT_EQ(std::string(s.Text()), "b");
  EXPECT_EQ(s.Adv(2), 0);
  EXPECT_EQ(std::string(s.Text()), "b");  // still the token in view
  s.Next();
  EXPECT_EQ(std::string(s.Text()), "b");
  s.Next();
  EXPECT_EQ(std::string(s.Text()), "c");
}

// The goal configuration keeps at most 50 characters a token. The 60 q's yield 50 with TokenCut
// set, and the other 10 are consumed rather than becoming a token of their own. The flag is
// remembered per slot, so it comes back with Adv(0).
TEST(Scanner, LongTokenIsConsumedWholeAndMarkedCut) {
  const std::string sixty(60, 'q');
  std::istringstream in(sixty + " next");
  Scanner s(in, zavo::kPrologGoalScannerConfig);  // 2 slots of 50
  s.Next();
  EXPECT_EQ(s.Kind(), zavo::kTokenIdentifier);
  EXPECT_EQ(std::string(s.Text()), std::string(50, 'q'));
  EXPECT_TRUE(s.TokenCut());
  ASSERT_EQ(s.Adv(1), 1);
  EXPECT_EQ(std::string(s.Text()), "next");
  EXPECT_FALSE(s.TokenCut());
  ASSERT_EQ(s.Adv(0), 1);
  EXPECT_TRUE(s.TokenCut());
  s.Next();
  EXPECT_EQ(std::string(s.Text()), "next");
  EXPECT_FALSE(s.TokenCut());
}

// In the standard configuration a token longer than 256 characters does not fit, and it turns into
// a lasting kTokenError with TokenCut set and TokenLine 2. The number case is longer than 256
// characters because of its 300 zeros, so "E5" would fall past the kept text.
TEST(Scanner, StandardReadersEndTheInputAtATokenThatDoesNotFit) {
  struct Case {
    std::string long_token;
    std::string what;
  } cases[] = {
      {std::string(257, 'n'), "a name one character too long"},
      {"1." + std::string(300, '0') + "E5", "a number whose exponent would be lost"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in("ok\n  " + c.long_token + " after\n");
    Scanner s(in, zavo::kStandardScannerConfig);
    s.Next();
    EXPECT_EQ(std::string(s.Text()), "ok");
    EXPECT_FALSE(s.TokenCut());
    ASSERT_EQ(s.Adv(1), 1);  // seen through look-ahead as well
    EXPECT_EQ(s.Kind(), zavo::kTokenError);
    EXPECT_TRUE(s.TokenCut());
    for (int i = 0; i < 3; ++i) {
      s.Next();
      EXPECT_EQ(s.Kind(), zavo::kTokenError);
      EXPECT_EQ(std::string(s.Text()), "");
      EXPECT_TRUE(s.TokenCut());
      EXPECT_EQ(s.TokenLine(), 2);
    }
  }
  // 256 characters still fit.
  std::string text(256, 'n');
  text += " x";
  std::istringstream in(text);
  Scanner s(in, zavo::kStandardScannerConfig);
  s.Next();
  EXPECT_EQ(std::string(s.Text()), std::string(256, 'n'));
  EXPECT_FALSE(s.TokenCut());
  s.Next();
  EXPECT_EQ(std::string(s.Text()), "x");
}

// Ring slots, token length, number mode and whether a cut ends the input, for each shipped
// configuration, also when it is passed to PrologScanner.
TEST(Scanner, ConfigurationsAndRings) {
  struct Case {
    const zavo::ScannerConfig* config;
    int slots, length, mode;
    bool cut_ends_input;
  } cases[] = {
      {&zavo::kStandardScannerConfig, 2, 256, -3, true},
      {&zavo::kExpressionScannerConfig, 10, 100, 3, false},
      {&zavo::kPrologFileScannerConfig, 10, 100, 3, false},
      {&zavo::kPrologGoalScannerConfig, 2, 50, 3, false},
  };
  for (const auto& c : cases) {
    std::istringstream in("x");
    PrologScanner<ScannerMemo> s(in, *c.config);
    EXPECT_EQ(s.Slots(), c.slots);
    EXPECT_EQ(s.TokenLength(), c.length);
    EXPECT_EQ(s.NumberMode(), c.mode);
    EXPECT_EQ(s.CutEndsInput(), c.cut_ends_input);
  }
}

TEST(Scanner, InitMemoReplacesTheRing) {
  std::istringstream in("a b c");
  Scanner s(in, '/', '*', '*', '/', '/', '/', '\n', 0, 1, kIdentifierClassTable, 3);
  // After a first Next, InitMemo(2, 1) swaps the ring. Scanning goes on from where the stream
  // stands, so b and c still follow, then the end.
  s.InitMemo(3, 10);
  s.Next();
  s.InitMemo(2, 1);  // the old ring goes; the input goes on where it was
  s.Next();
  EXPECT_EQ(std::string(s.Text()), "b");
  s.Next();
  EXPECT_EQ(std::string(s.Text()), "c");
  s.Next();
  EXPECT_EQ(s.Kind(), zavo::kTokenError);
}

TEST(Scanner, RawTextsStartAtTheLookAheadAndCountTheirLines) {
  std::istringstream in("a \"one\n two /* x */\n\";  b\n\"open");
  Scanner s(in, zavo::kStandardScannerConfig);
  s.Next();
  EXPECT_EQ(std::string(s.Text()), "a");
  s.Next();
  EXPECT_EQ(std::string(s.Text()), "\"");
  EXPECT_EQ(s.LookAhead(), 'o');
  EXPECT_EQ(&s.InputStream(), &in);
  std::string text;
  ASSERT_EQ(s.ReadRaw('"', text), 1);
  EXPECT_EQ(text, "one\n two /* x */\n");
  EXPECT_EQ(s.Line(), 2);
  s.Next();
  EXPECT_EQ(std::string(s.Text()), ";");
  EXPECT_EQ(s.TokenLine(), 3);
  s.Next();
  EXPECT_EQ(std::string(s.Text()), "b");
  s.Next();
  // A text the input ends: what was read, and 0.
  EXPECT_EQ(s.ReadRaw('"', text), 0);
  EXPECT_EQ(text, "open");
  s.Next();
  EXPECT_EQ(s.Kind(), zavo::kTokenError);
}

// After Adv(1), the ring holds a token beyond the current one, so a raw text cannot start at the
// look-ahead. The scanner then ends the process with exit code 1, which EXPECT_EXIT checks in a
// child.
TEST(Scanner, RawTextsAfterLookingAheadAreAnInternalError) {
  std::istringstream in("\" a b\"");
  Scanner s(in, zavo::kStandardScannerConfig);
  s.Next();
  s.Adv(1);
  s.Adv(0);
  std::string text;
  EXPECT_EXIT(s.ReadRaw('"', text), ::testing::ExitedWithCode(1), "Runtime Error: ReadRaw");
}

// Hands its text out a few characters at a time, as a pipe may; with pieces
// of 0 it keeps no get area at all and every character is a call.
class PieceBuffer : public std::streambuf {
public:
  // piece is the most characters handed out at a time; 0 means one character per call.
  PieceBuffer(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}
  // Characters handed out so far.
  std::size_t Position() const { return piece_ == 0 ? position_ : static_cast<std::size_t>(gptr() - text_.data()); }

protected:
  // With piece 0 it only peeks, so every character is taken through uflow. Otherwise the next get
  // area begins at the previous end (or at the text's start the first time), holds at most piece
  // characters, and gives EOF at the end.
  int_type underflow() override {
    if (piece_ == 0) return position_ < text_.size() ? traits_type::to_int_type(text_[position_]) : traits_type::eof();
    char* const end = text_.data() + text_.size();
    char* const from = egptr() != nullptr ? egptr() : text_.data();
    if (from == end) return traits_type::eof();
    setg(from, from, from + std::min(piece_, static_cast<std::size_t>(end - from)));
    return traits_type::to_int_type(*gptr());
  }
  // With pieces, the base uflow calls underflow and moves gptr. With piece 0, it returns the
  // character at position_ and advances position_.
  int_type uflow() override {
    if (piece_ != 0) return std::streambuf::uflow();
    return position_ < text_.size() ? traits_type::to_int_type(text_[position_++]) : traits_type::eof();
  }

private:
  std::string text_;
  std::size_t piece_;
  std::size_t position_ = 0;
};

// The defaulted == compares every field, so the runs at different piece sizes must agree even on
// where the stream stood after each token.
struct Seen {
  int kind;
  std::string text;
  int line;
  bool cut;
  int lookAhead;
  std::size_t position;  // where the stream stands
  bool operator==(const Seen&) const = default;
};

TEST(Scanner, InputInPiecesGivesTheSameTokensAndLeavesTheStreamAtTheLookAhead) {
  const std::string longName(300, 'n');
  const char* texts[] = {
      "a /* x */ b // y\nc -2.5 - 5 +7 2e-3 12ab 1.5.3 x-1 .\n",
      "/* a comment ** over\n two lines */ name_1 /**/ 7e+ x 3. .5 -.5 -.x // end",
      "{ object name s0_1; model { sphere center ( -0.99 , 0.0032 , 1.5E-3 ); radius 0.0032; } }\n.\n",
      "/* never closed\n",
      "X :- Y. % remark\nfoo [a] +-*/ x_1",
  };
  const zavo::ScannerConfig* configs[] = {&zavo::kStandardScannerConfig, &zavo::kExpressionScannerConfig,
                                          &zavo::kPrologFileScannerConfig};
  std::vector<std::string> inputs(std::begin(texts), std::end(texts));
  inputs.push_back("ok " + longName + " after");
  // A number of 122 characters before a following name.
  inputs.push_back("1." + longName.substr(0, 120) + "5 x");
  for (const zavo::ScannerConfig* config : configs) {
    for (const std::string& text : inputs) {
      std::vector<Seen> expected;
      int expectedError = 0;
      for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3},
                                      std::size_t{7}, text.size()}) {
        SCOPED_TRACE(text + " in pieces of " + std::to_string(piece));
        PieceBuffer buffer(text, piece);
        std::istream in(&buffer);
        Scanner s(in, *config);
        s.SetDotEndsClause(config == &zavo::kPrologFileScannerConfig);
        std::vector<Seen> seen;
        for (int guard = 0; guard < 1000; ++guard) {
          s.Next();
          // In each Seen, the buffer's Position is recorded right after Next, so it reflects only
          // what the scanner took.
          seen.push_back({s.Kind(), s.Text(), s.TokenLine(), s.TokenCut(), s.LookAhead(), buffer.Position()});
          if (s.Kind() == zavo::kTokenError) break;
        }
        // The last character taken from the stream is the look-ahead.
        for (const Seen& t : seen) {
          // A negative look-ahead means EOF, so the whole text must have been taken. Otherwise,
          // the last character taken is the look-ahead.
          if (t.lookAhead < 0) {
            EXPECT_EQ(t.position, text.size());
          } else {
            ASSERT_GT(t.position, 0u);
            EXPECT_EQ(static_cast<unsigned char>(text[t.position - 1]), t.lookAhead);
          }
        }
        // The first run (pieces of 0) sets the expected sequence and error code for the others.
        if (expected.empty()) {
          expected = seen;
          expectedError = s.ErrorCode();
        } else {
          EXPECT_EQ(seen, expected);
          EXPECT_EQ(s.ErrorCode(), expectedError);
        }
      }
    }
  }
}

TEST(Scanner, OtherReadersOfTheStreamGoOnAfterTheLookAhead) {
  std::istringstream in("alpha beta\ngamma delta");
  Scanner s(in, zavo::kStandardScannerConfig);
  s.Next();
  EXPECT_EQ(std::string(s.Text()), "alpha");
  EXPECT_EQ(s.LookAhead(), ' ');
  std::string word;
  in >> word;  // the stream goes on after the blank that was looked at
  EXPECT_EQ(word, "beta");
  s.Next();  // the look-ahead, then the stream from where the other reader left it
  EXPECT_EQ(std::string(s.Text()), "gamma");
  EXPECT_EQ(s.TokenLine(), 2);
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, "delta");
}

TEST(Scanner, KindNames) {
  const struct {
    int kind;
    const char* name;
  } cases[] = {{-1, "logic_error"}, {0, "error"}, {1, "identifier"}, {2, "special"},
               {3, "number_integer"}, {4, "number_float"}, {5, "number_scient"}};
  // KindName covers -1 to 5 only; any kind outside that range gives nullptr.
  for (const auto& c : cases) EXPECT_STREQ(ScannerBase::KindName(c.kind), c.name);
  EXPECT_EQ(ScannerBase::KindName(6), nullptr);
  EXPECT_EQ(ScannerBase::KindName(-2), nullptr);
}

}  // namespace
