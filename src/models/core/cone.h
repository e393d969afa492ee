#pragma once

// The closed circular cone, model keyword "cone": apex at the origin, axis z,
// base the disc of radius `radius` at z = -high (high is the full height). A
// transform wrapper places it elsewhere. Its body, bounding box (which also
// covers z from 0 to high) and tessellation are those of every axial solid
// (axial_solid.h); rows 0 and 1 of its grid are both the apex.

#include <memory>

#include "models/core/axial_solid.h"

class CG_ConeDescription : public zavo::AxialSolidDescription {};

// Parts: 0 the mantle, 2 the base.
class CG_ConeIntrInfo : public zavo::AxialSolidIntrInfo {};

class CG_Cone : public zavo::AxialSolidKind<CG_Cone, CG_ConeIntrInfo> {
public:
  static constexpr const char* kKeyword = "cone";

  // Name, IDname, toll and the uniform data from the common data (the mapping
  // moves in); radius, high, div and progress from the description.
  CG_Cone(CG_GraphicObjectCommData& data, const zavo::AxialSolidDescription& description);

  // Where the ray enters and leaves the solid beyond toll, nearest first (a
  // CG_ConeIntrInfo). A line less steep than the mantle meets the mantle
  // twice or not at all: crossings above the apex are dropped, one below the
  // base moves to the base plane, two below the base give nothing. A line as
  // steep as the mantle or steeper (which meets the mirrored cone above the
  // apex too, or runs parallel to a mantle line) gives its mantle crossings
  // between the base and the apex and its crossing with the base disc, the
  // first and the last of these along the line.
  int Intersect(const Ray& ray, CG_GraphicObjectIntrInfo& record) const override;

protected:
  Point3D TopPoint() const override { return {0.0, 0.0, 0.0}; }
  bool HasTopRim() const override { return false; }
  // On the mantle the outward normal (P.x, P.y, -k P.z) normalised,
  // k = (radius / high)^2; at the apex, where it has no direction, the
  // reverse of the ray. (The base is the bottom cap.)
  Point3D SideNormal(const Ray& ray, const Point3D& point) const override;

private:
  double Steepness() const { return (radius_ / high_) * (radius_ / high_); }
};

class CG_ConeModule : public zavo::AxialSolidModule<CG_Cone> {};
