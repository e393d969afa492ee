// The render command over every mode, the preparation that the traced images
// share, and the road of the ray-traced image from the trace data to the
// written BMP file and the time text.

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/number_text.h"
#include "foundation/user_break.h"
#include "foundation/work_aside.h"
#include "render/cache_aside.h"
#include "render/output_file.h"
#include "render/render_modes.h"
#include "render/sound_view.h"
#include "scene/render_limits.h"
#include "scene/scene.h"
#include "scene/shading_method.h"

int CG_GraphicScene::Render() {
  renderSucceeded_ = 0;
  // Every long step below (tessellation, mesh booleans, hierarchy builds,
  // the pixel loops) asks for the user's break through this watch.
  const zavo::BreakWatch watch;
  const char* name = param_.render.Text() != nullptr ? param_.render.Text() : "";
  const zavo::RenderMode* mode = zavo::FindRenderMode(name);
  // The exports see the scene's own view; every image is seen through the
  // camera in use, when there is one (and so is a mode of no known name,
  // which the view reference shows afterwards).
  if ((mode == nullptr || mode->image) && currentCamera_ != nullptr) currentCamera_->GetView(viewReference_);
  if (mode == nullptr) {
    interface_->Message((std::string("Unknown render mode ") + name).c_str());
    return 0;
  }
  if (mode->limited) {
    const std::string limit = zavo::RenderLimitError(param_);
    if (!limit.empty()) {
      interface_->Message(limit.c_str());
      return 0;
    }
  }
  const int result = (this->*mode->make)();
  renderSucceeded_ = result == 1;
  return mode->answersResult ? result : 0;
}

int CG_GraphicScene::CreateImage() {
  int result = 0;
  try {
    result = CreateImageSteps();
  } catch (...) {
    interface_->Message("Unknown exception in CG_GraphicScene::CreateImage");
    result = 0;
  }
  EndTracing();
  return result;
}

int CG_GraphicScene::PrepareTracing() {
  // A view that gives no rays fails before anything is built or written.
  if (!zavo::CheckView(viewReference_, *interface_)) return 0;
  if (!outputImage_.Create(param_.dimx, param_.dimy)) {
    interface_->Message(("Wrong image size " + std::to_string(param_.dimx) + " x " +
                         std::to_string(param_.dimy))
                            .c_str());
    return 0;
  }
  PrepareTraceData();
  if (param_.buildhier != 0) {
    // The image is rendered while its hierarchy cache is written, or beside
    // the grouping of the hierarchy itself.
    const zavo::CacheAsideScope aside;
    BuildGlobalHierarchy(RendersBesideGrouping());
  }
  return 1;
}

bool CG_GraphicScene::RendersBesideGrouping() {
  if (param_.anti_alias != 0 || param_.motionblur != 0 || (param_.buildhier != 1 && param_.buildhier != 2) ||
      !interface_->TellsFromAnyThread() || TraceThreads() < 2) {
    return false;
  }
  // BeginTracing's checks, without their messages.
  const char* shade = param_.shade.Text() != nullptr ? param_.shade.Text() : "";
  if (!SetShadingMethod(shade)) return false;
  const std::unique_ptr<CG_Material> material = shadingMethod_->NewMaterial();
  for (CG_GraphicObjectQZData& entry : traceList_) {
    if (entry.object != nullptr && !entry.object->HasMaterialOfClass(*material)) return false;
  }
  return true;
}

int CG_GraphicScene::RenderSimpleBesideTree() {
  int finished = RenderSimple();
  if (!treeLatch_.Opened()) return finished;
  treeLatch_.Wait();
  if (groupingError_) std::rethrow_exception(groupingError_);
  if (!finished || zavo::BreakRequested()) return 0;
  // Never with the builders' trees: the early queries' answers are not
  // proven, the tree's are made.
  if (earlyFailed_) {
    treeLatch_.Reset();
    LayOutHierarchy();
    finished = RenderSimple();
  }
  return finished;
}

int CG_GraphicScene::BeginTracing() {
  startTime_ = Now();

  const char* shade = param_.shade.Text() != nullptr ? param_.shade.Text() : "";
  if (!SetShadingMethod(shade)) {
    interface_->Message((std::string("Unknown shading method ") + shade).c_str());
    return 0;
  }
  hitMaterial_ = shadingMethod_->NewMaterial();
  hitRecord_.material = shadingMethod_->NewMaterial();

  int synchronised = 1;
  for (CG_GraphicObjectQZData& entry : traceList_) {
    if (entry.object == nullptr || entry.object->HasMaterialOfClass(*hitMaterial_)) continue;
    const char* name = entry.object->name.Text();
    interface_->Message((std::string("Object ") + (name != nullptr ? name : "") + " not sync").c_str());
    synchronised = 0;
  }
  if (!synchronised) return 0;

  eyePoint_ = EyePoint();
  return 1;
}

int CG_GraphicScene::TraceThreads() {
  // The renders traced on one thread, whatever the count: their image
  // depends on the order of the random draws, or on state kept outside the
  // workers.
  // - Distributed sampling ("anti_alias" -1): RenderDistributed goes pixel
  //   after pixel on the calling thread; its jitter, motion blur and depth of
  //   field draw from the one random sequence in that order.
  // - Spread reflections and refractions ("UseDistribuiteTS"): their rays
  //   draw from that sequence too.
  // - A lamp that computes its own light (an area lamp): it keeps its
  //   sampling state in the lamp, which every worker would share.
  if (param_.anti_alias == -1 || param_.UseDistribuiteTS != 0) return 1;
  for (long i = 0; i < lampSequence_.Size(); ++i) {
    if (lampSequence_[i] != nullptr && lampSequence_[i]->ComputesLightItself()) return 1;
  }
  // Otherwise the scene's threads, no more than there are rows.
  return std::min(Threads(), std::max(param_.dimy, 1));
}

void CG_GraphicScene::EndTracing() {
  if (leaveTraceDataToExit_) {
    FinishHierarchyFiles();
  } else {
    ReleaseWorkers();
    FreeGlobalHierarchy();
  }
  hitMaterial_.reset();
  hitRecord_.material = std::make_unique<CG_MaterialPhong>();
}

int CG_GraphicScene::CreateImageSteps() {
  const std::string file = zavo::OutputFileName(*this, ".bmp");
  if (file.empty()) {
    interface_->Message("No name for the image file");
    return 0;
  }
  if (!PrepareTracing() || !BeginTracing()) return 0;

  int finished;
  if (param_.anti_alias == -1) {
    finished = RenderDistributed();
  } else if (param_.anti_alias != 0) {
    finished = RenderAdaptive();
  } else {
    finished = RenderSimpleBesideTree();
  }
  if (!finished) return 0;
  // The hierarchy caches written aside while the image rendered (the
  // scene's, the meshes') are done (and a failure told) before the image is
  // saved.
  zavo::FinishAllAside();

  endTime_ = Now();
  if (!outputImage_.Save(file)) {
    interface_->Message(("Cannot write " + file).c_str());
    return 0;
  }
  std::ostringstream times;
  times.imbue(std::locale::classic());
  ReportTimes(times);
  interface_->Message(times.str().c_str());
  return 1;
}
