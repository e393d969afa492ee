// Misuse by a programmer ends the program through the internal-error box.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "foundation/scanner.h"
#include "foundation/string_buffer.h"

namespace {

// Puts a backslash before each regular-expression special character, so the case's text is matched
// literally inside the death-test pattern.
std::string Escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

// Each case runs in its own child process, which must exit with code 1 and print nothing on stderr
// but the box's one line naming the misuse.
TEST(InternalErrorsDeathTest, MisuseGoesToTheBox) {
  struct Case {
    const char* text;
    std::function<void()> misuse;
  } cases[] = {
      {"StringBuffer::Get", [] { StringBuffer b; b.Alloc(4); b.Get(); }},
      {"StringBuffer::Add", [] { StringBuffer b; b.Alloc(4); b.Close(); b.Add('x'); }},
      {"StringBuffer::Add", [] { StringBuffer b; b.Add('x'); }},
      {"StringBuffer::Free", [] { StringBuffer b; b.Free(); }},
      {"StringBuffer::Close", [] { StringBuffer b; b.Close(); }},
      {"StringBuffer::Get", [] { StringBuffer b; b.Get(); }},
      {"Next", [] {
         std::istringstream in("a");
         CScanner<ScannerMemo> s(in, '/', '*', '*', '/', 0, 0, 0, 0, 1, kIdentifierClassTable, 3);
         s.Next();
       }},
      {"Adv", [] {
         std::istringstream in("a");
         CScanner<ScannerMemo> s(in, '/', '*', '*', '/', 0, 0, 0, 0, 1, kIdentifierClassTable, 3);
         s.Adv(0);
       }},
      {"Not allowed", [] {
         std::istringstream in("a");
         CScanner<ScannerMemo> s(in, zavo::kStandardScannerConfig);
         // Setting number mode -1 is not refused at once; the test expects the next call to Next
         // to end the run with "Not allowed".
         s.SetNumberMode(-1);
         s.Next();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The ^ and $ anchors make the whole stderr output this one line.
    EXPECT_EXIT(c.misuse(), ::testing::ExitedWithCode(1),
                "^Runtime Error: " + Escaped(c.text) + "\n$");
  }
}

}  // namespace
