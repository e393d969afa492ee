#pragma once

// The document layer of the editor: the state of a document (scene, registry,
// editor modules, items, selection, layers, views' state, options, the
// window-side interfaces) and what the document does on it by itself: the
// empty document, settings, names, items and selection, layers, the files of
// a document and the steps on an item or a lamp.
//
// The editor is one object, CG_GraphicEditor (editor/requests/graphic_editor.h),
// made of one class per folder, each on the one below:
//   EditorDocument  editor/document   (this header)
//   EditorViews     editor/views      editor/views/editor_views.h
//   EditorDialogs   editor/dialogs    editor/dialogs/editor_dialogs.h
//   EditorCommands  editor/commands   editor/commands/editor_commands.h
//   EditorMouse     editor/mouse      editor/mouse/editor_mouse.h
//   EditorProlog    editor/prolog     editor/prolog/editor_prolog.h
//   CG_GraphicEditor editor/requests  editor/requests/graphic_editor.h
// A folder's operations are declared in its class and defined in its files;
// a class calls those of its own and the classes below it. The few upward
// calls a layer needs are its hooks: pure virtual functions that the layer
// declares and a higher one defines (see "Hooks" below). No hook is called
// while the document is made or destroyed.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/animation_state.h"
#include "editor/document/back_to_editor.h"
#include "editor/document/dialog_controls.h"
#include "editor/document/document_files.h"
#include "editor/document/drag_state.h"
#include "editor/document/editor_modules.h"
#include "editor/document/editor_options.h"
#include "editor/document/fly_menu.h"
#include "editor/document/generic_name.h"
#include "editor/document/interface_set.h"
#include "editor/document/layer_set.h"
#include "editor/document/library_dialogs.h"
#include "editor/document/mapping_edit_state.h"
#include "editor/document/mouse_mode.h"

#include "editor/document/object_editing.h"
#include "editor/document/render_run.h"
#include "editor/document/retired_records.h"
#include "editor/document/scene_editor_item.h"
#include "editor/document/view_set.h"
#include "editor/document/window_interfaces.h"
#include "editor/document/wire_frame_image.h"
#include "models/core/transf.h"
#include "scene/mapping.h"
#include "scene/registry.h"
#include "scene/scene.h"
#include "scene/system_interface.h"

class CG_GraphicEditor;
class Layer;
class LayerItem;
class QZPrologSystem;
namespace zavo {
class RequestQueue;
}

namespace zavo {
// The text that tells of a read's name clashes: "Names in use, inserted as:"
// and one line per renamed object or lamp ("object ball as ball_2"), then
// "Names in use, not inserted:" and one line per object, lamp or material
// that stayed out; empty without clashes.
std::string ReadClashText(const std::vector<ReadRename>& clashes);
}  // namespace zavo

class EditorDocument : public BackToEditor {
public:
  ~EditorDocument() override;

  // The whole editor this document is part of (the CG_GraphicEditor that
  // made it), as the editor modules and the free functions of the folders
  // that pass the editor on are handed it.
  CG_GraphicEditor& self;

  // ---- BackToEditor ----
  void SetGraphicSystem(CG_GraphicSystemInterface* system) override;
  void SetWinSupp(CG_WinSupp* support) override { interfaces.winSupp = support; }
  void SetDialog(Dialog_obj* d) override { interfaces.dialog = d; }
  void SetMultiEdit(CG_MultiEdit* m) override { interfaces.multiEdit = m; }
  void SetListShower(CG_ListShower* l) override { interfaces.listShower = l; }
  void SetConsole(Console* c) override { interfaces.console = c; }
  void SetFlyMenu(FlyMenu* f) override { interfaces.flyMenu = f; }
  void SetTextToolShell(TextToolShell* shell) override { interfaces.textToolShell = shell; }
  // The scene itself.
  CG_GraphicScene* GetScene() override { return &scene; }

