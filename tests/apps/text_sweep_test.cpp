// 3-D text as a user makes it: the contours of a letter in the shipped
// TrueType font (DejaVu Sans) swept into a solid. Letters with two holes
// keep both.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "editor/import/glyph_font.h"
#include "editor/import/text_curves.h"
#include "editor/modules/sweep_to_brep.h"
#include "geometry/brep_model3.h"
#include "geometry/geo_scanner.h"

namespace zavo::test {
namespace {

// The control points of each contour of the letter, as the 3-D text tool
// makes its curves (with the doubled points of its straight spans).
std::vector<Outline> LetterProfiles(GlyphFont& font, char32_t letter) {
  GlyphOutline outline;
  if (!font.Glyph(letter, outline)) return {};
  std::vector<Outline> profiles;
  std::ostringstream log;
  for (const GlyphContour& contour : outline.contours) profiles.push_back(BuildContourCurve(contour, 0, log).points);
  return profiles;
}

TEST(TextSweep, LettersWithTwoHolesSweepIntoOneSolidWithTwoHoles) {
  std::unique_ptr<GlyphFont> font = OpenGlyphFont(TextFont{"DejaVu Sans", 40.0, 400, false});
  ASSERT_NE(font, nullptr);
  TempDir dir;
  ScopedCwd cwd(dir.path());
  for (const char32_t letter : {U'B', U'8'}) {
    SCOPED_TRACE(static_cast<char>(letter));
    const std::vector<Outline> profiles = LetterProfiles(*font, letter);
    ASSERT_EQ(profiles.size(), 3U);
    std::vector<std::string> names;
    ASSERT_EQ(SweepToBRep(profiles, nullptr, nullptr, "letter", names), 1);
    ASSERT_EQ(names, std::vector<std::string>{"letter"});
    std::istringstream in(ReadFile(dir.path() / "letter.brp"));
    GeoScanner scanner(in);
    scanner.Next();
    BRepModel3 mesh("letter");
    ASSERT_EQ(mesh.Read(scanner), 1);
    // Both caps hold the outline and its two holes; no side face has a
    // corner twice.
    ASSERT_GT(mesh.faces.Count(), 2U);
    EXPECT_EQ(mesh.faces[0].ContourCount(), 3);
    EXPECT_EQ(mesh.faces[1].ContourCount(), 3);
    for (std::uint32_t f = 2; f < mesh.faces.Count(); ++f) {
      const ContourEntries& loop = mesh.faces[f].contours.First()->vertices;
      ASSERT_EQ(loop.Count(), 3U);
      EXPECT_TRUE(loop[0] != loop[1] && loop[1] != loop[2] && loop[0] != loop[2]) << f;
    }
  }
}

}  // namespace
}  // namespace zavo::test
