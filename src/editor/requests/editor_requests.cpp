// The request dispatcher: one switch over the request code. Each request
// calls the operation that serves it; the result is the operation's unless
// the request has a fixed answer. Any other code does nothing and answers 0.
// Each case names the function that serves it and its file under src/editor
// ("served here": the switch answers it itself).

#include "editor/commands/camera_dialogs.h"
#include "editor/commands/lamp_step_commands.h"
#include "editor/document/editor_injection.h"
#include "editor/requests/graphic_editor.h"

namespace {

int Import(const std::function<int(CG_GraphicEditor&, const char*)>& entry, CG_GraphicEditor& editor,
           const char* text) {
  return entry ? entry(editor, text) : 0;
}

}  // namespace

int CG_GraphicEditor::RenderRequest() {
  scene.SetOutputImage(files.name.Text() != nullptr ? files.name.Text() : "zavo");
  RenderActiveLayer();
  scene.ClearOutputImage();
  return 0;
}

int CG_GraphicEditor::Dispatch(EDCommand& command) {
  const zavo::EditorImportEntries& imports = zavo::GetEditorImportEntries();
  const char* text = command.text;
  using zavo::Request;
  switch (static_cast<Request>(command.code)) {
    case Request::SetModelPath: scene.SetModelPath(text); return 0;  // served here
    case Request::SetTexturePath: scene.SetTexturePath(text); return 0;  // served here
    case Request::ImageSize:  // served here
      command.value = scene.GetDimX();
      command.value2 = scene.GetDimY();
      return 0;
    case Request::Render: return RenderRequest();  // RenderRequest, requests/editor_requests.cpp
    case Request::EditPRP: return zavo::EditPRP(*this);  // EditPRP, commands/camera_dialogs.cpp
    case Request::EditVPN: return zavo::EditVPN(*this);  // EditVPN, commands/camera_dialogs.cpp
    case Request::EditVRP: return zavo::EditVRP(*this);  // EditVRP, commands/camera_dialogs.cpp
    case Request::EditVUP: return zavo::EditVUP(*this);  // EditVUP, commands/camera_dialogs.cpp
    case Request::EditWindow: return zavo::EditWindow(*this);  // EditWindow, commands/camera_dialogs.cpp
    case Request::NewLamp: return NewLamp();  // NewLamp, commands/lamp_commands.cpp
    case Request::DeleteLamp: return DeleteLamp();  // DeleteLamp, commands/lamp_commands.cpp
    case Request::ModifyLamp: return ModifyLamp();  // ModifyLamp, commands/lamp_commands.cpp
    case Request::NewMaterial: return NewMaterial();  // NewMaterial, commands/material_commands.cpp
    case Request::DeleteMaterial: return DeleteMaterial();  // DeleteMaterial, commands/material_commands.cpp
    case Request::ChangeMaterial: return ChangeMaterial();  // ChangeMaterial, commands/material_commands.cpp
    case Request::NewObject: return NewObject();  // NewObject, commands/object_commands.cpp
    case Request::DeleteObject: return DeleteObject();  // DeleteObject, commands/object_commands.cpp
    case Request::ModifyObject: return ModifyObject();  // ModifyObject, commands/object_modify.cpp
    case Request::RotateObject: return RotateObject();  // RotateObject, commands/object_transform_commands.cpp
    case Request::ScaleObject: return ScaleObject();  // ScaleObject, commands/object_transform_commands.cpp
    case Request::TranslateObject: return TranslateObject();  // TranslateObject, commands/object_transform_commands.cpp
    case Request::RenderParamDialog: return RenderParamDialog();  // RenderParamDialog, dialogs/param_dialog.cpp
    case Request::RedrawParallelViews:  // RedrawParallelViews, views/view_operations.cpp
      for (int v = 0; v < 4; ++v) {
        if (views.mode[v] >= 2 && views.mode[v] <= 4) FillView(v);
      }
      RedrawParallelViews();
      return 1;
    case Request::RedrawPreviewViews:  // RedrawPreviewViews, views/view_operations.cpp
      for (int v = 0; v < 4; ++v) {
        if (views.mode[v] == 1) FillView(v);
      }
      RedrawPreviewViews();
      return 1;
    case Request::ZoomIn: return ZoomIn();  // ZoomIn, mouse/mouse_modes.cpp
    case Request::ZoomOut: return ZoomOut();  // ZoomOut, mouse/mouse_modes.cpp
    case Request::ModifyCommonData: return ModifyCommonCommand();  // ModifyCommonCommand, commands/object_common_data.cpp
    case Request::LampCommonData: return LampCommonData();  // LampCommonData, commands/lamp_name_special.cpp
    case Request::NewCenterMode: return NewCenterMode();  // NewCenterMode, mouse/mouse_modes.cpp
    case Request::AddToLayer: AddToLayer(); return 0;  // AddToLayer, commands/layer_commands.cpp
    case Request::CreateLayer: CreateLayer(); return 0;  // CreateLayer, commands/layer_commands.cpp
    case Request::DeleteLayer: DeleteLayer(); return 0;  // DeleteLayer, commands/layer_commands.cpp
    case Request::GroupFromLayer: GroupFromLayer(); return 0;  // GroupFromLayer, commands/layer_groups.cpp
    case Request::RemoveFromLayer: return RemoveFromLayer();  // RemoveFromLayer, commands/layer_commands.cpp
    case Request::ChooseLayer: ChooseLayer(); return 0;  // ChooseLayer, commands/layer_commands.cpp
    case Request::DrawView:  // RefreshView, views/view_refresh.cpp
      // A view index outside 0..3 is ignored.
      if (command.value >= 0 && command.value <= 3) {
        FillView(command.value);
        RefreshView(command.value);
      }
      return 0;
    case Request::LayerFromGroup: return LayerFromGroup();  // LayerFromGroup, commands/layer_groups.cpp
    case Request::Duplicate: return DuplicateCommand();  // DuplicateCommand, commands/object_commands.cpp
    case Request::SpecialObjectCommand: return SpecialObjectCommand();  // SpecialObjectCommand, commands/object_special.cpp
    case Request::LampSpecificMenu: return LampSpecificMenu();  // LampSpecificMenu, commands/lamp_name_special.cpp
    case Request::RotateLamp: return zavo::RotateLamp(*this);  // RotateLamp, commands/lamp_step_commands.cpp
    case Request::ScaleLamp: return zavo::ScaleLamp(*this);  // ScaleLamp, commands/lamp_step_commands.cpp
    case Request::TranslateLamp: return zavo::TranslateLamp(*this);  // TranslateLamp, commands/lamp_step_commands.cpp
    case Request::ExtraInfo: return ExtraInfoCommand();  // ExtraInfoCommand, commands/object_extra_info.cpp
    case Request::LoadSettings: return LoadSettings();  // LoadSettings, document/editor_settings.cpp
    case Request::SaveSettings: SaveSettings(); return 0;  // SaveSettings, document/editor_settings.cpp
    case Request::OptionsDialog:  // OptionsDialog, dialogs/options_dialog.cpp
      command.value = OptionsDialog();
      return command.value;
    case Request::KeyToSelected: return KeyToSelected(command.value);  // KeyToSelected, mouse/key_to_selected.cpp
    case Request::EditViewGeneral: zavo::EditViewGeneral(*this); return 0;  // EditViewGeneral, commands/camera_dialogs.cpp
    case Request::MayResize: command.value = drag.mode == zavo::MouseMode::Select ? 1 : 0; return command.value;  // served here
    case Request::SelectTexture: SelectTexture(); return 0;  // SelectTexture, commands/texture_commands.cpp
    case Request::DeleteTexture: DeleteTexture(); return 0;  // DeleteTexture, commands/texture_commands.cpp
    case Request::SelectMappingType: SelectMappingType(); return 0;  // SelectMappingType, commands/mapping_commands.cpp
    case Request::DropMapping: DropMapping(); return 0;  // DropMapping, commands/mapping_commands.cpp
    case Request::ModifyMapping: ModifyMapping(); return 0;  // ModifyMapping, commands/mapping_commands.cpp
    case Request::EndMappingEdit: EndMappingEdit(); return 0;  // EndMappingEdit, commands/mapping_commands.cpp
    case Request::BeginMappingEdit: return BeginMappingEdit();  // BeginMappingEdit, commands/mapping_commands.cpp
    case Request::ResetFrame: ResetFrame(); return 0;  // ResetFrame, commands/animation_commands.cpp
    case Request::SetFrame: return SetFrame();  // SetFrame, commands/animation_commands.cpp
    case Request::AnimationOptions: return AnimationOptions();  // AnimationOptions, commands/animation_commands.cpp
    case Request::ExportAnimation: ExportAnimation(); return 0;  // ExportAnimation, commands/animation_export.cpp
    case Request::ToggleAxes: return ToggleAxes();  // ToggleAxes, views/view_refresh.cpp
    case Request::TextTo3D:  // TextTo3D, import/text_to_3d.cpp
      if (imports.TextTo3D) imports.TextTo3D(*this);
      return 0;
    case Request::UpdateTitle: UpdateTitle(); return 0;  // UpdateTitle, document/editor_title.cpp
    // value2 of 65 and 66: 1 when another document replaced the open one.
    case Request::NewScene:  // NewScene, document/scene_document.cpp
      command.value2 = NewScene();
      return command.value2;
    case Request::LoadScene:  // LoadScene, document/scene_document.cpp
      // value 1: the user has agreed to drop the changes of the open scene.
      command.value2 = OpenDocument(text, command.value == 1);
      return command.value2;
    case Request::SaveScene:  // SaveScene, document/scene_document.cpp
      // value2 1: the document has no name, nothing was written (the window
      // layer asks for one and sends Save As).
      command.value2 = files.named == 1 ? 0 : 1;
      return SaveScene();
    case Request::SaveSceneAs: return SaveSceneAs(text);  // SaveSceneAs, document/scene_document.cpp
    case Request::MergeScene: MergeScene(text); return 0;  // MergeScene, document/editor_merge.cpp
    case Request::ImportDxf: return Import(imports.CaricaFlagPolyline, *this, text);  // CaricaFlagPolyline, import/dxf_import.cpp
    case Request::ImportRaw: return Import(imports.ImportRaw, *this, text);  // ImportRaw, import/raw_import.cpp
    case Request::ImportRawPoints: return Import(imports.ImportRawPoints, *this, text);  // ImportRawPoints, import/raw_import.cpp
    case Request::ImportRawPoints2D: return Import(imports.ImportRawPoints2D, *this, text);  // ImportRawPoints2D, import/raw_import.cpp
    case Request::SingleView: command.value = views.active; return command.value;  // served here
    case Request::ProjectAllItems:  // ProjectAllItems, views/view_projection.cpp; RefreshView, views/view_refresh.cpp
      ProjectAllItems();
      for (int v = 0; v < 4; ++v) {
        FillView(v);
        RefreshView(v);
      }
      return 0;
    case Request::IsModified: command.value = files.modified; return command.value;  // served here
    case Request::SetFrameDisplay: return SetFrameDisplay(command.value);  // SetFrameDisplay, commands/animation_commands.cpp
    case Request::SetSingleView: return SetSingleView(command.value);  // SetSingleView, views/view_refresh.cpp
    case Request::OpenPrologConsole: return OpenPrologConsole();  // OpenPrologConsole, prolog/prolog_bridge.cpp
    case Request::StartProlog: return StartProlog();  // StartProlog, prolog/prolog_bridge.cpp
    case Request::SetLibraryDirectory: return SetLibraryDirectory(text);  // SetLibraryDirectory, document/editor_library.cpp
    case Request::MaterialLibrary: return MaterialLibraryDialog();  // MaterialLibraryDialog, dialogs/material_library.cpp
    case Request::ParamLibrary: return ParamLibraryDialog();  // ParamLibraryDialog, dialogs/editor_libraries.cpp
    case Request::ToggleObjectEditing: return ToggleObjectEditing();  // ToggleObjectEditing, mouse/mouse_modes.cpp
    case Request::FieldLibrary: return FieldLibraryDialog();  // FieldLibraryDialog, dialogs/editor_libraries.cpp
    case Request::FitViewToObject: return FitViewToObject();  // FitViewToObject, views/editor_fit_view.cpp
    default: return 0;
  }
}
