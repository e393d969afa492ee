#pragma once

// The mouse layer of the editor: mouse events and modes, picking, pop-up
// menus and the drag steps.

#include "editor/commands/editor_commands.h"

class EditorMouse : public EditorCommands {
public:
  // ---- BackToEditor ----
  int MouseEvent(const MouseEventRecord& event) override;
  // NewCenter and the drags end without acting: the rubber line or the live
  // preview leaves the views (the manipulated object is shown as it stands),
  // Select, the empty status text. A module's point input (ModulePoint) is the
  // module's own and stays. 1 when a mode ended.
  int CancelMouseMode() override;

  // ---- The operations of the requests (the request number after each) ----
  int NewCenterMode();                                                 // 29
  int KeyToSelected(int key);                                          // 48
  // Object editing (drag.objectEditing) goes off when on, on when off, and
  // the status line says which.
  int ToggleObjectEditing();                                           // 84
  // The mouse handlers of MouseEvent: a left-button release (press
  // handler), a right-button release (release handler) and a move.
  void MousePressed(const MouseEventRecord& event);
  void MouseReleased(const MouseEventRecord& event);
  void MouseMoved(const MouseEventRecord& event);

  // ---- Items, selection, names and view operations ----
  // MouseEvent's turn of the selected object's editor module: 1 when the
  // module consumed the event; result holds the module's answer when it was asked.
  int SelectedObjectMouse(const MouseEventRecord& event, int& result);

  // ---- Mouse modes, view navigation and picking ----
  // Sets the mode and shows its status text (nothing for modes 0 and 2).
  void EnterMouseMode(zavo::MouseMode mode);
  // ModulePoint for an editor module: the next left click outside the Preview
  // calls press (view, x, y), moves in any view call move; status shown.
  void BeginModulePointInput(std::function<void(int, int, int)> press, std::function<void(int, int, int)> move,
                             const char* status);
  // Back to Select, the empty status text: a module's point input has its point.
  void EndModulePointInput();
  // The object drags: the rubber line or the preview taken away and the saved
  // display style back before the completing click acts.
  void TakeDragFeedbackAway();
  // The preview of a drag taken off the views (drawn over in show mode 1,
  // inverted away in show mode 2) and dropped.
  void DropDragPreview();
  // The ShowMode setting as the feedback uses it: 0, 1 or 2 (other values 1).
  int FeedbackShowMode() const;
  // Status-bar coordinates under the pointer and the feedback of the mode.
  void DragFeedback(int view, int x, int y);
  // The rotation angle (radians, one degree per pixel) and the scale factor
  // (4 pixels left of the start 1, further left larger, right smaller) of a
  // pointer at column x for a drag that started at column startX.
  static double DragAngle(int startX, int x);
  static double DragScale(int startX, int x);
  // Candidates under a click: "$" object, "*" lamp, "&" camera handle; null
  // when the view cannot be picked in (no plane view, no Preview ray).
  std::unique_ptr<List<GenericName>> PickCandidates(int view, int x, int y);
  std::unique_ptr<List<GenericName>> PreviewPickCandidates(int view, int x, int y);
  // The plain names of the items a ray hits (view -1: no segment distances).
  std::unique_ptr<List<GenericName>> ObjectsOnRay(const Ray& ray, int view, int x, int y);
  int ItemOnRay(CG_SceneEditorItem* item, const Ray& ray, int view, int x, int y);
  // The two rays along a plane view's depth axis through pixel (x, y); 0 for
  // a view that is not a plane view.
  int PlaneViewPickRays(int view, int x, int y, Ray& forward, Ray& backward);
  // The ray from the camera through a Preview pixel; 0 when the camera gives none.
  int PreviewPickRay(int view, int x, int y, Ray& ray);
  int HitSelected(CG_SceneEditorItem* item, int view, int x, int y);
  int PreviewHitSelected(CG_SceneEditorItem* item, int view, int x, int y);
  // 1 when the two pixels are nearer than the pick tolerance (strict).
  int NearInPixels(double x1, double y1, double x2, double y2) const;
  // Distance of p from the segment a-b (a segment shorter than 1e-7 on both
  // axes counts as its start point).
  static double PointSegmentDistance(const Point3D& a, const Point3D& b, const Point3D& p);
  // A left click in the active view: selects the object under it, cycling
  // through overlapping objects. 1.
  int PickAt(int view, int x, int y, int flags);
  // A right click: the mapping module's edit, the selected object's menu, or
  // the menu of what lies under it. 1 when something was handled.
  int MouseReleaseAt(int view, double fx, double fy);
  // The selection given up on screen: the first selected item erased while
  // it is still selected (its control marks go with it), the selection
  // cleared, and the item drawn again in its own colour.
  void UnselectOnScreen();
  // The pop-up menus on what a right click hits, and the steps that a left
  // click completing a mouse mode applies (with the live preview of drags).
  int ObjectFlyMenu(const char* objectName);
  int LampFlyMenu(const char* lampName);
  int CameraFlyMenu(const char* handle);
  int EmptyZoneMenu(int view, int x, int y);
  void PreviewObjectDrag(int view, int x, int y);
  int MoveObjectByMouse(int view, int x, int y);
  int RotateObjectByMouse(int view, int x, int y);
  int ScaleObjectByMouse(int view, int x, int y);
  int MoveLampByMouse(int view, int x, int y);
  int RotateLampByMouse(int view, int x, int y);
  int ScaleLampByMouse(int view, int x, int y);
  int MoveVRPByMouse(int view, int x, int y);
  int TurnVPNByMouse(int view, int x, int y);
  int TurnVUPByMouse(int view, int x, int y);
  // The temporary drawing of the operation that waits for a click, drawn
  // again over a view that was painted anew: the rubber line or dial (show
  // mode 0, in the drag view) and the inverted preview (show mode 2).
  void RedrawDragFeedback(int view) override;
  // 1 for the manipulated object's item while its drag keeps it out of a
  // full painting of the views (show modes 1 and 2: off screen before the
  // first preview; drawn by inversion in show mode 2).
  int DragPaintsItem(const CG_SceneEditorItem* item) override;

  // ---- Fly menus: the creation menu and the object menu's special commands ----
  // The module tree of the creation menu: every object module but "group",
  // in list order, at the path of names its Info gives.
  void BuildModuleTree(class TryEmptyTreeItem& tree);
  // The names of the tree, level by level, as the sub-items of item.
  static void CopyTreeToFlyMenu(const Seq<class TryEmptyTreeItem>& children, FlyMenuItem& item);

  // ---- Control-point edits of the selected object mark the document modified ----
  // The object's text as the scene writer writes it (empty for null).
  static std::string WrittenObjectText(const CG_GraphicObject* object);
  // SetModified when the object still has an item and its written text is no
  // longer before.
  void SetModifiedIfChanged(const CG_GraphicObject* object, const std::string& before);
  // Before the selected object's module sees a button event: the object's
  // text, unless a drag of it is already open.
  void OpenSelectedDrag(const CG_GraphicObject* object);
  // At a button release: the open drag ends, with SetModified when it
  // changed its object (moves in between never mark anything).
  void CloseSelectedDrag();

protected:
  using EditorCommands::EditorCommands;
};
