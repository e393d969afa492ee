// The sphere's text: its reader module and its writer.

#include <ostream>
#include <utility>

#include "foundation/scanner.h"
#include "foundation/scanner_cursor.h"
#include "geometry/geo_text.h"
#include "models/core/sphere.h"
#include "scene/scene.h"

void GSphere::Write(std::ostream& os) const {
  zavo::ClassicNumbers classic(os);
  WriteHead(os);
  os << "\tmodel { sphere\n\t\tcenter ";
  WritePoint3D(shape_.center, os);
  os << ";\n\t\tradius " << shape_.radius << ";\n\t\tdiv " << div_ << ";\n\t}\n}\n";
}

namespace {

// The sphere's attributes up to and including "}". With no scene (a section
// read ahead) nothing is recorded: null wherever the scene would get a
// message, the warning of a point that does not read among them.
std::unique_ptr<CG_GraphicObject> ReadSphereBody(CG_GraphicScene* scene, ScannerMemo& s,
                                                 CG_GraphicObjectCommData& data, GeoInterface* progress) {
  CG_SphereDescription description;
  bool haveCenter = false;
  bool haveRadius = false;
  for (;;) {
    if (zavo::TokenIs(s, "}")) {
      s.Next();
      if (!haveCenter || !haveRadius) return nullptr;
      description.progress = progress;
      return std::make_unique<GSphere>(data, description);
    }
    if (s.Kind() != zavo::kTokenIdentifier) return nullptr;
    if (zavo::TokenIs(s, "center")) {
      s.Next();
      if (!ReadPoint3D(description.center, s)) {
        if (scene == nullptr) return nullptr;
        scene->SetError(5, "Wrong point definition");
      }
      haveCenter = true;
      if (!zavo::ExpectAttributeEnd(scene, s)) return nullptr;
      s.Next();
    } else if (zavo::TokenIs(s, "radius")) {
      s.Next();
      if (!zavo::ReadNumberAttribute(scene, s, description.radius, "Number wanted")) return nullptr;
      haveRadius = true;
    } else if (zavo::TokenIs(s, "div")) {
      s.Next();
      if (!zavo::ReadIntAttribute(scene, s, description.div, "Number wanted")) return nullptr;
    } else {
      if (scene != nullptr) scene->SetError(5, "Unknown attribute");
      return nullptr;
    }
  }
}

// The same body from held characters: null at anything ReadSphereBody would
// not read without a message, and at whatever the cursor leaves to the scanner.
std::unique_ptr<CG_GraphicObject> ReadHeldSphereBody(zavo::ScannerCursor& t, CG_GraphicObjectCommData& data,
                                                     GeoInterface* progress) {
  CG_SphereDescription description;
  bool haveCenter = false;
  bool haveRadius = false;
  for (;;) {
    if (t.Special('}')) {
      if (!haveCenter || !haveRadius) return nullptr;
      description.progress = progress;
      return std::make_unique<GSphere>(std::move(data), description);
    }
    // Each key told from its first character, then from the characters at once.
    if (t.AtSpecial('c') && t.Keyword("center")) {
      Point3D& c = description.center;
      if (!t.Special('(') || !t.Number(c.x) || !t.Special(',') || !t.Number(c.y) || !t.Special(',') ||
          !t.Number(c.z) || !t.Special(')')) {
        return nullptr;
      }
      haveCenter = true;
    } else if (t.AtSpecial('r') && t.Keyword("radius")) {
      if (!t.Number(description.radius)) return nullptr;
      haveRadius = true;
    } else if (t.AtSpecial('d') && t.Keyword("div")) {
      if (!t.Int(description.div)) return nullptr;
    } else {
      return nullptr;
    }
    if (!t.Special(';')) return nullptr;
  }
}

}  // namespace

std::unique_ptr<CG_GraphicObject> CG_SphereModule::Read(CG_GraphicScene& scene, ScannerMemo& s,
                                                        CG_GraphicObjectCommData& data) {
  return ReadSphereBody(&scene, s, data, &scene.GetInterface());
}

std::unique_ptr<CG_GraphicObject> CG_SphereModule::ReadPlain(ScannerMemo& s, CG_GraphicObjectCommData& data,
                                                             GeoInterface* progress) const {
  return ReadSphereBody(nullptr, s, data, progress);
}

std::unique_ptr<CG_GraphicObject> CG_SphereModule::ReadHeld(zavo::ScannerCursor& text, CG_GraphicObjectCommData& data,
                                                            GeoInterface* progress) const {
  return ReadHeldSphereBody(text, data, progress);
}

GUniformObjectData* CG_SphereModule::UniformOf(CG_GraphicObject& object) const { return &static_cast<GSphere&>(object); }
