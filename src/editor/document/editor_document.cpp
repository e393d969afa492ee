/*
 * Sets up and tears down the editor document. The model registry is filled before the scene is
 * built over it, and editor modules are created from a table through an injected factory. The
 * document is then reset to a scene named "zavo" with a standard material, a default layer and a
 * current camera. Module lookups search the four module lists by keyword. The remaining methods
 * route status, messages, lists, dialogs, menus and waits to the window-layer interfaces, and give
 * 0 or an empty result when the interface is not set.
 */
#include "editor/document/editor_document.h"

#include <typeinfo>

#include "editor/document/editor_injection.h"
#include "editor/document/layers.h"
#include "models/core/camera.h"
#include "models/core/transf.h"
#include "models/registry.h"
#include "scene/material.h"

namespace {

// The registry filled before the scene is built over it.
CG_ModelRegistry& Built(CG_ModelRegistry& registry) {
  // This runs in the initialiser of scene, so it relies on registry being constructed first, which
  // C++ decides by declaration order.
  BuildRegistry(registry);
  return registry;
}

using zavo::EditorModuleList;

// One row of kModuleTable gives the list the module joins, the keyword it is found by, the class
// name handed to the factory and whether it is made only in test mode. A keyword can appear in two
// lists (pointlamp, conelamp), and one class can serve several keywords (the three CSG rows).
struct ModuleEntry {
  EditorModuleList list;
  const char* keyword;
  const char* className;
  bool testOnly;
};

// The registration order of the editor modules. The object list's order is
// the order of the "Select an object type" chooser.
constexpr ModuleEntry kModuleTable[] = {
    {EditorModuleList::kObject, "sphere", "CG_SphereEditorModule", false},
    {EditorModuleList::kObject, "cylinder", "CG_CylinderEditorModule", false},
    {EditorModuleList::kObject, "box", "CG_BoxEditorModule", false},
    {EditorModuleList::kObject, "brep", "CG_BRepEditorModule", false},
    {EditorModuleList::kLamp, "pointlamp", "CG_PointLampEditorModule", false},
    {EditorModuleList::kLamp, "conelamp", "CG_ConeLampEditorModule", false},
    {EditorModuleList::kMaterial, "phong", "CG_PhongMaterialEditorModule", false},
    {EditorModuleList::kObject, "intersect", "CG_CSGEditorModule", false},
    {EditorModuleList::kObject, "subtract", "CG_CSGEditorModule", false},
    {EditorModuleList::kObject, "union", "CG_CSGEditorModule", false},
    {EditorModuleList::kObject, "blob", "CG_BlobEditorModule", false},
    {EditorModuleList::kObject, "flip", "CG_FlipEditorModule", false},
    {EditorModuleList::kObject, "NURBScurve", "CG_NURBSCurveEditorModule", false},
    {EditorModuleList::kObject, "NURBSmesh", "CG_NURBSMeshEditorModule", false},
    {EditorModuleList::kObject, "field", "CG_FieldEditorModule", false},
    {EditorModuleList::kObject, "beziercurve", "CG_BezierCurveEditorModule", false},
    {EditorModuleList::kObject, "cone", "CG_ConeEditorModule", false},
    {EditorModuleList::kObject, "arealamp", "CG_AreaLampEditorModule", false},
    {EditorModuleList::kObject, "camera", "CG_CameraEditorModule", false},
    {EditorModuleList::kObject, "conelamp", "CG_XConeLampEditorModule", true},
    {EditorModuleList::kObject, "AbstractVRMLNode", "CG_AbstractVRMLNodeEditorModule", true},
    {EditorModuleList::kObject, "ucbspline", "CG_UCBSplineEditorModule", true},
    {EditorModuleList::kObject, "pointlamp", "CG_XPointLampEditorModule", false},
    {EditorModuleList::kObject, "polyline", "CG_PolylineEditorModule", false},
    {EditorModuleList::kObject, "bezier", "CG_BezierEditorModule", false},
    {EditorModuleList::kMapping, "planar", "CG_PlanarMappingEditorModule", false},
    {EditorModuleList::kMapping, "spherical", "CG_SphericalMappingEditorModule", false},
    {EditorModuleList::kMapping, "cilindric", "CG_CylindricMappingEditorModule", false},
    {EditorModuleList::kObject, "anim", "CG_AnimEditorModule", false},
    {EditorModuleList::kObject, "group", "CG_GroupEditorModule", false},
    {EditorModuleList::kObject, "deformgraph", "CG_PathControlEditorModule", false},
};

// Appends the module to the list when it has the list's base class; a module
// of another kind is destroyed.
template <class Base>
void AppendModule(List<Base>& list, std::unique_ptr<zavo::EditorModule> module, const char* keyword) {
  // A module whose type does not fit the list leaves this function still owned by the unique_ptr,
  // which destroys it.
  Base* typed = dynamic_cast<Base*>(module.get());
  if (typed == nullptr) return;
  // Ownership passes to the list only after the null test, so a rejected module is still freed.
  module.release();
  typed->keyword = keyword;
  list.Append(typed);
}

// Returns the last module with a matching keyword, so a later registration wins over an earlier
// one; a null keyword gives null.
template <class Base>
Base* LastOf(const List<Base>& list, const char* keyword) {
  if (keyword == nullptr) return nullptr;
  Base* found = nullptr;
  for (Base& module : list) {
    if (module.keyword == keyword) found = &module;
  }
  return found;
}

}  // namespace

