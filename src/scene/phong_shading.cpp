#include "scene/phong_shading.h"

#include <cmath>
#include <typeinfo>
#include <vector>

#include "foundation/runtime_error_box.h"
#include "geometry/ray.h"
#include "geometry/reflect.h"
#include "scene/light_source.h"
#include "scene/scene.h"

namespace {

// What the Phong sum reads of the material, copied out before any shadow ray
// can overwrite a material that the scene's shadow search fills.
struct PhongTerms {
  double Ka, Kd, Kh, n;
  Point3D Od, Os;
  bool doubleside;
  int shadows;
};

inline PhongTerms TermsOf(const CG_Material& material, const char* operation) {
  // The common case without the search through the class tree.
  const auto* phong = typeid(material) == typeid(CG_MaterialPhong) ? static_cast<const CG_MaterialPhong*>(&material)
                                                                    : dynamic_cast<const CG_MaterialPhong*>(&material);
  if (phong == nullptr) RuntimeErrorBox(operation);
  return {phong->Ka,  phong->Kd, phong->Kh, static_cast<double>(phong->n),
          phong->Od,  phong->Os, phong->doubleside != 0, phong->shadows};
}

Point3D Times(const Point3D& a, const Point3D& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// v divided by its length; the zero vector when it has none.
inline Point3D UnitOrZero(const Point3D& v) {
  const double length = Length(v);
  if (!(length > 0.0)) return {};
  return v * (1.0 / length);
}

// A cosine that came out negative: its absolute value on double-sided
// surfaces, else nothing.
double Facing(double cosine, bool doubleside) {
  if (cosine >= 0.0) return cosine;
  return doubleside ? -cosine : 0.0;
}

// pow (cs, n) for a cosine cs > 0, or 0 where only m.Kh * 0 is wanted: for
// Kh = 0 and a power in [0, 1] (cs at most 1, n not negative) the product is
// a zero of Kh's sign either way.
double Highlight(double cs, const PhongTerms& m) {
  if (m.Kh == 0.0 && cs <= 1.0 && m.n >= 0.0) return 0.0;
  return std::pow(cs, m.n);
}

// The Phong sum. lightFactor (lamp, plain, T, position) answers 1 when the
// lamp is hidden, else 0 with its light factor in T and its Position in
// position; plain is null or where a plain lamp keeps its position and colour.
template <class LightFactor>
Point3D PhongSum(CG_GraphicScene& scene, const PhongTerms& m, const Point3D& P, const Point3D& N,
                 LightFactor&& lightFactor) {
  Point3D S = m.Ka * Times(scene.GetParam().ambientcolor, m.Od);
  const Point3D V = UnitOrZero(scene.GetEyePoint() - P);
  FragmentedSeq<CG_LightSourceBase*, long>& lamps = scene.GetLampSequence();
  // Read once: shading changes neither the lamp sequence nor its plain lamps.
  const long lampCount = lamps.Size();
  const PlainLamp* const plainLamps = scene.GetPlainLamps().data();
  const long plainCount = static_cast<long>(scene.GetPlainLamps().size());
  for (long i = 0; i < lampCount; ++i) {
    const CG_LightSourceBase* lamp = lamps[i];
    if (lamp == nullptr) continue;
    // The lamp as it answered when the sequence was filled, while it is still
    // the lamp there.
    const PlainLamp* plain = nullptr;
    if (i < plainCount && plainLamps[i].lamp == lamp && plainLamps[i].position != nullptr) plain = &plainLamps[i];
    Point3D T{1, 1, 1};
    Point3D position;
    if (lightFactor(*lamp, plain, T, position)) continue;
    const Point3D L = UnitOrZero(position - P);
    const Point3D R = ReflectVector(N, L);
    const double cd = Facing(Dot(N, R), m.doubleside);
    const double cs = Facing(Dot(R, V), m.doubleside);
    const Point3D I = plain != nullptr ? *plain->colour : lamp->ColourAt(P, L);
    const double diff = m.Kd * cd;
    // No highlight without a cosine, whatever the exponent: pow (0, n) is
    // infinite for a negative n and 1 for n = 0.
    const double spec = cs > 0.0 ? m.Kh * Highlight(cs, m) : 0.0;
    S += Times(Times(I, T), diff * m.Od + spec * m.Os);
  }
  return S;
}

// The shadow candidates and the scratch material of a further worker of a
// render on several threads, made on its own thread when it first shades.
struct WorkerShadowStorage {
  zavo::ShadowHitList candidates;
  CG_MaterialPhong scratch;
};

WorkerShadowStorage& WorkerStorage() {
  thread_local WorkerShadowStorage storage;
  return storage;
}

int FullStrength(const CG_LightSourceBase& lamp, const PlainLamp* plain, Point3D&, Point3D& position) {
  position = plain != nullptr ? *plain->position : lamp.Position();
  return 0;
}

// Only transparent objects lie between P and the lamp at position: each of
// the count candidates filters the light T by what it lets through at its
// crossing.
[[gnu::noinline]] void ThroughTransparent(const Point3D& P, const Point3D& position, const Ray& ray,
                                          zavo::ShadowHitList& candidates, long count, CG_MaterialPhong& scratch,
                                          Point3D& T) {
  const double distance = Distance3D(P, position);
  Point3D point;
  Point3D normal;
  for (long i = 0; i < count; ++i) {
    CG_GraphicObjectQZData* entry = candidates[i];
    CG_GraphicObjectIntrInfo* const slot = entry != nullptr ? entry->Record() : nullptr;
    if (entry == nullptr || entry->object == nullptr || slot == nullptr) continue;
    CG_GraphicObjectIntrInfo& record = *slot;
    if (entry->object->IntersectAny(ray, record) <= 0) continue;
    entry->object->HitDetails(ray, record, 0, scratch, point, normal);
    if (record.Value(0) > distance) continue;
    T = Times(T, scratch.Od * scratch.Kt);
  }
}

}  // namespace

std::unique_ptr<CG_Material> GNoShadowPhongShading::NewMaterial() const {
  return std::make_unique<CG_MaterialPhong>();
}

Point3D GNoShadowPhongShading::Shade(CG_GraphicScene& scene, const CG_Material& material,
                                     const Point3D& P, const Point3D& N) {
  return PhongSum(scene, TermsOf(material, "GNoShadowPhongShading::Shade"), P, N, FullStrength);
}

GPhongShading::GPhongShading()
    : CG_ShadingMetod("phong"),
      stopAtOpaque_([](const zavo::SceneHitRecord& hit) { return hit.material->Kt == 0.0 ? 1 : 0; }) {}

std::unique_ptr<CG_Material> GPhongShading::NewMaterial() const {
  return std::make_unique<CG_MaterialPhong>();
}

// Made where Shade asks for it: a call a lamp less.
[[gnu::always_inline]] inline int GPhongShading::InShadow(CG_GraphicScene& scene, const Point3D& P,
                                                          const CG_LightSourceBase& lamp, const PlainLamp* plain,
                                                          Point3D& T, Point3D& position) {
  if (plain != nullptr) {
    position = *plain->position;
  } else if (lamp.ComputesLightItself()) {
    CG_MaterialPhong material;
    T = lamp.LightReachingPoint(scene, P, Point3D{1, 0, 0}, material);
    // Read after the lamp's own work, which may move where it stands.
    position = lamp.Position();
    return 0;
  } else {
    // Nothing below moves a lamp that works out no light itself.
    position = lamp.Position();
  }

  T = {1, 1, 1};
  Ray ray;
  long count = 0;
  // Further workers of a render on several threads have storage of their own.
  zavo::ShadowHitList* own = &shadowCandidates_;
  CG_MaterialPhong* ownScratch = &scratch_;
  if (zavo::TraceWorker() != 0) {
    WorkerShadowStorage& storage = WorkerStorage();
    own = &storage.candidates;
    ownScratch = &storage.scratch;
  }
  zavo::ShadowHitList& candidates = *own;
  CG_MaterialPhong& scratch = *ownScratch;
  if (scene.ShadowIntersectionsToward(P, position, ray, candidates, count, stopAtOpaque_, true)) return 1;
  if (count != 0) ThroughTransparent(P, position, ray, candidates, count, scratch, T);
  return 0;
}

Point3D GPhongShading::Shade(CG_GraphicScene& scene, const CG_Material& material, const Point3D& P,
                             const Point3D& N) {
  const PhongTerms terms = TermsOf(material, "GPhongShading::Shade");
  if (terms.shadows == 0) return PhongSum(scene, terms, P, N, FullStrength);
  return PhongSum(scene, terms, P, N,
                  [&](const CG_LightSourceBase& lamp, const PlainLamp* plain, Point3D& T, Point3D& position) {
                    return InShadow(scene, P, lamp, plain, T, position);
                  });
}

Point3D GPhongShading::ShadeWithoutShadows(CG_GraphicScene& scene, const CG_Material& material,
                                           const Point3D& P, const Point3D& N) {
  return PhongSum(scene, TermsOf(material, "GPhongShading::ShadeWithoutShadows"), P, N,
                  FullStrength);
}
