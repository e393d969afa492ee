#pragma once

// The check that an object's HitGeometry gives what HitDetails gives, without
// the copy: the same point and normal to the bit and the material HitDetails
// copies, for an object without a material, with one, with a bump texture
// (held) and with a colour texture (not held).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/temp_dir.h"
#include "geometry/bitmap_manager.h"
#include "scene/comm_data.h"
#include "scene/graphic_object.h"
#include "scene/mapping.h"
#include "scene/material.h"
#include "scene/texture.h"

namespace zavo::test {

// Every coefficient that CopyFrom copies.
inline void ExpectSameHeldMaterial(const CG_Material& held, const CG_MaterialPhong& copied) {
  const auto& a = dynamic_cast<const CG_MaterialPhong&>(held);
  const auto& b = copied;
  EXPECT_EQ(std::vector<double>({a.Ka, a.Kd, a.Ks, a.Kt, a.Kh, a.ni, a.angles, a.anglet}),
            std::vector<double>({b.Ka, b.Kd, b.Ks, b.Kt, b.Kh, b.ni, b.angles, b.anglet}));
  EXPECT_EQ(std::vector<int>({a.n, a.shadows, a.doubleside}), std::vector<int>({b.n, b.shadows, b.doubleside}));
  EXPECT_EQ(a.Od, b.Od);
  EXPECT_EQ(a.Os, b.Os);
}

// make(data) builds the object from the common data; every ray must hit it.
template <class Make>
void ExpectHitGeometryIsHitDetails(Make make, const std::vector<Ray>& rays) {
  TempDir dir;
  BitmapManager image;
  ASSERT_EQ(image.Create(2, 2), 1);
  ASSERT_EQ(image.SetPixel(0, 0, 200, 10, 30), 1);
  ASSERT_EQ(image.SetPixel(1, 1, 20, 250, 90), 1);
  ASSERT_EQ(image.Save(dir / "checker.bmp"), 1);
  CG_Texture texture("checker", (dir / "checker").string().c_str());
  auto* phong = new CG_MaterialPhong();
  phong->Kt = 0.25;
  phong->Od = {0.1, 0.2, 0.3};
  phong->n = 7;
  phong->shadows = 0;
  CG_NamedMaterial named("glass", phong);
  struct Case {
    const char* what;
    CG_NamedMaterial* material;
    CG_Texture* texture;
    CG_Texture* bump;
  } cases[] = {{"no material", nullptr, nullptr, nullptr},
               {"a material", &named, nullptr, nullptr},
               {"a bump", &named, nullptr, &texture},
               {"a texture", &named, &texture, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CG_GraphicObjectCommData data;
    data.name = "o";
    data.material = c.material;
    data.texture = c.texture;
    data.bump = c.bump;
    data.mapping = std::make_unique<CG_PlanarMapping>(Point3D{}, Point3D{1, 0, 0}, Point3D{0, 1, 0}, 1, 1);
    const std::unique_ptr<CG_GraphicObject> object = make(data);
    const std::unique_ptr<CG_GraphicObjectIntrInfo> record = object->NewIntrInfo();
    for (const Ray& ray : rays) {
      const int n = object->Intersect(ray, *record);
      ASSERT_GT(n, 0);
      for (int i = 0; i < n; ++i) {
        CG_MaterialPhong copied;
        copied.Ka = 0.9;  // overwritten by the copy
        Point3D point, normal;
        object->HitDetails(ray, *record, i, copied, point, normal);
        const Point3D unset{7, 7, 7};
        Point3D heldPoint = unset, heldNormal = unset;
        const CG_Material* held = object->HitGeometry(ray, *record, i, heldPoint, heldNormal);
        if (c.texture != nullptr) {
          EXPECT_EQ(held, nullptr);
          EXPECT_EQ(heldPoint, unset);
          EXPECT_EQ(heldNormal, unset);
          continue;
        }
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(heldPoint, point);
        EXPECT_EQ(heldNormal, normal);
        ExpectSameHeldMaterial(*held, copied);
      }
    }
  }
}

}  // namespace zavo::test
