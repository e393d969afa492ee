#pragma once

// The closed circular cylinder, model keyword "cylinder": axis z, centred on
// the origin, side of radius `radius`, flat caps at z = high and z = -high
// (high is half the height). A transform wrapper places it elsewhere. Its
// body and tessellation are those of every axial solid (axial_solid.h); rows
// 0 and 1 of its grid are the top centre and the top rim.

#include <memory>

#include "models/core/axial_solid.h"

class CG_CylinderDescription : public zavo::AxialSolidDescription {};

// Parts: 0 the side, 1 the top cap, 2 the bottom cap.
class CG_CylinderIntrInfo : public zavo::AxialSolidIntrInfo {};

class GCylinder : public zavo::AxialSolidKind<GCylinder, CG_CylinderIntrInfo> {
public:
  static constexpr const char* kKeyword = "cylinder";

  // Name, IDname, toll and the uniform data from the common data (the mapping
  // moves in); radius, high, div and progress from the description.
  GCylinder(CG_GraphicObjectCommData& data, const zavo::AxialSolidDescription& description);

  // The crossings beyond toll, nearest first (a CG_CylinderIntrInfo): the
  // crossings with the infinite side, those beyond a cap moved to that cap's
  // plane; a ray that passes wholly above or wholly below gives none. A
  // crossing at exactly z = +-high stays a side hit. A ray parallel to the
  // axis meets the two caps when it runs within the radius, nothing else.
  int Intersect(const Ray& ray, CG_GraphicObjectIntrInfo& record) const override;

protected:
  Point3D TopPoint() const override { return {0.0, 0.0, high_}; }
  bool HasTopRim() const override { return true; }
  // (P.x / r, P.y / r, 0).
  Point3D SideNormal(const Ray& ray, const Point3D& point) const override;
};

class CG_CylinderModule : public zavo::AxialSolidModule<GCylinder> {};
