// The request dispatcher: one switch over the request code. Each request
// calls the operation that serves it; the result is the operation's unless
// the request has a fixed answer. Any other code does nothing and answers 0.
// Each case names the function that serves it and its file under src/editor
// ("served here": the switch answers it itself).

#include "editor/commands/camera_dialogs.h"
#include "editor/commands/lamp_step_commands.h"
#include "editor/document/editor_injection.h"
#include "editor/document/graphic_editor.h"

namespace {

int Import(const std::function<int(CG_GraphicEditor&, const char*)>& entry, CG_GraphicEditor& editor,
           const char* text) {
  return entry ? entry(editor, text) : 0;
}

}  // namespace

void CG_GraphicEditor::FillView(int view) {
  if (view < 0 || view > 3 || views[view] == nullptr) return;
  int r = 0, g = 0, b = 0;
  GetBackgroundColor(r, g, b);
  views[view]->Fill(r, g, b);
}

int CG_GraphicEditor::RenderRequest() {
  scene.SetOutputImage(name.Text() != nullptr ? name.Text() : "zavo");
  RenderActiveLayer();
  scene.ClearOutputImage();
  return 0;
}

int CG_GraphicEditor::Dispatch(EDCommand& command) {
  const zavo::EditorImportEntries& imports = zavo::GetEditorImportEntries();
  const char* text = command.text;
  switch (command.code) {
    case 1: scene.SetModelPath(text); return 0;  // served here
    case 2: scene.SetTexturePath(text); return 0;  // served here
    case 3:  // served here
      command.value = scene.GetDimX();
      command.value2 = scene.GetDimY();
      return 0;
    case 4: return RenderRequest();  // RenderRequest, requests/editor_requests.cpp
    case 5: return zavo::EditPRP(*this);  // EditPRP, commands/camera_dialogs.cpp
    case 6: return zavo::EditVPN(*this);  // EditVPN, commands/camera_dialogs.cpp
    case 7: return zavo::EditVRP(*this);  // EditVRP, commands/camera_dialogs.cpp
    case 8: return zavo::EditVUP(*this);  // EditVUP, commands/camera_dialogs.cpp
    case 9: return zavo::EditWindow(*this);  // EditWindow, commands/camera_dialogs.cpp
    case 10: return NewLamp();  // NewLamp, commands/lamp_commands.cpp
    case 11: return DeleteLamp();  // DeleteLamp, commands/lamp_commands.cpp
    case 12: return ModifyLamp();  // ModifyLamp, commands/lamp_commands.cpp
    case 13: return NewMaterial();  // NewMaterial, commands/material_commands.cpp
    case 14: return DeleteMaterial();  // DeleteMaterial, commands/material_commands.cpp
    case 15: return ChangeMaterial();  // ChangeMaterial, commands/material_commands.cpp
    case 16: return NewObject();  // NewObject, commands/object_commands.cpp
    case 17: return DeleteObject();  // DeleteObject, commands/object_commands.cpp
    case 18: return ModifyObject();  // ModifyObject, commands/object_modify.cpp
    case 19: return RotateObject();  // RotateObject, commands/object_transform_commands.cpp
    case 20: return ScaleObject();  // ScaleObject, commands/object_transform_commands.cpp
    case 21: return TranslateObject();  // TranslateObject, commands/object_transform_commands.cpp
    case 22: return RenderParamDialog();  // RenderParamDialog, dialogs/param_dialog.cpp
    case 23:  // RedrawParallelViews, views/view_operations.cpp
      for (int v = 0; v < 4; ++v) {
        if (viewModes[v] >= 2 && viewModes[v] <= 4) FillView(v);
      }
      RedrawParallelViews();
      return 1;
    case 24:  // RedrawPreviewViews, views/view_operations.cpp
      for (int v = 0; v < 4; ++v) {
        if (viewModes[v] == 1) FillView(v);
      }
      RedrawPreviewViews();
      return 1;
    case 25: return ZoomIn();  // ZoomIn, mouse/mouse_modes.cpp
    case 26: return ZoomOut();  // ZoomOut, mouse/mouse_modes.cpp
    case 27: return ModifyCommonCommand();  // ModifyCommonCommand, commands/object_common_data.cpp
    case 28: return LampCommonData();  // LampCommonData, commands/lamp_name_special.cpp
    case 29: return NewCenterMode();  // NewCenterMode, mouse/mouse_modes.cpp
    case 30: AddToLayer(); return 0;  // AddToLayer, commands/layer_commands.cpp
    case 31: CreateLayer(); return 0;  // CreateLayer, commands/layer_commands.cpp
    case 32: DeleteLayer(); return 0;  // DeleteLayer, commands/layer_commands.cpp
    case 33: GroupFromLayer(); return 0;  // GroupFromLayer, commands/layer_groups.cpp
    case 34: return RemoveFromLayer();  // RemoveFromLayer, commands/layer_commands.cpp
    case 35: ChooseLayer(); return 0;  // ChooseLayer, commands/layer_commands.cpp
    case 36:  // RefreshView, views/view_refresh.cpp
      // A view index outside 0..3 is ignored.
      if (command.value >= 0 && command.value <= 3) {
        FillView(command.value);
        RefreshView(command.value);
      }
      return 0;
    case 37: return LayerFromGroup();  // LayerFromGroup, commands/layer_groups.cpp
    case 38: return DuplicateCommand();  // DuplicateCommand, commands/object_commands.cpp
    case 39: return SpecialObjectCommand();  // SpecialObjectCommand, commands/object_special.cpp
    case 40: return LampSpecificMenu();  // LampSpecificMenu, commands/lamp_name_special.cpp
    case 41: return zavo::RotateLamp(*this);  // RotateLamp, commands/lamp_step_commands.cpp
    case 42: return zavo::ScaleLamp(*this);  // ScaleLamp, commands/lamp_step_commands.cpp
    case 43: return zavo::TranslateLamp(*this);  // TranslateLamp, commands/lamp_step_commands.cpp
    case 44: return ExtraInfoCommand();  // ExtraInfoCommand, commands/object_extra_info.cpp
    case 45: return LoadSettings();  // LoadSettings, document/editor_settings.cpp
    case 46: SaveSettings(); return 0;  // SaveSettings, document/editor_settings.cpp
    case 47:  // OptionsDialog, dialogs/options_dialog.cpp
      command.value = OptionsDialog();
      return command.value;
    case 48: return KeyToSelected(command.value);  // KeyToSelected, mouse/key_to_selected.cpp
    case 49: zavo::EditViewGeneral(*this); return 0;  // EditViewGeneral, commands/camera_dialogs.cpp
    case 50: command.value = mouseMode == 0 ? 1 : 0; return command.value;  // served here
    case 51: SelectTexture(); return 0;  // SelectTexture, commands/texture_commands.cpp
    case 52: DeleteTexture(); return 0;  // DeleteTexture, commands/texture_commands.cpp
    case 53: SelectMappingType(); return 0;  // SelectMappingType, commands/mapping_commands.cpp
    case 54: DropMapping(); return 0;  // DropMapping, commands/mapping_commands.cpp
    case 55: ModifyMapping(); return 0;  // ModifyMapping, commands/mapping_commands.cpp
    case 56: EndMappingEdit(); return 0;  // EndMappingEdit, commands/mapping_commands.cpp
    case 57: return BeginMappingEdit();  // BeginMappingEdit, commands/mapping_commands.cpp
    case 58: ResetFrame(); return 0;  // ResetFrame, commands/animation_commands.cpp
    case 59: return SetFrame();  // SetFrame, commands/animation_commands.cpp
    case 60: return AnimationOptions();  // AnimationOptions, commands/animation_commands.cpp
    case 61: ExportAnimation(); return 0;  // ExportAnimation, commands/animation_export.cpp
    case 62:  // RefreshView, views/view_refresh.cpp
      showAxes = showAxes != 0 ? 0 : 1;
      for (int v = 0; v < 4; ++v) {
        if (viewModes[v] >= 2 && viewModes[v] <= 4) {
          FillView(v);
          RefreshView(v);
        }
      }
      return 0;
    case 63:  // TextTo3D, import/text_to_3d.cpp
      if (imports.TextTo3D) imports.TextTo3D(*this);
      return 0;
    case 64: UpdateTitle(); return 0;  // UpdateTitle, document/editor_title.cpp
    // value2 of 65 and 66: 1 when another document replaced the open one.
    case 65:  // NewScene, document/scene_document.cpp
      command.value2 = NewScene();
      return command.value2;
    case 66:  // LoadScene, document/scene_document.cpp
      // value 1: the user has agreed to drop the changes of the open scene.
      command.value2 = OpenDocument(text, command.value == 1);
      return command.value2;
    case 67:  // SaveScene, document/scene_document.cpp
      // value2 1: the document has no name, nothing was written (the window
      // layer asks for one and sends Save As).
      command.value2 = named == 1 ? 0 : 1;
      return SaveScene();
    case 68: return SaveSceneAs(text);  // SaveSceneAs, document/scene_document.cpp
    case 69: MergeScene(text); return 0;  // MergeScene, document/editor_merge.cpp
    case 70: return Import(imports.CaricaFlagPolyline, *this, text);  // CaricaFlagPolyline, import/dxf_import.cpp
    case 71: return Import(imports.ImportRaw, *this, text);  // ImportRaw, import/raw_import.cpp
    case 72: return Import(imports.ImportRawPoints, *this, text);  // ImportRawPoints, import/raw_import.cpp
    case 73: return Import(imports.ImportRawPoints2D, *this, text);  // ImportRawPoints2D, import/raw_import.cpp
    case 74: command.value = activeView; return command.value;  // served here
    case 75:  // ProjectAllItems, views/view_projection.cpp; RefreshView, views/view_refresh.cpp
      ProjectAllItems();
      for (int v = 0; v < 4; ++v) {
        FillView(v);
        RefreshView(v);
      }
      return 0;
    case 76: command.value = modified; return command.value;  // served here
    case 77: animationOn = command.value; return 0;  // served here
    case 78:  // served here
      // Only a view index or -1 (none): anything else would index past the views.
      if (command.value >= -1 && command.value <= 3) activeView = command.value;
      return 0;
    case 79: return OpenPrologConsole();  // OpenPrologConsole, prolog/prolog_bridge.cpp
    case 80: return StartProlog();  // StartProlog, prolog/prolog_bridge.cpp
    case 81: return SetLibraryDirectory(text);  // SetLibraryDirectory, document/editor_library.cpp
    case 82: return MaterialLibraryDialog();  // MaterialLibraryDialog, dialogs/material_library.cpp
    case 83: return ParamLibraryDialog();  // ParamLibraryDialog, dialogs/editor_libraries.cpp
    case 84:  // served here
      if (objectEditing == 1) {
        objectEditing = 0;
        Status("Object editing disabled");
      } else {
        objectEditing = 1;
        Status("Object editing enabled");
      }
      return 0;
    case 85: return FieldLibraryDialog();  // FieldLibraryDialog, dialogs/editor_libraries.cpp
    case 86: return FitViewToObject();  // FitViewToObject, views/editor_fit_view.cpp
    default: return 0;
  }
}
