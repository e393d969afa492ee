// What lies under a click in a view: objects by their drawn segments (curves)
// and by a pick ray along the view's depth, lamps and camera handles by their
// pixels; a left click selects, a right click opens the menu of what it hit
// (fly_menus.cpp).

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "editor/mouse/editor_mouse.h"
#include "editor/views/viewing_overlay.h"

namespace {

// True when the object's hit record exists and the ray meets the object.
bool RayHits(const CG_GraphicObject* object, const Ray& ray) {
  if (object == nullptr) return false;
  // A fresh hit record serves each test; an object that gives none counts as missed.
  std::unique_ptr<CG_GraphicObjectIntrInfo> record = object->NewIntrInfo();
  return record != nullptr && object->IntersectAny(ray, *record) > 0;
}

// True when (x, y) lies nearer than the tolerance to one of the segments.
bool NearSegments(const CG_SceneEditorItem& item, int view, long part, int x, int y, double tolerance) {
  // Segments are kept per view, then per part, in pixel coordinates.
  const Seq<SegmentList>& lists = item.segments[view];
  if (part < 0 || part >= static_cast<long>(lists.Count())) return false;
  const SegmentList& list = lists[static_cast<std::uint32_t>(part)];
  const Point3D click{static_cast<double>(x), static_cast<double>(y), 0.0};
  for (long k = 0; k < list.Size(); ++k) {
    const mvert& s = list[k];
    const Point3D a{static_cast<double>(s.x1), static_cast<double>(s.y1), 0.0};
    const Point3D b{static_cast<double>(s.x2), static_cast<double>(s.y2), 0.0};
    // Strictly under the pick tolerance, in pixels.
    if (EditorMouse::PointSegmentDistance(a, b, click) < tolerance) return true;
  }
  return false;
}

// A part that is a curve by its segments in the view (not with view -1),
// then any part by the ray.
bool PartHit(const CG_SceneEditorItem& item, const CG_GraphicObject* part, long index, const Ray& ray, int view,
             int x, int y, double tolerance) {
  if (part == nullptr) return false;
  if (part->IsCurve() != 0) {
    // With view -1 a curve counts as missed, ray included; in a view, a curve away from its
    // segments still gets the ray test.
    if (view < 0) return false;
    if (NearSegments(item, view, index, x, y, tolerance)) return true;
  }
  return RayHits(part, ray);
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

void AppendName(List<GenericName>& list, const std::string& text) { list.Append(new GenericName(text.c_str())); }

}  // namespace

double EditorMouse::PointSegmentDistance(const Point3D& a, const Point3D& b, const Point3D& p) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double ax = p.x - a.x;
  const double ay = p.y - a.y;
  // A segment shorter than 1e-7 on both axes is taken as its start point.
  if (std::fabs(dx) < 1e-7 && std::fabs(dy) < 1e-7) return std::hypot(ax, ay);
  const double t = (ax * dx + ay * dy) / (dx * dx + dy * dy);
  // Past either end the nearer end point counts: a (0,0), b (10,0) and p (12,0) give t 1.2 and
  // distance 2, while p (5,3) gives t 0.5 and distance 3.
  if (t < 0 || t > 1) return std::min(std::hypot(ax, ay), std::hypot(p.x - b.x, p.y - b.y));
  return std::hypot(ax - t * dx, ay - t * dy);
}

int EditorMouse::NearInPixels(double x1, double y1, double x2, double y2) const {
  const double dx = x1 - x2;
  const double dy = y1 - y2;
  const double tolerance = drag.pickTolerance;
  // Squared distances spare the root; a distance equal to the tolerance is not near.
  return dx * dx + dy * dy < tolerance * tolerance ? 1 : 0;
}

