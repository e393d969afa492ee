#pragma once

// Putting an object of the editor's scene under a transf, or a lamp of its
// lamp list under a transform lamp, and adding one step to a wrapper's list;
// the rotate, scale and translate operations on a lamp in the scene
// (EditorDocument::RotateLampBy ...) and on an item (TranslateItem ...)
// are built on these. Each step change takes the list out of the wrapper,
// changes it and gives it back, so that the wrapper's matrices are rebuilt
// at once.

#include <memory>

#include "editor/document/wrapper_steps.h"
#include "geometry/point3d.h"

class EditorDocument;
class CG_GraphicObject;
class CG_LightSource;

// Detaches the object from the editor's scene (the lamp from its lamp list)
// and hands back a new wrapper of the same name with an empty list that owns
// it. The wrapper is not in the scene yet. Null (the object or lamp left
// where it was) for one that is not in the scene.
std::unique_ptr<GTransf> WrapInTransform(EditorDocument& editor, CG_GraphicObject* object);
std::unique_ptr<GTransfLamp> WrapInTransform(EditorDocument& editor, CG_LightSource* lamp);

// WrapInTransform, then translate(-p) and translate(p): the steps a rotation
// or scaling about p goes between (AddItemStep with aboutP 1).
template <class Wrapped>
auto WrapInTransformAt(EditorDocument& editor, Wrapped* wrapped, const Point3D& p) {
  auto wrapper = WrapInTransform(editor, wrapped);
  if (wrapper == nullptr) return wrapper;
  // 0 - v: a zero point gives +0 (written "0", never "-0").
  zavo::AddStep(wrapper.get(), zavo::StepPlace::kEnd, zavo::kStepTranslate, 0.0 - p.x, 0.0 - p.y, 0.0 - p.z);
  zavo::AddStep(wrapper.get(), zavo::StepPlace::kEnd, zavo::kStepTranslate, p.x, p.y, p.z);
  return wrapper;
}

// The kinds of step a change of an item or a lamp adds to its wrapper.
enum class ItemStepKind { kTranslate, kRotate, kScale };
// Adds the step and answers 1: a translation at the end; a rotation or
// scaling just before the second translate step (aboutP non-zero: the list
// was begun by WrapInTransformAt, and the step acts about its point) or
// before the first one (about the origin), at the end when the list has no
// such step. A step without an inverse (a scale factor 0) or with a value
// that is not finite leaves the list as it was and answers 0.
template <class Wrapper>
int AddItemStep(Wrapper* wrapper, ItemStepKind kind, int aboutP, double x, double y, double z) {
  const zavo::StepPlace around =
      aboutP != 0 ? zavo::StepPlace::kBeforeSecondTranslate : zavo::StepPlace::kBeforeFirstTranslate;
  switch (kind) {
    case ItemStepKind::kTranslate: return zavo::AddStep(wrapper, zavo::StepPlace::kEnd, zavo::kStepTranslate, x, y, z);
    case ItemStepKind::kRotate: return zavo::AddStep(wrapper, around, zavo::kStepRotate, x, y, z);
    case ItemStepKind::kScale: return zavo::AddStep(wrapper, around, zavo::kStepScale, x, y, z);
  }
  return 0;
}

// Takes a transform lamp's list and inner lamp out for as long as it lives
// and gives them back however the scope ends. The wrapper must not be used
// meanwhile; Lamp() is the inner lamp (null when it has none).
class InnerLampLoan {
public:
  explicit InnerLampLoan(GTransfLamp& wrapper) : wrapper_(wrapper) { wrapper_.GetTransformList(held_); }
  ~InnerLampLoan() {
    try {
      wrapper_.SetTransformList(held_);
    } catch (...) {
      // The steps came from the wrapper and have an inverse; nothing to do.
    }
  }
  InnerLampLoan(const InnerLampLoan&) = delete;
  InnerLampLoan& operator=(const InnerLampLoan&) = delete;

  CG_LightSource* Lamp() const { return held_.lamp; }
  // Another inner lamp in place of the held one, which is destroyed when the
  // wrapper owned it; the wrapper takes the new one and owns it.
  void Replace(CG_LightSource* lamp) {
    if (lamp == held_.lamp) return;
    if (held_.ownsLamp != 0) delete held_.lamp;
    held_.lamp = lamp;
    held_.ownsLamp = 1;
  }

private:
  GTransfLamp& wrapper_;
  CG_TransfLampDescription held_;
};