EditorDocument::EditorDocument(CG_GraphicEditor& self, QZPrologSystem* prologSystem, int test)
    : self(self), prologSystem_(prologSystem), prolog(*prologSystem_), scene(Built(registry)) {
  // Test must be set before CreateModules, which skips the test-only rows while it is 0.
  options.Test = test;
  // Lamps made with the lamp commands are written as lamp sections: they
  // come back as lamps of the lamp list, which the lamp commands reach.
  zavo::SceneReadOptions reading;
  reading.lampSectionsAsLamps = true;
  scene.SetReadOptions(reading);
  zavo::AddDocumentModelModules(registry);
  CreateModules();
  // The reset clears the scene and the layers, so it has to come before the standard material and
  // the layer are added.
  ResetDocument();
  AddStandardMaterial(scene);
  // The layer exists before the camera is made, so that AddDefaultCamera can put the camera's item
  // on it.
  layerSet.activeLayer = NewLayer("default");
  AddDefaultCamera();
}

EditorDocument::~EditorDocument() {
  // The document is closed: its undo history goes.
  if (files.named == 1) RemoveUndoSnapshots(files.name.Text());
  // The modules go before the scene; the scene before the registry.
  mappingModules.Clear();
  materialModules.Clear();
  lampModules.Clear();
  objectModules.Clear();
}

void EditorDocument::CreateModules() {
  const zavo::EditorModuleFactory& factory = zavo::GetEditorModuleFactory();
  // Without an injected factory, no module is created, every list stays empty and the lookups
  // return null.
  if (!factory) return;
  for (const ModuleEntry& entry : kModuleTable) {
    if (entry.testOnly && options.Test == 0) continue;
    std::unique_ptr<zavo::EditorModule> module = factory(entry.list, entry.keyword, entry.className);
    // The factory may return null for a row; that row is skipped and the rest are still created.
    if (module == nullptr) continue;
    switch (entry.list) {
      case EditorModuleList::kObject:
        AppendModule(objectModules, std::move(module), entry.keyword);
        break;
      case EditorModuleList::kLamp:
        AppendModule(lampModules, std::move(module), entry.keyword);
        break;
      case EditorModuleList::kMaterial:
        AppendModule(materialModules, std::move(module), entry.keyword);
        break;
      case EditorModuleList::kMapping:
        AppendModule(mappingModules, std::move(module), entry.keyword);
        break;
    }
  }
}