  // ---- The empty document ----
  // The scene cleared and named "zavo", no active view, frame display off,
  // frame count 50, current frame 0, the three name counters 0.
  void ResetDocument();
  // A named material "standard" holding a default Phong material; an
  // existing "standard" keeps its entry and takes the new model.
  static void AddStandardMaterial(CG_GraphicScene& scene);
  // A camera object "camera" with the material "standard" and the default
  // camera settings, added to the scene and made the camera in use.
  void AddDefaultCamera();
  // Makes the object (a camera of the scene, or null for none) the scene's
  // current camera and names it as the camera in use of the render
  // parameters, so that a saved scene opens with the same camera. Every
  // change of the camera in use goes through here.
  void SetCameraInUse(CG_GraphicObject* camera);

  // ---- Settings (requests 45 and 46) ----
  // Reads the settings keys through CG_WinSupp in the order of the table
  // (section "Editor.Preview" Size, Type; "Editor.View" KeepEdge, UseColor,
  // DirectDraw, ShowMode, Backgroundr/g/b, SelectedObjectr/g/b; "Editor"
  // UseGrid, InvertY, GridDim, UseUndo, UndoFreq; "Dir" LibraryDir) with
  // their defaults, converts the texts with the number-prefix conversion
  // (UndoFreq read as a real and truncated) and stores them; the library
  // directory goes to the scene. Without CG_WinSupp nothing changes.
  int LoadSettings();
  // Writes the same keys (the "Editor" ones in the order UseGrid, GridDim,
  // UseUndo, UndoFreq, InvertY): integers in decimal, reals with six
  // significant digits. 0.
  int SaveSettings();
  // The options become the chosen ones (the options dialog, request 47).
  void SetOptions(const CG_GraphicEditorOptions& chosen);

  // ---- Request 81 ----
  // The scene's library directory becomes dir; the registry's camera module
  // drops its prototype shape and takes the object "__camera__" of the file
  // object/camera.qz under it as the new one (the object leaves the scene;
  // what else the file holds stays). 0.
  int SetLibraryDirectory(const char* dir);

  // ---- Looking things up ----
  // When the object is a transf: child and wrapper out, 1. Otherwise the
  // object and null, 0. A transf without a child shows "Cannot change
  // object.\nGTranf has not the object", calls CommandCancelled, leaves
  // child as it was and answers 0.
  int FindObject(CG_GraphicObject* object, CG_GraphicObject*& child, CG_GraphicObject*& wrapper);
  // The last object module of that keyword; null for null or no match.
  CG_ObjectEditorModule* FindObjectModule(const char* keyword) const;
  // The first (new-object and transform commands) and the last (modify,
  // special) object module of a keyword; the last lamp and material module.
  CG_ObjectEditorModule* FirstObjectModule(const char* keyword) const;
  CG_LampEditorModule* FindLampModule(const char* keyword) const;
  CG_MaterialEditorModule* FindMaterialModule(const char* keyword) const;
  CG_MappingEditorModule* FindMappingModule(const char* keyword) const;
  // A hook called when a command is abandoned; it does nothing.
  void CommandCancelled() {}

  // ---- The window-side interfaces, guarded ----
  //
  // Every use of an interface goes through one of these: an interface the
  // window layer has not set answers as the user's cancel.

  // Clears the chooser, adds the entries and asks; the chosen text, or null
  // on cancel or without a chooser.
  charString ChooseFromList(const char* title, const Seq<charString>& entries);
  // The multi-field editor, the dialog and the pop-up menu: 0 when unset.
  int EditTexts(const char* title, const Seq<charString>& labels, Seq<charString>& texts);
  int ShowDialog(const char* title, gcg_list& controls);
  int ShowFlyMenu(const FlyMenuItem& root, Seq<int>& path);
  // CG_WinSupp's question (0, "no", when unset), title, wait cursor and
  // message pump (0 when unset).
  int Ask(const char* question, const char* title);
  void SetTitle(const char* text);
  // The wait cursor, counted: an EndWait without its BeginWait does nothing.
  // A request or mouse event ends every wait it began, on whatever path it
  // ends (a cancelled or refused command included), so the cursor never
  // stays busy after it.
  void BeginWait();
  void EndWait();
  void EndWaitsDownTo(int depth);
  int Poll();

