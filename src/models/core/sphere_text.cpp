// The sphere's text: its reader module and its writer.

#include <ostream>

#include "foundation/number_text.h"
#include "foundation/scanner.h"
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

std::unique_ptr<CG_GraphicObject> CG_SphereModule::Read(CG_GraphicScene& scene, ScannerMemo& s,
                                                        CG_GraphicObjectCommData& data) {
  CG_SphereDescription description;
  bool haveCenter = false;
  bool haveRadius = false;
  for (;;) {
    if (zavo::TokenIs(s, "}")) {
      s.Next();
      if (!haveCenter || !haveRadius) return nullptr;
      description.progress = &scene.GetInterface();
      return std::make_unique<GSphere>(data, description);
    }
    if (s.Kind() != zavo::kTokenIdentifier) return nullptr;
    if (zavo::TokenIs(s, "center")) {
      s.Next();
      if (!ReadPoint3D(description.center, s)) scene.SetError(5, "Wrong point definition");
      haveCenter = true;
      if (!scene.Expect(s, ';')) return nullptr;
      s.Next();
    } else if (zavo::TokenIs(s, "radius")) {
      s.Next();
      if (!zavo::ReadNumberAttribute(scene, s, description.radius, "Number wanted")) return nullptr;
      haveRadius = true;
    } else if (zavo::TokenIs(s, "div")) {
      s.Next();
      if (!zavo::ReadIntAttribute(scene, s, description.div, "Number wanted")) return nullptr;
    } else {
      scene.SetError(5, "Unknown attribute");
      return nullptr;
    }
  }
}

std::unique_ptr<CG_GraphicObject> CG_SphereModule::ReadPlain(ScannerMemo& s, CG_GraphicObjectCommData& data,
                                                             GeoInterface* progress) const {
  CG_SphereDescription description;
  bool haveCenter = false;
  bool haveRadius = false;
  // Each attribute "key value ;", as Read takes it.
  auto value = [&s](auto convert) {
    if (!convert()) return false;
    s.Next();
    if (!zavo::TokenIs(s, ";")) return false;
    s.Next();
    return true;
  };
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
      Point3D center;
      if (!ReadPoint3D(center, s) || !zavo::TokenIs(s, ";")) return nullptr;
      s.Next();
      description.center = center;
      haveCenter = true;
    } else if (zavo::TokenIs(s, "radius")) {
      s.Next();
      double radius = 0;
      if (!value([&] { return zavo::TokenToDouble(s, radius); })) return nullptr;
      description.radius = radius;
      haveRadius = true;
    } else if (zavo::TokenIs(s, "div")) {
      s.Next();
      int div = 0;
      if (!value([&] { return zavo::TokenToInt(s, div); })) return nullptr;
      description.div = div;
    } else {
      return nullptr;
    }
  }
}
