#pragma once

// The views layer of the editor: projection, painting and refresh of the four
// views, their navigation, the viewing-system overlay and the views' file.

#include "editor/document/editor_document.h"

namespace zavo {
struct ViewMatrix;
}

class EditorViews : public EditorDocument {
public:
  // ---- BackToEditor ----
  // The view's surface and mode (editor/views writes the views' state).
  void SetView(int view, CG_WireFrameImage* image, int mode) override;

  // ---- The operations of the requests (the request number after each) ----
  int RedrawParallelViews();                                           // 23
  int RedrawPreviewViews();                                            // 24
  // The parallel views draw the lines through the origin, or stop drawing
  // them: each is filled and painted again.
  int ToggleAxes();                                                    // 62
  // The active view becomes view (-1: none; another value changes nothing).
  int SetSingleView(int view);                                         // 78
  void RefreshView(int view);                                          // 36, 62
  int ProjectAllItems() override;                                      // 75
  int FitViewToObject();                                               // 86

  // ---- Projection of items into the views and the Preview painters ----
  //
  // Each item keeps, per view, its picture as pixel segments or projected
  // vertices (editor/document/projected_view.h); these fill and paint it.

  // The item into every view whose mode is not 0, then its edge tables freed
  // unless KeepEdge.
  void ProjectItem(CG_SceneEditorItem* item) override;
  // One view projected again: Preview items keep their edge tables; in the
  // parallel views each item's tables are freed unless KeepEdge.
  void RedrawView(int view);
  // By the view's mode: nothing (0), ProjectPreviewItem (1), ProjectOrthoItem
  // (2 Top, 3 Side, 4 Front).
  void ProjectItemInView(int view, CG_SceneEditorItem* item);
  // Each part of the item by the vertex path when it is neither a curve nor
  // of style "box" and that path takes it, else by the segment path. Nothing
  // changes when the view's surface is less than a pixel wide or high (the
  // parallel projection has emptied drawnAsSegments first).
  void ProjectPreviewItem(int view, CG_SceneEditorItem* item);
  void ProjectOrthoItem(int view, CG_SceneEditorItem* item);
  // The Preview painters, draw mode 0 draw, 1 erase, 2 invert.
  void DrawPreviewVertices(int view, CG_SceneEditorItem* item, int mode);
  void DrawPreviewSegments(int view, CG_SceneEditorItem* item, int mode);
  // The background option times 255, truncated.
  void GetBackgroundColor(int& r, int& g, int& b) const;

  // ---- Drawing items in the four views ----
  //
  // Every change on screen is: erase with the old projected data, change,
  // project again, draw. A view of mode 0 is never touched; a parallel view
  // paints through DrawWireframeObjects (editor/views/wireframe_painter.h);
  // the Preview view through DrawPreviewSegments for an item of style box
  // (and for every item while DirectDraw is on, whose projection leaves only
  // box segments), else DrawPreviewVertices.

  // The item in one view in draw mode 0 (draw), 1 (erase) or 2 (invert).
  void PaintItemInView(int view, CG_SceneEditorItem* item, int mode);
  void DrawItemInView(int view, CG_SceneEditorItem* item);
  void EraseItemInView(int view, CG_SceneEditorItem* item);
  void InvertItemInView(int view, CG_SceneEditorItem* item);
  // The same in views 0, 1, 2, 3, in that order.
  void DrawItem(CG_SceneEditorItem* item) override;
  void EraseItem(CG_SceneEditorItem* item) override;
  void InvertItem(CG_SceneEditorItem* item);

  // ---- Items, selection, names and view operations ----
  // The horizontal and vertical world axes (0 x, 1 y, 2 z) and the flip flag
  // of a parallel view mode (2 Top, 3 Side, 4 Front); other modes leave them.
  void GetViewAxes(int mode, int& horizontal, int& vertical, int& flip) const;
  // Narrows one axis of the box (minimum x, y, z, maximum x, y, z) about its
  // centre so that it has the proportions of a view of half size w by h.
  static void FitWindowToView(double box[6], int w, int h, int horizontal, int vertical);
  // The marks around pixel (x, y) of a view, half size views.markSize, in their
  // colour or, with erase non-zero, in the background colour.
  void DrawCrossMarker(int view, int x, int y, int erase);
  void DrawMark1(int view, int x, int y, int erase);
  void DrawMark2(int view, int x, int y, int erase);
  void DrawMark3(int view, int x, int y, int erase);
  void DrawMark4(int view, int x, int y, int erase);