  // ---- Messages through the interfaces (nothing when unset) ----
  // The graphic-system interface's status text and message box (the scene's
  // interface, which is the null one until one is set).
  void Status(const char* text);
  void Message(const char* text);
  // The CG_WinSupp status line.
  void SetStatusText(const char* text);

  // ---- The operations of the requests (the request number after each) ----
  // The dispatcher (editor_requests.cpp) calls them for the requests named.

  int UpdateTitle();                                                   // 64
  int NewScene();                                                      // 65
  int LoadScene(const char* name);                                     // 66
  // LoadScene; with dropChanges the user has agreed to drop the changes of
  // the open document (asked by the window layer before an open or a drop),
  // which a modified document then does not refuse. A scene that does not
  // read leaves the open document as it was, changes and all.
  int OpenDocument(const char* name, bool dropChanges);
  int SaveScene();                                                     // 67
  int SaveSceneAs(const char* name);                                   // 68
  int MergeScene(const char* name);                                    // 69

  // ---- Items, selection, names and view operations ----
  // Builds the item of an object and appends it to `items`: display
  // settings 0, 1, 1; a faced object shows itself (declassed 0), another
  // one its faced parts (declassed 1); one edge table per part; `kind` from
  // how rays meet the object. Null, and nothing appended, for an object that
  // is neither faced nor declassable into faced parts.
  CG_SceneEditorItem* CreateItem(CG_GraphicObject* object);
  // The item CreateItem builds, not appended to `items`.
  std::unique_ptr<CG_SceneEditorItem> MakeItem(CG_GraphicObject* object) const;
  // CreateItem for every scene object in scene order, then the empty status text.
  void CreateItems();
  // The first item of that object, or null.
  CG_SceneEditorItem* FindItem(const CG_GraphicObject* object) const;
  // Unlinks the item, deletes every selection record of it and destroys it.
  void RemoveItem(CG_SceneEditorItem* item);
  // Destroys every selection record (each with its status).
  void ClearSelection();
  // A new object selection record of the item at the end of the selection.
  CG_EObjectSelection* SelectItem(CG_SceneEditorItem* item);
  // Recomputes the item's centre: the origin with centre flag 0, else the
  // middle of the box of the vertices of its faced parts (or of its object).
  void InsertItem(CG_SceneEditorItem* item);
  // InsertItem for every item, in list order.
  void InsertAllItems();
  // The items in drawing order: InitItemIterator starts a walk, each NextItem
  // gives the next item in item and answers 1, or 0 at the end.
  void InitItemIterator(CG_SceneEditorItem*& item, LayerItem*& entry);
  int NextItem(CG_SceneEditorItem*& item, LayerItem*& entry);
  // The names of the objects of the current item iteration, in its order.
  void ItemIterationNames(Seq<charString>& names);
  // The selected object's name without asking when a selection exists; else
  // the user chooses among the items' objects (title "Select an object" when
  // null). 1 with the name, 0 on cancel.
  int ChooseObject(charString& chosen, const char* title = nullptr);
  // 1 for a name that begins with a letter or "_" and goes on with letters,
  // digits or "_"; else the message box tells why and the answer is 0.
  int CheckName(const char* text);
  // CheckName, then 0 with a message when an object (kind 0), lamp (1) or
  // named material (2) of that name exists; else 1.
  int CheckNewName(const char* text, int kind);
  // The first free name base + six digits after the kind's counter (empty
  // when none is free); every taken candidate passed raises the counter.
  void MakeUniqueName(const char* base, int kind, charString& result);
  // The name a copy of the object gets: its name extended by "_" until no
  // object of the scene has it.
  std::string FreeCopyName(const char* objectName) const;