void EditorDocument::SetGraphicSystem(CG_GraphicSystemInterface* system) {
  interfaces.graphicSystem = system;
  // The scene gets the same interface, so Status and Message, which go through the scene's
  // interface, reach it too.
  scene.SetInterface(system);
}

void EditorDocument::ResetDocument() {
  // A pending drag's object and preview go with the scene, and so does the
  // mapping being edited.
  drag.ForgetScene();
  mappingState.ForgetScene();
  // The items, their layer entries and the selection go before the objects
  // they refer to.
  ClearSelection();
  layerSet.Clear();
  items.Clear();
  // The current camera and its name in the scene parameters are dropped before scene.Clear
  // destroys the camera object.
  SetCameraInUse(nullptr);
  scene.Clear();
  retired.ForgetScene();
  scene.SetName("zavo");
  // After the scene is cleared, views and animation go back to their own starting state; for
  // example, the animation returns to display off, frame 0 of 50.
  views.ForgetScene();
  animation.ForgetScene();
  nameCounters[0] = nameCounters[1] = nameCounters[2] = 0;
}

void EditorDocument::AddStandardMaterial(CG_GraphicScene& scene) {
  scene.GetMaterials().AddOrReplace(new CG_NamedMaterial("standard", new CG_MaterialPhong()));
}

void EditorDocument::AddDefaultCamera() {
  CG_GraphicObjectCommData data;
  data.name = "camera";
  // Find gives null when no "standard" material exists, and the camera is then made with a null
  // material.
  data.material = scene.GetMaterials().Find("standard");
  CG_CameraDescription description;
  // The camera reports progress through whatever interface the scene holds at this moment.
  description.progress = &scene.GetInterface();
  // The cast gives null when the module found is not a CG_CameraModule, and the camera then gets a
  // null module.
  description.module = dynamic_cast<CG_CameraModule*>(FindModule(registry.modelModules, "camera"));
  auto camera = std::make_unique<CG_Camera>(data, description);
  CG_GraphicObject* added = camera.get();
  // If the scene refuses the camera, no current camera is set and no item is made.
  if (scene.AddObject(std::move(camera)) == 0) return;
  SetCameraInUse(added);
  CG_SceneEditorItem* item = CreateItem(added);
  // Without an item or an active layer, the camera stays current and in the scene but has no layer
  // entry.
  if (item != nullptr && layerSet.activeLayer != nullptr) layerSet.activeLayer->Add(item);
}

void EditorDocument::SetCameraInUse(CG_GraphicObject* camera) {
  scene.SetCurrentCamera(camera);
  if (camera != nullptr) {
    // The parameters keep the camera by name, so passing null also clears that name.
    scene.GetParam().CameraInUse = camera->name;
  } else {
    scene.GetParam().CameraInUse = nullptr;
  }
}

int EditorDocument::FindObject(CG_GraphicObject* object, CG_GraphicObject*& child,
                                 CG_GraphicObject*& wrapper) {
  // Gives 1 when the object is a GTransf with a child; child is then that child and wrapper the
  // GTransf. A plain sphere gives 0 with child set to the sphere and wrapper null. A GTransf
  // without a child shows a message, cancels the command and gives 0 with child and wrapper left
  // unchanged.
  auto* transf = dynamic_cast<GTransf*>(object);
  if (transf == nullptr) {
    child = object;
    wrapper = nullptr;
    return 0;
  }
  // The wrapper hands its child over for a moment and takes it back.
  CG_TransfDescription description;
  transf->GetTransformList(description);
  CG_GraphicObject* inner = description.child;
  // The child is handed back before the null test, so every path after GetTransformList restores
  // the wrapper.
  transf->SetTransformList(description);
  if (inner == nullptr) {
    Message("Cannot change object.\nGTranf has not the object");
    CommandCancelled();
    return 0;
  }
  child = inner;
  wrapper = transf;
  return 1;
}

