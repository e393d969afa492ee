// The box's text: its reader module and its writer.

#include <cstring>
#include <ostream>

#include "foundation/scanner.h"
#include "foundation/scanner_cursor.h"
#include "models/core/box.h"
#include "scene/scene.h"

void GBox::Write(std::ostream& os) const {
  // Lives until Write returns, so every number written below goes out while it is in effect.
  zavo::ClassicNumbers classic(os);
  WriteHead(os);
  os << "\tmodel { box\n\t\txmin " << box_.xmin << ";\n\t\txmax " << box_.xmax << ";\n\t\tymin " << box_.ymin
     << ";\n\t\tymax " << box_.ymax << ";\n\t\tzmin " << box_.zmin << ";\n\t\tzmax " << box_.zmax
     << ";\n\t}\n}\n";
}

namespace {

// The box's attributes up to and including "}". With no scene (a section
// read ahead) nothing is recorded: null wherever the scene would get a message.
std::unique_ptr<CG_GraphicObject> ReadBoxBody(CG_GraphicScene* scene, ScannerMemo& s,
                                              CG_GraphicObjectCommData& data) {
  static constexpr const char* kBounds[6] = {"xmin", "xmax", "ymin", "ymax", "zmin", "zmax"};
  double values[6] = {0, 0, 0, 0, 0, 0};
  bool seen[6] = {false, false, false, false, false, false};
  for (;;) {
    if (std::strcmp(s.Text(), "}") == 0) {
      // The brace is consumed before the check, so a body with a bound missing still ends past its
      // "}" while giving null.
      s.Next();
      for (bool flag : seen) {
        if (!flag) return nullptr;
      }
      const CG_BoxDescription description{values[0], values[1], values[2], values[3], values[4], values[5]};
      return std::make_unique<GBox>(data, description);
    }
    // A number, punctuation or end of text where a word should be gives null, with no message even
    // when there is a scene.
    if (s.Kind() != zavo::kTokenIdentifier) return nullptr;
    int bound = 0;
    while (bound < 6 && std::strcmp(s.Text(), kBounds[bound]) != 0) ++bound;
    if (bound == 6) {
      // Only the scene variant reports the unknown word; ReadPlain gets the same null silently.
      if (scene != nullptr) scene->SetError(5, "Unknown attribute");
      return nullptr;
    }
    s.Next();
    // The scene pointer, null or not, is passed on, so the number reader decides on its own
    // message.
    if (!zavo::ReadNumberAttribute(scene, s, values[bound], "Number wanted")) return nullptr;
    // A repeated attribute is accepted, and its last value wins.
    seen[bound] = true;
  }
}

// The same body from held characters: null at anything ReadBoxBody would not
// read without a message, and at whatever the cursor leaves to the scanner.
std::unique_ptr<CG_GraphicObject> ReadHeldBoxBody(zavo::ScannerCursor& t, CG_GraphicObjectCommData& data) {
  static constexpr std::string_view kBounds[6] = {"xmin", "xmax", "ymin", "ymax", "zmin", "zmax"};
  double values[6] = {0, 0, 0, 0, 0, 0};
  bool seen[6] = {false, false, false, false, false, false};
  for (;;) {
    if (t.Special('}')) {
      // As in ReadBoxBody, all six bounds must be named before "}", or the result is null.
      for (bool flag : seen) {
        if (!flag) return nullptr;
      }
      const CG_BoxDescription description{values[0], values[1], values[2], values[3], values[4], values[5]};
      return std::make_unique<GBox>(data, description);
    }
    std::string_view word;
    if (!t.Identifier(word)) return nullptr;
    int bound = 0;
    while (bound < 6 && word != kBounds[bound]) ++bound;
    // The test bound == 6 comes first, so values is never indexed past its end. The number and its
    // ";" must follow the word directly, and a repeated word overwrites.
    if (bound == 6 || !t.Number(values[bound]) || !t.Special(';')) return nullptr;
    seen[bound] = true;
  }
}

}  // namespace

std::unique_ptr<CG_GraphicObject> CG_BoxModule::Read(CG_GraphicScene& scene, ScannerMemo& s,
                                                     CG_GraphicObjectCommData& data) {
  // The scene variant: messages go to the scene.
  return ReadBoxBody(&scene, s, data);
}

std::unique_ptr<CG_GraphicObject> CG_BoxModule::ReadPlain(ScannerMemo& s, CG_GraphicObjectCommData& data,
                                                          GeoInterface*) const {
  // A null scene means nothing is recorded. The progress interface is not used.
  return ReadBoxBody(nullptr, s, data);
}

std::unique_ptr<CG_GraphicObject> CG_BoxModule::ReadHeld(zavo::ScannerCursor& text, CG_GraphicObjectCommData& data,
                                                         GeoInterface*) const {
  // The progress interface is not used here either.
  return ReadHeldBoxBody(text, data);
}

// The object must be a GBox, as every object this module reads is.
GUniformObjectData* CG_BoxModule::UniformOf(CG_GraphicObject& object) const { return &static_cast<GBox&>(object); }