  // ---- View refresh, decorations of the views and lamp glyphs ----
  //
  // Painting never clears a view: callers fill it first where a whole view
  // is painted again.

  // Puts a finished object into the scene, gives it an item, projects and
  // draws it. An object whose name is taken is destroyed (nothing else
  // changes); one that gets no item stays in the scene unshown. 1 when shown.
  int AddObjectToEditor(std::unique_ptr<CG_GraphicObject> object);

  // ---- Item operations, merge, layers ----
  // The guard of commands that change the scene (0 while a mouse operation
  // runs) and the mark of a change (modified, undo snapshot).
  int NotifyChange();
  void SetModified();
  // A new empty layer at the tail; null when a layer has that name.
  Layer* NewLayer(const char* layerName);
  // The first layer of that name, or null.
  Layer* FindLayer(const char* layerName) const;
  // Makes the first layer of that name active (the active layer stays when
  // none has it), switches the views and renews the title. 1.
  int SetActiveLayer(const char* layerName);
  // Brings the views from one layer choice to another (null: every item):
  // erases the items no longer shown, projects and draws those now shown,
  // then RedrawAll. The camera in use stays, whether the layer holds it or not.
  void SwitchLayer(Layer* from, Layer* to);
  // Removes the first entry of the item in every layer.
  void RemoveFromAllLayers(CG_SceneEditorItem* item);
  // Every layer entry and selection record of oldItem refers to newItem; a
  // null newItem removes them instead.
  void ReplaceItem(CG_SceneEditorItem* newItem, CG_SceneEditorItem* oldItem);
  // The layers file N.qzd/editor/layers of a named document (nothing without
  // a name). Load keeps the layers when the file cannot be opened; Save
  // writes through a temporary file and shows "Cannot write " + file on
  // failure. 1 on success.
  int LoadLayers();
  int SaveLayers();

private:
  // Asks the installed factory for every entry of the registration table.
  void CreateModules();

public:
  // ---- The document on disk: modified flag, undo snapshots, editor state ----
  //
  // A document called N keeps N.qz (the scene), N.bak (the previous save),
  // N.qz_ (the renderer's hierarchy cache) and the folder N.qzd/editor with
  // the layers file, the view file _viewdt1 and undo/index, undo/uNNNNN.qz.
  // Every file is written whole or not at all (temporary file, then rename).

  // Nothing with UseUndo 0; a named document takes SaveUndo (name); an
  // unnamed one shows "No name.Cannot undo." in a message box the first time
  // (per unnamed document, files.undoWarned), in the status line after that.
  void TakeUndoSnapshot();
  // Every UndoFreq-th call writes the next snapshot of the whole scene and
  // its number to the index; an index that is not a number of at least -1
  // counts as -1 and an existing snapshot is never overwritten. Snapshots
  // older than the last kKeptSnapshots are removed. 1 when a snapshot was
  // written.
  int SaveUndo(const char* documentName);
  // The snapshots and the index of the document of that name, and its undo
  // folder once empty: the document is closed (New, Open, Save As under
  // another name, the end of the program). Nothing for no name.
  void RemoveUndoSnapshots(const char* documentName);
  // The document name followed by suffix (".qz", ".qzd/editor/layers" ...);
  // empty without a name.
  std::filesystem::path DocumentFile(const char* suffix) const;
  // Writes the file whole through a temporary file beside it; on failure shows
  // "Cannot write " + file and answers 0, the old file left as it was.
  int WriteDocumentFile(const std::filesystem::path& file, const std::function<bool(std::ostream&)>& write);
  // The layers file, then the view file (Save, Save As); the layers file,
  // then the view file (Load, once the items exist).
  void SaveEditorState();
  void LoadEditorState();
  // The state New leaves: no name, not modified, "standard", the layer
  // "default" active and the default camera.
  void BecomeNewDocument();
  // Whether the scene text of the document name reads whole, on a scene of
  // its own with this scene's paths and read options; else the reader's
  // error text and line.
  bool ReadsWhole(const char* documentName, const std::string& text, std::string& description, int& line);
  // A read the user starts begins: an Escape pressed before it was meant for
  // something else and must not stop it. Asking the user break once forgets
  // such a press, as the render and the Prolog search do before they begin.
  void ForgetEarlierBreak() { scene.GetInterface().UserBreak(); }

