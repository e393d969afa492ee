// The vertex path: a part's vertices projected once per view; the painters
// walk the object's own edge list at drawing time.

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/views/editor_views.h"
#include "editor/document/scene_editor_item.h"
#include "editor/views/projection.h"
#include "foundation/number_text.h"
#include "scene/graphic_object.h"

namespace zavo {

namespace {

// Stores row r0, r1 (and r2 when r2 >= 0) of M' applied to every vertex.
void ProjectAll(EditorViews& editor, const CG_SceneEditorItem& item, const CG_GraphicObject& o,
                const ViewMatrix& M, int r0, int r1, int r2, Seq<Point3D>& out) {
  // Parts of more than 400 vertices show a status text while they are projected. The same text is
  // cleared with "" at the end.
  const int n = o.VertexCount();
  const bool progress = n > 400;
  if (progress) {
    std::string text = "EProjecting vertices for ";
    if (item.object != nullptr && item.object->name.Text() != nullptr) text += item.object->name.Text();
    editor.Status(text.c_str());
  }
  // With a vertex transform, the raw vertices go through M x T, so the transform is applied
  // exactly once. Otherwise Vertex is used with M alone.
  ViewMatrix m = M;
  const bool transformed = o.HasVertexTransform() != 0;
  if (transformed) {
    Transformation t;
    IdentityTransformation(t);
    o.GetVertexTransform(t);
    m = M.Times(t);
  }
  // A zero or negative vertex count leaves an empty array.
  out.SetSize(n > 0 ? static_cast<std::uint32_t>(n) : 0);
  for (int k = 0; k < n; ++k) {
    Point3D p;
    if (transformed) {
      o.RawVertex(k, p);
    } else {
      o.Vertex(k, p);
    }
    Point3D& q = out[static_cast<std::uint32_t>(k)];
    q.x = m.Row(r0, p);
    q.y = m.Row(r1, p);
    // With r2 < 0, z is not written. For the Preview, r2 is 3, so z holds the homogeneous w, which
    // DrawPreviewVertices tests for being below 0 and divides by.
    if (r2 >= 0) q.z = m.Row(r2, p);
  }
  if (progress) editor.Status("");
}

// The part's vertex array in a view, the view's arrays sized to the item's
// parts first when a caller has not done so.
Seq<Point3D>& PartVertices(CG_SceneEditorItem& item, int view, long part) {
  Seq<Seq<Point3D>>& arrays = item.vertices[view];
  // The array list grows to max(PartCount, part + 1), so the index is always valid. For example, 3
  // parts and part 5 give 6 arrays.
  if (arrays.Count() <= static_cast<std::uint32_t>(part)) {
    arrays.Resize(static_cast<std::uint32_t>(std::max(item.PartCount(), part + 1)));
  }
  return arrays[static_cast<std::uint32_t>(part)];
}

}  // namespace

int ProjectPreviewVertices(EditorViews& editor, int view, CG_SceneEditorItem& item, CG_GraphicObject& o,
                           const ViewMatrix& M, long part) {
  // The item of the current camera is never projected into the Preview. A return of 1 here keeps
  // the segment path from drawing it either.
  if (item.object != nullptr && item.object == editor.scene.GetCurrentCamera()) return 1;
  if (o.IsCurve() != 0 || o.IsFaced(0) == 0) return 1;
  Seq<Point3D>& array = PartVertices(item, view, part);
  // For style 1 or DirectDraw, the array is emptied and 0 is returned, so the segment path draws
  // the bounding box.
  if (item.display.style == 1 || editor.options.DirectDraw != 0) {
    array.SetSize(0);
    return 0;
  }
  ProjectAll(editor, item, o, M, 0, 1, 3, array);
  return 1;
}

int ProjectOrthoVertices(EditorViews& editor, int view, CG_SceneEditorItem& item, CG_GraphicObject& o,
                         const ViewMatrix& M, long part, int viewType) {
  if (o.IsFaced(0) == 0) return 1;
  CG_WireFrameImage* surface = editor.views.image[view];
  if (surface == nullptr) return 1;
  const int halfW = surface->GetWidth() / 2;
  int hAxis = 0, vAxis = 1, flip = 0;
  editor.GetViewAxes(viewType, hAxis, vAxis, flip);
  bool tiny = false;
  GEO_Box box;
  // The box width becomes a pixel count through the window's width on the same axis. For example,
  // 0.1 units in a window 100 wide on a 200-pixel surface gives 0.2, which saturates to 0, so a
  // part that is not a curve counts as tiny.
  if (CG_GraphicObject::GetBox(&o, box) != 0) {
    const Range2D object = BoxRange2D(box, hAxis, vAxis);
    const Range2D window = BoxRange2D(WindowBox(editor.views.box[view]), hAxis, vAxis);
    // When RangesApart reports the box and the window as apart, 1 is returned with the array left
    // as it is.
    if (RangesApart(window, object)) return 1;
    const int w =
        SaturateToInt(std::fabs(object.hmax - object.hmin) / std::fabs(window.hmax - window.hmin) * halfW * 2);
    const int hgt =
        SaturateToInt(std::fabs(object.vmax - object.vmin) / std::fabs(window.vmax - window.vmin) * halfW * 2);
    tiny = (w < 1 || hgt < 1) && o.IsCurve() == 0;
  }
  Seq<Point3D>& array = PartVertices(item, view, part);
  if (item.display.style == 1 || editor.options.DirectDraw != 0 || tiny) {
    array.SetSize(0);
    return 0;
  }
  // Only the two shown axes are stored, as x and y, and z is left untouched.
  ProjectAll(editor, item, o, M, hAxis, vAxis, -1, array);
  return 1;
}

}  // namespace zavo
