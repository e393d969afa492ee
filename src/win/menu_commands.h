#pragma once

// The command ids of the menus and accelerators, and what a command of the
// editing window does. The ids are the numbers the menus have always had:
// context help names a command's topic by its number, and the tests send
// commands by number.

#include "editor/document/request_codes.h"

namespace zavo {

// Written MenuId::SaveAs, an id converts to the int that wxWidgets takes.
struct MenuId {
  enum Value : int {
    // The editing window's commands.
    EditParam = 1,
    LampSpecial = 2,
    RedrawParallelViews = 3,  // F5
    RedrawPreviewViews = 4,   // F9
    ZoomIn = 5,
    ZoomOut = 6,
    NewCenter = 7,
    ObjectSpecial = 8,
    ObjectExtraInfo = 9,
    ViewGeneral = 10,
    ToggleAxes = 11,          // F12
    TopView = 12,
    FrontView = 13,
    SideView = 14,
    PreviewView = 15,
    InsertText = 16,
    Prolog = 17,
    ToggleObjectEditing = 18, // F11
    SingleWindow = 101,
    GeneralOptions = 103,
    TextureCreate = 104,
    AllWindows = 105,
    ShowImage = 106,
    CreateImage = 107,
    ViewPRP = 108,
    ViewVRP = 109,
    ViewVUP = 110,
    ViewVPN = 111,
    ViewWindow = 112,
    ObjectCreate = 113,
    LampCreate = 114,
    MaterialCreate = 115,
    ObjectModify = 116,
    ObjectDelete = 117,
    ObjectRotate = 118,
    ObjectTranslate = 119,
    ObjectScale = 120,
    LampModify = 121,
    LampDelete = 122,
    MaterialModify = 123,
    MaterialDelete = 124,
    LampRotate = 125,
    LayerCreate = 126,
    ObjectModifyCommon = 127,
    LampModifyCommon = 128,
    LayerDelete = 129,
    LayerAddTo = 130,
    LayerRemoveFrom = 131,
    LayerGroup = 132,
    LayerSelect = 133,
    LayerOpenGroup = 134,
    LampTranslate = 135,
    LampScale = 136,
    MappingCreate = 137,
    TextureDelete = 138,
    MappingGetFrom = 139,
    MappingDelete = 140,
    MappingShow = 141,
    MappingHide = 142,
    InterfaceOptions = 145,
    GoToFrame = 146,
    FrameCount = 147,
    EndAnimation = 148,
    CreateAllFrames = 149,
    InsertWrl = 222,
    LibraryMaterial = 223,
    LibraryParam = 224,
    LibraryField = 225,
    FindObject = 523,
    Undo = 24321,
    Cut = 24322,
    Copy = 24323,
    Paste = 24324,
    Delete = 24325,
    ClearAll = 24326,
    Duplicate = 24329,
    // The application's file and help commands (AppCommands).
    InsertScene = 102,
    InsertDxf = 143,
    InsertRaw = 144,
    HelpContents = 2001,
    UsingHelp = 2002,
    New = 24331,
    Open = 24332,
    Save = 24333,
    SaveAs = 24334,
    Close = 24339,
    // The frame's own.
    About = 2009,
    Exit = 24310,
    Print = 24337,
    PrintSetup = 24338,
    PrintPreview = 24340,
    FindNext = 24353,         // F3: no command serves it
  };
};

// What a command of the editing window does besides (or instead of) sending
// its request.
enum class MenuAction {
  Request,           // send the request (with the value when given)
  RequestThenSingle, // send the request with the value, then layout mode 1
  LayoutAll,         // layout mode 0
  LayoutSingle,      // layout mode 1
  LayoutImage,       // layout mode 2
  OptionsDialog,     // the editor's options (47); the settings are written
                     // when its answer value is non-zero
  RenderImage,       // show and render the image
  RenderAllFrames,   // render every animation frame
  InterfaceOptions,  // the "Interface options" dialog
  Beep,              // a plain beep
  NotActive,         // "Command not active" through the render sink
};

struct MenuCommand {
  int id = 0;
  MenuAction action = MenuAction::Request;
  Request request{};  // Request{} (0) when no request is sent
  int value = 0;
  // Served while an image is being rendered.
  bool busyExempt = false;
};

}  // namespace zavo