  // ---- Steps on an item and on a lamp (editor/document/transform_wrapping.cpp) ----
  // One step applied to the item's object, which is wrapped in a transf
  // (once: a transf takes the step in its own list) and added to the scene
  // in its place. With centre flag 1 rotations and scales act about the
  // item's centre, else about the origin. The old item is destroyed; the
  // answer is the new item of the wrapper, with the old display settings, a
  // recomputed centre and every layer entry and selection record of the old
  // item; null when the object could not be given one (the old item's
  // entries and records are then gone). The caller erases before and
  // projects and draws after. Rotation angles in radians.
  CG_SceneEditorItem* TranslateItem(CG_SceneEditorItem* item, double x, double y, double z);
  CG_SceneEditorItem* RotateItem(CG_SceneEditorItem* item, double x, double y, double z);
  CG_SceneEditorItem* ScaleItem(CG_SceneEditorItem* item, double x, double y, double z);
  // Each reads the lamp's position p; a lamp that is not a transform lamp is
  // replaced in the lamp list by a transform lamp of its name with the steps
  // translate(-p), translate(p) around it (editor/document/transform_wrapping.h). Then the
  // translation is appended, or the rotation (radians) or scale inserted just
  // before the second translate step, so that it acts about p. The answer is
  // the lamp now in the scene (the wrapper); null, and nothing changed, for a
  // lamp that is not in the lamp list. The caller erases the lamp's mark
  // before and draws the answer's after.
  CG_LightSource* TranslateLampBy(CG_LightSource* lamp, double x, double y, double z);
  CG_LightSource* RotateLampBy(CG_LightSource* lamp, double x, double y, double z);
  CG_LightSource* ScaleLampBy(CG_LightSource* lamp, double x, double y, double z);

  // ---- Animation frames and their export ----
  // The item built again from its object (none for null): erased, unlinked and destroyed,
  // change (when given) applied to the object, a new item made in its layer
  // places and selection records with the old display settings, centred,
  // projected and drawn. The new item, or null when the object gets none.
  CG_SceneEditorItem* RebuildItem(CG_SceneEditorItem* item,
                                  const std::function<void(CG_GraphicObject&)>& change = {});

  // ---- Prolog bridge: the console's goals and what the scene predicates do ----
  int MergeSceneFrom(std::istream& in);
  // Reads scene text into the open scene, objects and lamps of taken names
  // renamed; a text that does not read shows failureText, or without one its
  // error and line, and the renamings and what did not go in are told
  // (ReportReadClashes). The reader's answer.
  int ReadIntoScene(std::istream& in, const char* failureText = nullptr);
  // The message of the last read's name clashes; nothing when there were none.
  void ReportReadClashes();