  // ---- View refresh, decorations of the views and lamp glyphs ----
  // The view filled with the background colour (a whole view is painted
  // again over it: requests 23, 24, 36, 62, 75).
  void FillView(int view) override;
  // RefreshView for every view whose mode is not 0.
  void RefreshViews() override;
  // Without a camera in use nothing; else the camera's view goes to the
  // scene and every Preview view is projected again, filled with the
  // background colour and refreshed.
  void RedrawAll() override;
  // RedrawAll when the object is the camera in use.
  void RedrawIfCurrent(const CG_GraphicObject* object) override;
  // The active-view marker, a filled triangle in the view's top left corner,
  // in (0, 55, 0) or in the background colour; nothing for view -1.
  void DrawCursor(int view);
  void EraseCursor(int view);
  // A click makes the view active (-1: none): the old active view's marker
  // erased, the new one's drawn.
  void ActivateView(int view);
  // The lines of a parallel view through the world origin, in (150, 0, 0).
  void DrawAxes(int view);
  // The current mapping's frame drawn or erased by the first mapping module
  // of its type; nothing without a mapping or type name.
  void ShowMappingFrame(int view);
  void HideMappingFrame(int view);
  // A lamp of the lamp list as a red cross with its shape in the parallel
  // views (nothing in the Preview or a view that is off); erasing draws the
  // same lines in the background colour. Without a view: views 0 to 3.
  void DrawLampGlyphInView(int view, CG_LightSource* lamp);
  void EraseLampGlyphInView(int view, CG_LightSource* lamp);
  void DrawLampGlyph(CG_LightSource* lamp);
  void EraseLampGlyph(CG_LightSource* lamp);
  // The shape lines the lamp's editor module gives, through M (the view's
  // parallel mapping; for a transform lamp M x its matrix, the inner lamp's
  // shape), unclipped, in (180, 0, 0) or the background colour.
  void DrawLampShape(CG_LightSource* lamp, int view, const zavo::ViewMatrix& M, int halfW, int halfH, int erase);

  // ---- Creation click and pixel to world (the object modules' placement) ----
  // The world point under pixel (x, y) of a plane view (mode 2 to 4): the
  // view's stored box fitted to the surface's width and height, its centre,
  // then the shown horizontal axis from the left edge and the vertical one
  // from the top (flip set) or the bottom edge; the axes and the flag of
  // GetViewAxes come out too. 1; 0, and nothing set, for a view that is
  // not a plane view or has no surface at least a pixel wide and high.
  int ViewPointToWorld(int view, int x, int y, Point3D& point, int& horizontal, int& vertical, int& flip) const;

  // ---- The document on disk: modified flag, undo snapshots, editor state ----
  // The view file N.qzd/editor/_viewdt1: the four world boxes and every
  // item's display settings. Both do nothing without a name. SaveViews
  // answers 1 when written; LoadViews fits the views around the objects when
  // the file is missing or its view count is not 4, answers 1 when read.
  int SaveViews() override;
  int LoadViews() override;
  // All four views get the cube around the objects' boxes, 10 % larger than
  // their largest extent; nothing without any box.
  void FitViewsToScene();
  // The view file's text read into the views and items; 0 when its view count
  // is not 4 (nothing changed then). Stops quietly at the end of the data.
  int ReadViewState(std::istream& in);
  void WriteViewState(std::ostream& out) const;

  // ---- The viewing-system overlay and camera edits ----
  //
  // The Top, Side and Front views show the scene's camera view record as a
  // figure (editor/views/viewing_overlay.h): lines from the view reference
  // point along the normal, the up vector and to the projection reference
  // point in grey (200, 200, 200), the window and the pyramid in (200, 200,
  // 100), then the marks 3 (VRP), 1 (VPN), 2 (VUP) and 4 (PRP). A record
  // whose up vector is parallel to its normal shows only the first two lines
  // and the marks 3, 1, 2. Nothing in the Preview, in a view that is off or
  // without a surface of at least one pixel. The overlay is not part of a
  // refresh: callers erase it with the old record, change, and draw it.

  // Draws the overlay in one view, or erases it (the same lines and marks in
  // the background colour).
  void DrawViewingInView(int view);
  void EraseViewingInView(int view);
  // The same in views 0, 1, 2, 3, in that order.
  void DrawViewing();
  void EraseViewing();

  // ---- View navigation and the world in a view ----
  int ZoomIn();                                                        // 25
  int ZoomOut();                                                       // 26
  // The active view's box scaled about its centre, then shown again; 0
  // without an active view.
  int ZoomActiveView(double factor);
  // Recentres the view's box on the world point at fractions (fx, fy) of the
  // view, keeping the box's size. 1; 0 for a view that is not a plane view.
  int SetViewCenter(int view, double fx, double fy);
  // The world-to-normalised transformation of a plane view (its box fitted
  // to the half sizes): 1; 0 for a view of mode 0 or 1 or without a surface.
  int WorldToViewPoint(int view, Transformation& transformation);
  // The pixel of a world point in a plane view; 0 when there is no such view.
  int WorldToPixel(int view, const Point3D& point, int& x, int& y);
  // ViewPointToWorld at fractions of the view's width and height.
  int ViewFractionToWorld(int view, double fx, double fy, Point3D& point, int& horizontal, int& vertical,
                          int& flip) const;

  // ---- Mouse manipulation of objects, lamps and the camera: the views after a step ----
  // Every view that is not off filled with the background colour, then the
  // parallel views and the Preview views painted again.
  void RepaintViews();
  // Every Preview view projected again, filled with the background colour
  // and refreshed.
  void RepaintPreviewViews();
  // Every view that is not off projected again, filled with the background
  // colour and refreshed (after the options changed).
  void ShowViewsAnew();
  // One view projected again, filled with the background colour and
  // refreshed.
  void ShowViewAnew(int view);

  // ---- Hooks: what the views ask of the mouse ----
  //
  // A drag of an object shows its own feedback over the views, which a whole
  // painting must leave out and draw again (EditorMouse defines both).
  virtual void RedrawDragFeedback(int view) = 0;
  virtual int DragPaintsItem(const CG_SceneEditorItem* item) = 0;

protected:
  using EditorDocument::EditorDocument;
};
