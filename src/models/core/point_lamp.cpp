/*
 * Implements the two point lamps. GPointLamp keeps its own position and colour. GXPointLamp is a
 * GSphere whose centre serves as the light position, and it adds only a colour. Every description
 * method copies fields directly, and both ColourAt overrides ignore their arguments.
 */
#include "models/core/point_lamp.h"

GPointLamp::GPointLamp(const char* lampName, CG_LightSourceModule* module,
                       const CG_PointLampDescription& description)
    : CG_LightSource(lampName), pos_(description.pos), color_(description.color), module_(module) {}

Point3D GPointLamp::ColourAt(const Point3D&, const Point3D&) const { return color_; }

void GPointLamp::GetDescription(CG_PointLampDescription& description) const {
  description.pos = pos_;
  description.color = color_;
}

void GPointLamp::SetDescription(const CG_PointLampDescription& description) {
  pos_ = description.pos;
  color_ = description.color;
}

GXPointLamp::GXPointLamp(CG_GraphicObjectCommData& data, const CG_XPointLampDescription& description)
    : GSphere(data, description), color_(description.color) {}

// Clone rebuilds from NewCommData's record and the full description, so centre, radius, div,
// progress and colour all carry over to the copy.
std::unique_ptr<CG_GraphicObject> GXPointLamp::Clone() const {
  std::unique_ptr<CG_GraphicObjectCommData> data = NewCommData();
  if (!data) return nullptr;
  CG_XPointLampDescription description;
  GetDescription(description);
  return std::make_unique<GXPointLamp>(*data, description);
}

std::unique_ptr<CG_GraphicObjectIntrInfo> GXPointLamp::NewIntrInfo() const {
  return std::make_unique<CG_PointLampIntrInfo>();
}

Point3D GXPointLamp::ColourAt(const Point3D&, const Point3D&) const { return color_; }

Point3D GXPointLamp::Position() const { return Center(); }

void GXPointLamp::GetDescription(CG_XPointLampDescription& description) const {
  GSphere::GetDescription(description);
  description.color = color_;
}

// GSphere::SetDescription renews the bounding box, so a new centre or radius also moves the box.
void GXPointLamp::SetDescription(const CG_XPointLampDescription& description) {
  GSphere::SetDescription(description);
  color_ = description.color;
}
