#pragma once

// The commands layer of the editor: the object, lamp, camera, material,
// texture, mapping, layer and animation commands.

#include "editor/dialogs/editor_dialogs.h"

namespace zavo {
// The message of an animation export that stopped at the frame (Escape, or a
// frame whose render failed).
std::string StoppedExportText(int frame, const std::string& base, bool mpeg);
}  // namespace zavo

class EditorCommands : public EditorDialogs {
public:
  // ---- The operations of the requests (the request number after each) ----
  int RenderActiveLayer();                                             // 4 (renders the whole scene here)
  int NewLamp();                                                       // 10
  int DeleteLamp();                                                    // 11
  int ModifyLamp();                                                    // 12
  int NewMaterial();                                                   // 13
  int DeleteMaterial();                                                // 14
  int ChangeMaterial();                                                // 15
  int NewObject();                                                     // 16
  int DeleteObject();                                                  // 17
  int ModifyObject();                                                  // 18
  int RotateObject();                                                  // 19
  int ScaleObject();                                                   // 20
  int TranslateObject();                                               // 21
  int ModifyCommonCommand();                                           // 27
  int LampCommonData();                                                // 28
  int AddToLayer();                                                    // 30
  int CreateLayer();                                                   // 31
  int DeleteLayer();                                                   // 32
  int GroupFromLayer();                                                // 33
  int RemoveFromLayer();                                               // 34
  int ChooseLayer();                                                   // 35
  int LayerFromGroup();                                                // 37
  int DuplicateCommand();                                              // 38
  int SpecialObjectCommand();                                          // 39
  int LampSpecificMenu();                                              // 40
  int ExtraInfoCommand();                                              // 44
  int SelectTexture();                                                 // 51
  int DeleteTexture();                                                 // 52
  int SelectMappingType();                                             // 53
  int DropMapping();                                                   // 54
  int ModifyMapping();                                                 // 55
  int EndMappingEdit();                                                // 56
  int BeginMappingEdit();                                              // 57
  void ResetFrame();                                                   // 58
  int SetFrame();                                                      // 59
  int AnimationOptions();                                              // 60
  int ExportAnimation();                                               // 61
  // The frame display goes on (non-zero) or off; the title stays as it is.
  int SetFrameDisplay(int on);                                         // 77

  // ---- Item operations, merge, layers ----
  // With UseGrid on, each coordinate goes down to a multiple of GridDim; a
  // GridDim that is 0 or not finite leaves the point as it is.
  void SnapToGrid(Point3D& point) const;

  // ---- The viewing-system overlay and camera edits ----
  // The record a camera edit starts from: with a camera in use its record is
  // copied into the scene's record first. The scene's record is returned.
  CG_ViewReference& CameraViewRecord();
  // Stores a changed record: the overlay is erased, the record becomes the
  // scene's and, with a camera in use, that camera's (the camera is rebuilt
  // and its item replaced, projected and drawn), and the overlay is drawn.
  void ApplyCameraView(const CG_ViewReference& changed);

  // ---- Object commands: delete, duplicate, objects built from scene text ----
  // The request form of a command on one object: the change guard, then
  // ChooseObject, then the worker on the chosen name (its answer); a
  // cancelled choice ends the command as cancelled, 0.
  int OnChosenObject(int (EditorCommands::*worker)(const char* objectName));
  // A new object from a module: added to the scene and the views (in the
  // active layer) and the document marked modified, 1. Null, or an object
  // whose name the scene has already (destroyed), ends the command: 0.
  int AddCreatedObject(std::unique_ptr<CG_GraphicObject> object);
  // The first scene object of that name leaves the selection, the views, the
  // items and the scene, and is destroyed. Deleting the camera in use leaves
  // no camera in use and no camera-in-use name. 1, also when no object has
  // the name (nothing changes then).
  int DeleteObjectNamed(const char* objectName);
  // A clone of the named object, its name extended by "_" until it is free,
  // added with a new item with the default display settings in the active
  // layer, centred, projected and drawn; SetModified, 1. An object without a
  // clone shows "Cannot duplicate that object", 0. The name must be one of
  // the scene's ("non qui" internal error otherwise).
  int DuplicateObject(const char* objectName);
  // The text of one object that a builder generates for the scene reader:
  // "{object\n", "name " + name + ";\n", "material standard;\n" (left out
  // when the scene has no material "standard", which the reader could not
  // find), "model { " + keyword + "\n", the model's own lines, "}\n}\n.".
  std::string ObjectBuilderText(const char* objectName, const char* keyword, const std::string& modelLines) const;
  // Reads a builder's scene text into the scene from memory and answers the
  // object of that name, detached from the scene (the caller adds it), or
  // null: for a name already in the scene before the read (no object of the
  // editor is ever taken), a text that does not read (the reader's error is
  // shown as a failed load, and what the read added is removed again), or no
  // object of that name in the text. Other objects of the text stay in the
  // scene.
  std::unique_ptr<CG_GraphicObject> ReadObjectFromSceneText(const std::string& text, const char* objectName);

