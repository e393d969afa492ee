#pragma once

// The requests the window layer sends the document (EDCommand::code). The
// numbers are those the window layer has always sent: menus, keys and the
// tests name a request by its number, so a request keeps its number for good.
// editor/requests/editor_requests.cpp serves each one.

namespace zavo {

enum class Request : int {
  SetModelPath = 1,         // text: the model search path
  SetTexturePath = 2,       // text: the texture search path
  ImageSize = 3,            // answers the image's width in value, height in value2
  Render = 4,               // renders "<name>.bmp" ("zavo.bmp" without a name)
  EditPRP = 5,              // the camera's projection reference point
  EditVPN = 6,              // the camera's view plane normal
  EditVRP = 7,              // the camera's view reference point
  EditVUP = 8,              // the camera's view up vector
  EditWindow = 9,           // the camera's view window
  NewLamp = 10,
  DeleteLamp = 11,
  ModifyLamp = 12,
  NewMaterial = 13,
  DeleteMaterial = 14,
  ChangeMaterial = 15,
  NewObject = 16,
  DeleteObject = 17,
  ModifyObject = 18,
  RotateObject = 19,
  ScaleObject = 20,
  TranslateObject = 21,
  RenderParamDialog = 22,
  RedrawParallelViews = 23,  // F5
  RedrawPreviewViews = 24,   // F9
  ZoomIn = 25,
  ZoomOut = 26,
  ModifyCommonData = 27,    // name, material, texture, bump of an object
  LampCommonData = 28,
  NewCenterMode = 29,
  AddToLayer = 30,
  CreateLayer = 31,
  DeleteLayer = 32,
  GroupFromLayer = 33,
  RemoveFromLayer = 34,
  ChooseLayer = 35,
  DrawView = 36,            // value: the view to paint
  LayerFromGroup = 37,
  Duplicate = 38,
  SpecialObjectCommand = 39,
  LampSpecificMenu = 40,
  RotateLamp = 41,
  ScaleLamp = 42,
  TranslateLamp = 43,
  ExtraInfo = 44,
  LoadSettings = 45,
  SaveSettings = 46,
  OptionsDialog = 47,       // answers 1 in value when confirmed
  KeyToSelected = 48,       // value: the key
  EditViewGeneral = 49,
  MayResize = 50,           // answers 1 in value while no mouse mode runs
  SelectTexture = 51,
  DeleteTexture = 52,
  SelectMappingType = 53,
  DropMapping = 54,
  ModifyMapping = 55,
  EndMappingEdit = 56,
  BeginMappingEdit = 57,
  ResetFrame = 58,
  SetFrame = 59,
  AnimationOptions = 60,
  ExportAnimation = 61,
  ToggleAxes = 62,          // F12
  TextTo3D = 63,
  UpdateTitle = 64,
  NewScene = 65,            // value2 1 when another document replaced the open one
  LoadScene = 66,           // text: the name; value 1: the changes may be dropped
  SaveScene = 67,           // value2 1: no name, nothing written
  SaveSceneAs = 68,         // text: the name
  MergeScene = 69,          // text: the name
  ImportDxf = 70,           // text: the file without extension
  ImportRaw = 71,
  ImportRawPoints = 72,
  ImportRawPoints2D = 73,
  SingleView = 74,          // answers the single view in value: 0, 1, 2 or -1
  ProjectAllItems = 75,     // the views fitted to their new sizes
  IsModified = 76,          // answers 1 in value after an unsaved change
  SetFrameDisplay = 77,     // value: the frame display on or off
  SetSingleView = 78,       // value: 0, 1, 2 or -1
  OpenPrologConsole = 79,
  StartProlog = 80,
  SetLibraryDirectory = 81, // text: the library directory
  MaterialLibrary = 82,
  ParamLibrary = 83,
  ToggleObjectEditing = 84, // F11
  FieldLibrary = 85,
  FitViewToObject = 86,
};

}  // namespace zavo
