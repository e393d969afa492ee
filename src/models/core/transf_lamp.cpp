/*
 * Wraps one inner lamp under transformation steps and reads that form from text. SetTransformList
 * composes both matrices, keeps copies of the steps whose kind is within the lamp range, and takes
 * over the inner lamp. GetTransformList hands the lamp back out, and Lamp() then reports an error
 * until SetTransformList runs again. Lighting queries go through Lamp(), with points mapped by
 * inverse_ and the position by forward_. The lamp form and the object form share one writer and
 * differ only in the section word and the member that writes the inner lamp.
 */
#include "models/core/transf_lamp.h"

#include <cstring>
#include <ostream>

#include "foundation/runtime_error_box.h"
#include "foundation/scanner.h"
#include "models/core/model_object.h"
#include "scene/scene.h"

CG_TransfLampDescription::~CG_TransfLampDescription() {
  // A borrowed lamp is left alive; only an owned one is deleted.
  if (ownsLamp && lamp != nullptr) delete lamp;
  steps.Clear();
}

GTransfLamp::GTransfLamp(const char* lampName, CG_LightSourceModule*, CG_TransfLampDescription& description)
    : CG_LightSource(lampName) {
  forward_.SetIdentity();
  inverse_.SetIdentity();
  SetTransformList(description);
}

GTransfLamp::~GTransfLamp() {
  if (ownsLamp_ && lamp_ != nullptr) delete lamp_;
  steps_.Clear();
}

void GTransfLamp::GetTransformList(CG_TransfLampDescription& description) {
  zavo::HandOver(lamp_, ownsLamp_, description.lamp, description.ownsLamp);
  description.steps.Clear();
  description.steps.CopyFrom(steps_);
}

void GTransfLamp::SetTransformList(CG_TransfLampDescription& description) {
  // Everything that can fail comes first: a throw changes nothing.
  Transformation forward;
  Transformation inverse;
  ComposeSteps(description.steps, forward, inverse, zavo::kLastLampStepKind);
  List<lt_Data> steps;
  for (const lt_Data& step : description.steps) {
    // Steps outside 0 to kLastLampStepKind are left out of the copy, so steps_, and hence Write,
    // hold only the lamp kinds.
    if (step.kind >= 0 && step.kind <= zavo::kLastLampStepKind) {
      steps.Append(new lt_Data(step.kind, step.v[0], step.v[1], step.v[2]));
    }
  }

  zavo::HandOver(description.lamp, description.ownsLamp, lamp_, ownsLamp_);
  steps_.Clear();
  while (lt_Data* step = steps.RemoveHead()) steps_.Append(step);
  forward_ = forward;
  // Unlike the object wrapper, there is no bound to renew here.
  inverse_ = inverse;
}

const CG_LightSource& GTransfLamp::Lamp() const {
  if (lamp_ == nullptr) RuntimeErrorBox("GTransfLamp: no lamp");
  return *lamp_;
}

Point3D GTransfLamp::ColourAt(const Point3D& point, const Point3D& toLamp) const {
  return zavo::ColourInFrame(Lamp(), inverse_, point, toLamp);
}

Point3D GTransfLamp::Position() const { return TransformPoint(forward_, Lamp().Position()); }

void GTransfLamp::Write(std::ostream& os) const { WriteSection(os, "lamp", &CG_LightSource::Write); }

void GTransfLamp::WriteAsObject(std::ostream& os) const {
  WriteSection(os, "object", &CG_LightSource::WriteAsObject);
}

void GTransfLamp::WriteSection(std::ostream& os, const char* section,
                               void (CG_LightSource::*writeLamp)(std::ostream&) const) const {
  const CG_LightSource& lamp = Lamp();
  // The section word is the only text that differs between Write and WriteAsObject.
  os << "{ " << section << "\n\tname " << name << ";\n\tmodel \t{ transf\n";
  WriteSteps(os, steps_);
  (lamp.*writeLamp)(os);
  os << "\t}\n}\n";
}

std::unique_ptr<CG_LightSource> NGTransfLampModule::Read(CG_GraphicScene& scene, ScannerMemo& s,
                                                         const char* lampName) {
  // Holds what has been read so far; every early return destroys an owned lamp through this
  // object's destructor.
  CG_TransfLampDescription description;
  for (;;) {
    const char* word = s.Text();
    // The loop ends only at the closing brace or at an error return.
    if (std::strcmp(word, "}") == 0) {
      // Reported at the closing brace of the body.
      if (description.lamp == nullptr) {
        scene.SetError(5, "Lamp block missing");
        return nullptr;
      }
      // The brace is consumed only when the read succeeds.
      s.Next();
      return std::make_unique<GTransfLamp>(lampName, this, description);
    }
    const std::int32_t kind = zavo::StepKindOf(word, zavo::kLastLampStepKind);
    // A non-negative kind marks a step word, and ReadStep is given the description's list to read
    // it into.
    if (kind >= 0) {
      if (!ReadStep(scene, s, kind, description.steps)) return nullptr;
    } else if (std::strcmp(word, "{") == 0) {
      s.Next();
      if (!scene.ExpectWord(s, "lamp")) return nullptr;
      s.Next();
      charString innerName;
      if (!scene.ReadLampHeader(s, innerName)) return nullptr;
      // Transform lamps inside each other read through here again: bound the
      // nesting so that no text can exhaust the stack.
      if (depth_ >= kMaxDepth) {
        scene.SetError(1, "Lamps nested too deeply");
        return nullptr;
      }
      // Nesting raises depth_ for the inner read and lowers it in its destructor, so the count is
      // restored even when ReadLampModel throws or returns null.
      struct Nesting {
        explicit Nesting(int& d) : depth(d) { ++depth; }
        ~Nesting() { --depth; }
        int& depth;
      };
      std::unique_ptr<CG_LightSource> inner;
      {
        Nesting nesting(depth_);
        inner = scene.ReadLampModel(s, innerName.Text());
      }
      // After a failed inner read, the earlier lamp is still in the description, which deletes it
      // on return.
      if (!inner) return nullptr;
      if (!scene.Expect(s, '}')) return nullptr;
      s.Next();
      // A later block replaces the lamp: the earlier one goes.
      if (description.ownsLamp) delete description.lamp;
      description.lamp = inner.release();
      // A lamp read here is always owned.
      description.ownsLamp = 1;
    } else {
      scene.SetError(5, "Unknown attribute");
      return nullptr;
    }
  }
}