  // ---- Lamp commands: steps on a lamp of the lamp list, adding a lamp ----
  // Adds the lamp to the lamp list, draws its mark and marks the document
  // modified: 1. A lamp whose name another lamp has is destroyed: 0, nothing
  // changed.
  int AddLampToScene(std::unique_ptr<CG_LightSource> lamp);

  // ---- Modify, special commands, common data and extra info of one object ----
  //
  // The workers of requests 18, 39, 27 and 44 (each request first lets the
  // user choose the object, ChooseObject) and of the object pop-up menu. Each
  // answers 1 after a change (SetModified), 0 when cancelled or refused
  // (CommandCancelled). The names come from the scene's own lists: a name no
  // scene object has is an internal error ("non qui"), except for
  // ModifyObjectNamed, which then answers 1 and changes nothing.

  // The object's module (the last of its keyword, seen through a transf)
  // changes it: the object leaves the scene and its item while Modify runs
  // and comes back, changed or not, with a new item in the old one's place
  // and the old display settings. A returned object other than the one given
  // takes its place (the transf's child, for a wrapped object) and the old
  // one is destroyed. Null from Modify answers 0.
  int ModifyObjectNamed(const char* objectName);
  // The module's special commands under the title "Special"; the chosen one
  // runs on the object taken out of the scene as for Modify, with the
  // transf's matrix when it is wrapped. 0 from the command puts the object
  // back and answers 0; -1 keeps it out until the module hands it to
  // ReplaceEditedObject (the pending edit) and answers 1; any other value
  // puts the (possibly new) object back and answers 1.
  int RunSpecialCommand(const char* objectName);
  // Ends the pending edit: the object (the one the module was given or one
  // that replaces it, which the document then owns; null: the object as it
  // was) goes back in the scene with a new item in the old item's layer
  // places and with its display settings. Without a pending edit the object
  // is added as a new one. 1 after a change; 0 for null or for an object that
  // is in the scene already.
  int ReplaceEditedObject(CG_GraphicObject* object);
  // The dialog "Change common data": name, material, texture, bump (taken
  // in test mode only) and "Apply Mapping" (a copy of the current mapping,
  // brought into a wrapped object's own frame). A transf takes the new name
  // too; the camera in use keeps its name in the render parameters.
  int ModifyCommonData(const char* objectName);
  // The dialog "Modifing extra info": the item's style and fastview value.
  int ModifyExtraInfo(const char* objectName);

  // ---- Fly menus: the creation menu and the object menu's special commands ----
  // Special command index of the target's module run on the object taken out
  // of the scene; answers as RunSpecialCommand does once a command is chosen.
  int RunSpecialOnTarget(const zavo::EditTarget& target, long index);

  // ---- Material commands and groups made from layers (and back) ----
  // The names of the scene's named materials, in list order.
  Seq<charString> MaterialNames() const;
  // In every layer not named layerName, the first entry whose object is
  // named objectName is removed.
  void RemoveFromOtherLayers(const char* objectName, const char* layerName);
  // A new layer named after the group, at the tail, takes the group's
  // children as top-level objects with new items; LayerFromGroupItem also
  // gives the emptied group a new item in no layer. A child whose name a
  // top-level object has stays in the group. 0, and nothing done, unless
  // the object is exactly a GGroup.
  int LayerFromGroupItem(CG_SceneEditorItem* item);
  int LayerFromInnerGroup(CG_GraphicObject* group);
  // The group's children that can leave it go into the scene and the layer;
  // the new items are projected and drawn when the active layer shows them.
  void MoveChildrenToLayer(CG_GraphicObject& group, Layer& layer);

  // ---- Animation frames and their export ----
  // The items of the current item iteration whose objects are animated, in
  // iteration order.
  std::vector<CG_SceneEditorItem*> AnimItems();
  // Runs mpegenc of the program directory on "zavo.par" for B + ".mpg",
  // without a shell, and waits; "Cannot run " + its path when it cannot be
  // started, "Cannot make B.mpg:" and the last line of its error output when
  // it fails. 1 when it encoded.
  int RunMpegEncoder(const std::string& base);

  // ---- Prolog bridge: the console's goals and what the scene predicates do ----
  // 0 for an object whose module keeps it out of the transform steps
  // (cameras, area lamps); a transf and an object without a module 1.
  int MayTransform(CG_GraphicObject* object);

  // ---- Imported meshes: a .brp file loaded as a brep object ----
  // The one-object builder text that loads the mesh "<model>.brp" as the
  // object objectName (no interpolation, costr 1.3).
  std::string BRepObjectText(const char* objectName, const char* modelName) const;
  // The name itself when no object has it, else the first free of name_2,
  // name_3, ... name_<limit>; empty when none is free.
  std::string FreeObjectName(const std::string& name, int limit = 999999) const;
  // The mesh "<model>.brp" (working directory, then the model path) read
  // through BRepObjectText into a new object of the first free name (model,
  // model_2, ...) and added with AddObjectToEditor. 0 when no name is free or
  // the scene text read no object (the reader's message is shown).
  int LoadBRepObject(const char* modelName);

  // ---- Hooks: what the commands ask of the requests ----
  //
  // A render ends by serving the requests that waited for it (CG_GraphicEditor
  // defines it).
  virtual void ServeQueuedRequests() = 0;

protected:
  using EditorDialogs::EditorDialogs;
};