CG_ObjectEditorModule* EditorDocument::FindObjectModule(const char* keyword) const {
  return LastOf(objectModules, keyword);
}

// Unlike the Find lookups, which keep the last match, this one stops at the first.
CG_ObjectEditorModule* EditorDocument::FirstObjectModule(const char* keyword) const {
  if (keyword == nullptr) return nullptr;
  for (CG_ObjectEditorModule& module : objectModules) {
    if (module.keyword == keyword) return &module;
  }
  return nullptr;
}

CG_LampEditorModule* EditorDocument::FindLampModule(const char* keyword) const {
  return LastOf(lampModules, keyword);
}

CG_MaterialEditorModule* EditorDocument::FindMaterialModule(const char* keyword) const {
  return LastOf(materialModules, keyword);
}

CG_MappingEditorModule* EditorDocument::FindMappingModule(const char* keyword) const {
  return LastOf(mappingModules, keyword);
}

// Status and Message use the scene's interface set by SetGraphicSystem, while SetStatusText goes
// to the window support instead.
void EditorDocument::Status(const char* text) { scene.GetInterface().Status(text); }

void EditorDocument::Message(const char* text) { scene.GetInterface().Message(text); }

void EditorDocument::SetStatusText(const char* text) {
  if (interfaces.winSupp != nullptr) interfaces.winSupp->SetStatus(text);
}

charString EditorDocument::ChooseFromList(const char* title, const Seq<charString>& entries) {
  // Without a list shower, the result is empty, the same as a cancelled choice.
  if (interfaces.listShower == nullptr) return {};
  interfaces.listShower->Clear();
  for (std::uint32_t i = 0; i < entries.Count(); ++i) interfaces.listShower->Add(entries[i].Text());
  // The text that Choose returns is owned here and freed with delete[] when this method returns.
  std::unique_ptr<char[]> chosen(interfaces.listShower->Choose(title));
  return charString(chosen.get());
}

int EditorDocument::EditTexts(const char* title, const Seq<charString>& labels, Seq<charString>& texts) {
  return interfaces.multiEdit != nullptr ? interfaces.multiEdit->Edit(title, labels, texts) : 0;
}

int EditorDocument::ShowDialog(const char* title, gcg_list& controls) {
  return interfaces.dialog != nullptr ? interfaces.dialog->Show(title, controls) : 0;
}

int EditorDocument::ShowFlyMenu(const FlyMenuItem& root, Seq<int>& path) {
  if (interfaces.flyMenu == nullptr) {
    // The path is emptied, so a caller that reads it sees no choice.
    path.SetSize(0);
    return 0;
  }
  return interfaces.flyMenu->Show(root, path);
}

int EditorDocument::Ask(const char* question, const char* title) {
  return interfaces.winSupp != nullptr ? interfaces.winSupp->Ask(question, title) : 0;
}

void EditorDocument::SetTitle(const char* text) {
  if (interfaces.winSupp != nullptr) interfaces.winSupp->SetTitle(text);
}

void EditorDocument::BeginWait() {
  // The depth is counted even without window support, so each later EndWait still finds a matching
  // count.
  ++interfaces.waitDepth;
  if (interfaces.winSupp != nullptr) interfaces.winSupp->BeginWait();
}

void EditorDocument::EndWait() {
  // An EndWait at depth 0 does nothing, so the depth never goes below zero.
  if (interfaces.waitDepth == 0) return;
  --interfaces.waitDepth;
  if (interfaces.winSupp != nullptr) interfaces.winSupp->EndWait();
}

// Ends waits one at a time until the given depth is reached: a depth of 3 with argument 1 makes
// two EndWait calls, and an argument at or above the current depth makes none.
void EditorDocument::EndWaitsDownTo(int depth) {
  while (interfaces.waitDepth > depth) EndWait();
}

// Gives 0 when no window support is set.
int EditorDocument::Poll() { return interfaces.winSupp != nullptr ? interfaces.winSupp->Poll() : 0; }