int EditorMouse::ItemOnRay(CG_SceneEditorItem* item, const Ray& ray, int view, int x, int y) {
  if (item == nullptr || item->object == nullptr) return 0;
  const double tolerance = drag.pickTolerance;
  // Kind 0 tests the object itself as part 0, kind 1 each part with its own segments, kind 2 each
  // trace part by the ray alone.
  switch (item->kind) {
    case 0:
      return PartHit(*item, item->object, 0, ray, view, x, y, tolerance) ? 1 : 0;
    case 1:
      for (long d = 0; d < item->parts.Size(); ++d) {
        if (PartHit(*item, item->parts[d].object, d, ray, view, x, y, tolerance)) return 1;
      }
      return 0;
    case 2:
      for (long d = 0; d < item->traceParts.Size(); ++d) {
        if (RayHits(item->traceParts[d].object, ray)) return 1;
      }
      return 0;
    default:
      return 0;
  }
}

std::unique_ptr<List<GenericName>> EditorMouse::ObjectsOnRay(const Ray& ray, int view, int x, int y) {
  auto names = std::make_unique<List<GenericName>>();
  CG_SceneEditorItem* item = nullptr;
  LayerItem* entry = nullptr;
  InitItemIterator(item, entry);
  // Each item the ray hits adds its object's name, a null name as empty text, in the iterator's
  // order.
  while (NextItem(item, entry) != 0) {
    if (ItemOnRay(item, ray, view, x, y) == 0) continue;
    const char* objectName = item->object->name.Text();
    names->Append(new GenericName(objectName != nullptr ? objectName : ""));
  }
  return names;
}

int EditorMouse::PlaneViewPickRays(int view, int x, int y, Ray& forward, Ray& backward) {
  Point3D p;
  int a = 0, b = 1, flip = 0;
  if (ViewPointToWorld(view, x, y, p, a, b, flip) == 0) return 0;
  const double at[3] = {p.x, p.y, p.z};
  double low[3] = {-1, -1, -1};
  double high[3] = {1, 1, 1};
  // The ray runs along the unshown axis from -1 to 1 through the clicked point: shown axes x, y
  // and a click at (3, 4) give A (3, 4, -1) and B (3, 4, 1).
  low[a] = high[a] = at[a];
  low[b] = high[b] = at[b];
  const Point3D A{low[0], low[1], low[2]};
  const Point3D B{high[0], high[1], high[2]};
  forward = Ray::FromPoints(A, B);
  backward = Ray::FromPoints(B, A);
  return 1;
}

std::unique_ptr<List<GenericName>> EditorMouse::PickCandidates(int view, int x, int y) {
  Ray forward, backward;
  // Null when the view has no world point under the pixel.
  if (PlaneViewPickRays(view, x, y, forward, backward) == 0) return nullptr;
  auto candidates = std::make_unique<List<GenericName>>();
  std::vector<std::string> first;
  const std::unique_ptr<List<GenericName>> ahead = ObjectsOnRay(forward, view, x, y);
  // The backward ray goes with view -1, so only the forward one finds curves by their segments,
  // and names the forward ray found are not added again.
  const std::unique_ptr<List<GenericName>> behind = ObjectsOnRay(backward, -1, x, y);
  for (const GenericName& n : *ahead) {
    first.emplace_back(n.name.Text() != nullptr ? n.name.Text() : "");
    // Prefixes tell the kinds apart: $ for objects, * for lamps, & for camera handles.
    AppendName(*candidates, "$" + first.back());
  }
  for (const GenericName& n : *behind) {
    const std::string objectName = n.name.Text() != nullptr ? n.name.Text() : "";
    if (!Contains(first, objectName)) AppendName(*candidates, "$" + objectName);
  }

  int px = 0, py = 0;
  for (const CG_LightSource& lamp : scene.GetLights()) {
    // A lamp without a pixel in this view is skipped.
    if (WorldToPixel(view, lamp.Position(), px, py) == 0) continue;
    if (NearInPixels(x, y, px, py) != 0) {
      AppendName(*candidates, std::string("*") + (lamp.name.Text() != nullptr ? lamp.name.Text() : ""));
    }
  }

  int a = 0, b = 1, flip = 0;
  GetViewAxes(views.mode[view], a, b, flip);
  // The handles' length follows from the view's box and the two axes it shows.
  const zavo::ViewingFigure figure =
      zavo::MakeViewingFigure(scene.GetViewReference(), zavo::ViewingHandleLength(views.box[view], a, b));
  struct Handle {
    const char* name;
    const Point3D* point;
  };
  // A camera whose up vector is parallel to its normal has no PRP handle.
  const Handle handles[] = {{"&VRP", &figure.vrp},
                            {"&VUP", &figure.vupHandle},
                            {"&VPN", &figure.vpnHandle},
                            {"&PRP", figure.hasAxes ? &figure.prp : nullptr}};
  for (const Handle& h : handles) {
    if (h.point == nullptr || WorldToPixel(view, *h.point, px, py) == 0) continue;
    if (NearInPixels(x, y, px, py) != 0) AppendName(*candidates, h.name);
  }
  return candidates;
}

