/*
 * Holds the appearance of a single-material object: a material, texture and bump texture borrowed
 * from the scene, plus an owned texture mapping. SetCommData and GetCommData move the mapping
 * between the object and the common data, while FillCommData hands over a clone and keeps the
 * object's own. MapPoint copies the material, or a default Phong one, into a working material and
 * recolours it through the mapping. BendNormal reads three neighbouring bump pixels at the mapped
 * point and tilts the normal along the mapping's axes.
 */
#include "scene/uniform_object_data.h"

#include <cmath>
#include <ostream>
#include <typeinfo>
#include <utility>

#include "foundation/number_text.h"
#include "scene/material.h"
#include "scene/texture.h"

namespace {

// The vector scaled to length 1; a zero (or non-finite) length leaves it as it is.
Point3D Normalised(const Point3D& a) {
  const double length = Length(a);
  // The negated test also catches a NaN length, since every comparison with NaN is false.
  if (!(length > 0) || !std::isfinite(length)) return a;
  return {a.x / length, a.y / length, a.z / length};
}

// The bump intensity of a pixel: the mean of its channels over 256.
double Intensity(int red, int green, int blue) { return (red + green + blue) / 3.0 / 256.0; }

}  // namespace

GUniformObjectData::GUniformObjectData(CG_GraphicObjectCommData& data)
    : material(data.material),
      mapping(std::move(data.mapping)),
      texture(data.texture),
      bump(data.bump) {}

int GUniformObjectData::SetCommData(CG_GraphicObjectCommData& data) {
  material = data.material;
  texture = data.texture;
  bump = data.bump;
  // The move destroys the mapping held until now and leaves the common data's pointer null.
  mapping = std::move(data.mapping);
  return 0;
}

int GUniformObjectData::GetCommData(CG_GraphicObjectCommData& data) {
  data.material = material;
  data.texture = texture;
  data.bump = bump;
  // After this the object has no mapping until SetCommData gives one back.
  data.mapping = std::move(mapping);
  return 0;
}

int GUniformObjectData::FillCommData(CG_GraphicObjectCommData& data) const {
  data.material = material;
  data.texture = texture;
  data.bump = bump;
  // Resetting first means that both a missing mapping and a failed clone leave the common data
  // with no mapping rather than its old one.
  data.mapping.reset();
  // Having no mapping to copy still counts as success.
  if (!mapping) return 1;
  data.mapping.reset(mapping->Clone());
  return data.mapping ? 1 : 0;
}

int GUniformObjectData::GetMaterials(Seq<CG_NamedMaterial*>& materials) const {
  if (material == nullptr) {
    materials.SetSize(0);
    return 1;
  }
  materials.SetSize(1);
  materials[0] = material;
  return 1;
}

int GUniformObjectData::GetTextures(Seq<CG_Texture*>& textures) const {
  // Each set pointer adds 1, so the size is 0, 1 or 2; with only the bump set, i stays 0 and the
  // bump lands at index 0.
  textures.SetSize((texture != nullptr) + (bump != nullptr));
  std::uint32_t i = 0;
  if (texture != nullptr) textures[i++] = texture;
  if (bump != nullptr) textures[i] = bump;
  return 1;
}

int GUniformObjectData::HasMappingOfType(const std::type_info& type) const {
  if (!mapping) return 0;
  const CG_MappingMetod& held = *mapping;
  // typeid of the polymorphic reference gives the dynamic type, so a mapping derived from the
  // asked class does not match.
  return typeid(held) == type ? 1 : 0;
}

int GUniformObjectData::HasMaterialOfClass(const CG_Material& given) const {
  // The fallback matches MapPoint, which copies a default Phong material when there is no model.
  if (material == nullptr || material->model == nullptr) return typeid(given) == typeid(CG_MaterialPhong) ? 1 : 0;
  const CG_Material& own = *material->model;
  return typeid(own) == typeid(given) ? 1 : 0;
}

Point3D GUniformObjectData::MaterialColour() const {
  return zavo::ColourOrDefault(material != nullptr ? material->model : nullptr);
}

int GUniformObjectData::MapPoint(CG_Material& working, const Point3D& point) const {
  if (material != nullptr && material->model != nullptr) {
    working.CopyFrom(*material->model);
  } else {
    working.CopyFrom(CG_MaterialPhong());
  }
  // Without a texture the copied material is the answer, and no mapping is needed.
  if (texture == nullptr) return 1;
  // The material has already been copied, so a 0 here still leaves a usable, untextured working
  // material.
  if (!mapping) return 0;
  double u = 0, v = 0;
  mapping->Map(point, u, v);
  working.SetColour(texture->ColorAt(u, v));
  return 1;
}

const CG_Material* GUniformObjectData::DefaultMaterial() {
  // constinit forces constant initialisation, so the default exists before any dynamic initialiser
  // runs, and the returned pointer stays valid for the whole program.
  static constinit const CG_MaterialPhong kDefault;
  return &kDefault;
}

int GUniformObjectData::OpaqueMaterial() const {
  // A freshly made default Phong material decides the fallback, so this follows whatever Kt that
  // default has.
  if (material == nullptr || material->model == nullptr) return CG_MaterialPhong().Kt == 0.0 ? 1 : 0;
  const CG_Material& model = *material->model;
  return typeid(model) == typeid(CG_MaterialPhong) && model.Kt == 0.0 ? 1 : 0;
}

void GUniformObjectData::BendNormal(const Point3D& point, Point3D& normal) const {
  double u = 0, v = 0;
  mapping->Map(point, u, v);
  // Wraps into [0, 1): u 2.3 becomes 0.3 and u -0.25 becomes 0.75.
  u -= std::floor(u);
  v -= std::floor(v);
  // u is scaled by the height and v by the width: the same for the square
  // images that bump textures are.
  const int x = zavo::SaturateToInt(u * bump->image.Height());
  // For example, u 0.5 on an image 256 pixels high gives x 128.
  const int y = zavo::SaturateToInt(v * bump->image.Width());
  // A read outside the image leaves the channels as they are, so it repeats
  // the intensity before it; the first one starts from black.
  int red = 0, green = 0, blue = 0;
  bump->image.GetPixel(x, y, red, green, blue);
  const double i0 = Intensity(red, green, blue);
  bump->image.GetPixel(x, y + 1, red, green, blue);
  const double i1 = Intensity(red, green, blue);
  bump->image.GetPixel(x + 1, y, red, green, blue);
  const double i2 = Intensity(red, green, blue);
  Point3D a1, a2;
  // The axes are normalised so the tilt depends only on the intensity differences, not on the
  // mapping's scale.
  mapping->GetAxes(a1, a2);
  a1 = Normalised(a1);
  a2 = Normalised(a2);
  // The neighbour at y + 1 tilts along a1 and the neighbour at x + 1 along a2. With i0 0.5, i1
  // 0.75 and i2 0.5, the normal moves 0.25 along a1 only and is then renormalised.
  normal = Normalised(normal + (i1 - i0) * a1 + (i2 - i0) * a2);
}

void GUniformObjectData::Write(std::ostream& os) const {
  if (material != nullptr) os << "\tmaterial " << material->name << ";\n";
  if (texture != nullptr) os << "\ttexture " << texture->name << ";\n";
  if (bump != nullptr) os << "\tbump " << bump->name << ";\n";
  if (mapping) {
    // The mapping's own Write supplies the model text between this header and the closing brace.
    os << "\tmapping {\n\tmapping\n\t\tmodel ";
    mapping->Write(os);
    os << "\t}\n";
  }
}