  // ---- Hooks: what the document asks of the views ----
  //
  // The document shows what it changes: an added, rebuilt or switched item
  // is projected and drawn, a read or merged scene painted again whole, the
  // views' file read and written beside the layers file. Those are the
  // operations of editor/views (EditorViews defines them; see it for each).
  virtual void ProjectItem(CG_SceneEditorItem* item) = 0;
  virtual void DrawItem(CG_SceneEditorItem* item) = 0;
  virtual void EraseItem(CG_SceneEditorItem* item) = 0;
  virtual int ProjectAllItems() = 0;
  virtual void FillView(int view) = 0;
  virtual void RefreshViews() = 0;
  virtual void RedrawAll() = 0;
  virtual void RedrawIfCurrent(const CG_GraphicObject* object) = 0;
  virtual int SaveViews() = 0;
  virtual int LoadViews() = 0;

protected:
  // Made as part of a CG_GraphicEditor only (self), with its Prolog system
  // (owned from here on; CG_GraphicEditor binds it to itself once every
  // layer is made). In this order: the Prolog system; the
  // registry (BuildRegistry) and the scene over it; the "bezier" model module
  // appended to the registry; no views, no interfaces, not modified, not
  // named, mouse mode Select, mark size 4; the editor modules from the
  // installed factory, in the registration order (an entry the factory
  // answers null for is left out); then the empty document: ResetDocument,
  // AddStandardMaterial, AddDefaultCamera.
  EditorDocument(CG_GraphicEditor& self, QZPrologSystem* prologSystem, int test);

  // ==== The document's state, in the order in which it is made ====
protected:
  // ---- Document state (protected: for the layers of the editor) ----
  // The Prolog system, made and destroyed in editor/prolog and bound to the
  // whole editor once it is made; the first member made and the last destroyed.
  struct PrologSystemDeleter {
    void operator()(QZPrologSystem* system) const;
  };

  // The requests that wait while a render runs, made and destroyed in
  // editor/requests.
  struct RequestQueueDeleter {
    void operator()(zavo::RequestQueue* queue) const;
  };

public:
  // ---- The window-side interfaces (set by the BackToEditor setters) ----
  zavo::InterfaceSet interfaces;

protected:
  // ---- Document state (protected: for the layers of the editor) ----
  std::unique_ptr<QZPrologSystem, PrologSystemDeleter> prologSystem_;

public:
  QZPrologSystem& prolog;
  // ---- The document's name and the state of its files (written by editor/document) ----
  zavo::DocumentFiles files;
  CG_ModelRegistry registry;
  CG_GraphicScene scene;
  List<CG_ObjectEditorModule> objectModules;
  List<CG_LampEditorModule> lampModules;
  List<CG_MaterialEditorModule> materialModules;
  List<CG_MappingEditorModule> mappingModules;
  // ---- Animation frames (written by editor/commands) ----
  zavo::AnimationState animation;
  // ---- The four views (written by editor/views) ----
  zavo::ViewSet views;
  // ---- The editor options (written by editor/document: the settings, SetOptions) ----
  CG_GraphicEditorOptions options;
  // The last number MakeUniqueName gave to objects, lamps and materials
  // (written by editor/document).
  int nameCounters[3] = {0, 0, 0};

  // ---- The mapping being edited (written by editor/commands) ----
  zavo::MappingEditState mappingState;

  // ---- The items and the selection (changed by editor/document) ----
  DblList<CG_SceneEditorItem> items;     // one per scene object that has one
  DblList<CG_ESelection> selection;

  // ---- The layers and the active one (written by editor/document) ----
  zavo::LayerSet layerSet;

  // ---- The document on disk: undo snapshots ----
  static constexpr const char* kNoUndoText = "No name.Cannot undo.";
  static constexpr long long kKeptSnapshots = 20;

  // ---- Whether a render runs (written by editor/commands) ----
  zavo::RenderRun renderRun;

protected:
  std::unique_ptr<zavo::RequestQueue, RequestQueueDeleter> requestQueue_;

public:
  // ---- Mouse modes, drags, picking and the pointer (written by editor/mouse) ----
  zavo::DragState drag;

  // ---- The interactive special command in progress, if any (written by editor/commands) ----
  PendingEditRecord pendingEdit;

  // ---- Deleted named materials and textures (written by editor/commands) ----
  zavo::RetiredRecords retired;

protected:
  // ---- Prolog bridge: the console's goals and what the scene predicates do ----
  std::vector<std::string> queuedGoals_;
  bool goalRunning_ = false;

public:
  // ---- The library dialogs' folder (written by editor/dialogs) ----
  zavo::LibraryDialogs libraryDialogs;
};