int EditorMouse::HitSelected(CG_SceneEditorItem* item, int view, int x, int y) {
  Ray forward, backward;
  if (PlaneViewPickRays(view, x, y, forward, backward) == 0) return 0;
  // Either ray counts; only the forward one tests curves by their segments.
  return ItemOnRay(item, forward, view, x, y) != 0 || ItemOnRay(item, backward, view, x, y) != 0 ? 1 : 0;
}

// ---- Selection by a left click ----

int EditorMouse::PickAt(int view, int x, int y, int flags) {
  (void)flags;
  // With something selected, a left click selects nothing more here.
  if (!selection.IsEmpty()) return 1;
  std::unique_ptr<List<GenericName>> candidates = PickCandidates(view, x, y);
  if (candidates == nullptr) return 1;
  std::vector<std::string> objects;
  for (const GenericName& n : *candidates) {
    const char* text = n.name.Text();
    // Only $ entries are selectable, so lamps and camera handles are ignored by a left click.
    if (text != nullptr && text[0] == '$') objects.emplace_back(text + 1);
  }
  if (objects.empty()) return 1;
  std::string chosen = objects.front();
  if (objects.size() > 1) {
    const std::string last = drag.lastPicked.Text() != nullptr ? drag.lastPicked.Text() : "";
    const auto at = std::find(objects.begin(), objects.end(), last);
    // Repeated clicks cycle through the objects: with A, B, C and B picked last, C is chosen;
    // after C, A comes again.
    if (!last.empty() && at != objects.end()) chosen = std::next(at) != objects.end() ? *std::next(at) : objects.front();
    // Only a choice among several is remembered; a lone hit leaves lastPicked as it was.
    drag.lastPicked = chosen.c_str();
  }

  // Shown at once, then replaced below with the keyword once the object is found.
  Status(("Selected " + chosen).c_str());
  CG_GraphicObject* object = scene.FindObject(chosen.c_str());
  if (object == nullptr) return 1;
  CG_GraphicObject* inner = object;
  CG_GraphicObject* wrapper = nullptr;
  // inner, as FindObject leaves it, gives the keyword shown and the module looked up.
  FindObject(object, inner, wrapper);
  const char* keyword = inner->Keyword();
  Status(("Selected " + chosen + " [ " + (keyword != nullptr ? keyword : "") + " ]").c_str());

  CG_SceneEditorItem* item = FindItem(object);
  if (item == nullptr) return 1;
  // The item is drawn right after selection and again once the module's status is attached; the
  // record takes the released pointer.
  CG_EObjectSelection* record = SelectItem(item);
  DrawItem(item);
  if (CG_ObjectEditorModule* module = FindObjectModule(keyword)) {
    record->status = module->NewSelectionStatus().release();
    DrawItem(item);
  }
  // Every path answers 1, even when nothing was selected.
  return 1;
}
