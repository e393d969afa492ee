#!/usr/bin/env bash
# The layering check passes a tree whose includes run down, whose state
# structs are written in their folders alone (the mouse's in editor/mouse, the
# views' in editor/views, the files', interfaces', layers' and options in
# editor/document, the animation's, render's, mapping's, special command's and
# retired records in editor/commands, the library folder in editor/dialogs)
# and whose editor classes stand one per folder, and names each include that
# runs up or sideways (between libraries and between the editor's folders),
# each write of a state struct elsewhere, each change of the items, the
# selection or a layer's entries outside editor/document, and each editor
# class defined or given a member outside its folder.
# Usage: check_editor_layers_test.sh CHECK_SCRIPT
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for folder in document views dialogs commands mouse prolog requests import modules; do
  mkdir -p "$work/editor/$folder"
done
echo '#include "editor/document/a.h"' >"$work/editor/commands/b.cpp"
echo '#include "editor/commands/b.h"' >"$work/editor/mouse/c.cpp"
echo '#include "editor/mouse/c.h"' >"$work/editor/mouse/c.cpp"
mkdir -p "$work/render" "$work/models/curved" "$work/win"
echo '#include "scene/s.h"' >"$work/render/r.cpp"
echo '#include "interp/eval/e.h"' >"$work/models/curved/f.h"
echo '#include "editor/views/v.h"' >"$work/win/w.cpp"
printf '%s\n' 'void F(E& e) {' '  e.drag.mode = M::Select;' '  ++e.drag.startX;' '}' >"$work/editor/mouse/g.cpp"
printf '%s\n' 'int G(const E& e) { return e.drag.mode == M::Select && e.drag.view != 1; }' >"$work/editor/views/h.cpp"
printf '%s\n' 'void V(E& e) {' '  e.views.active = -1;' '  e.views.box[1][2] = 3;' '}' >"$work/editor/views/v.cpp"
printf '%s\n' 'int W(const E& e) { return e.views.mode[e.views.active] == 2; }' >"$work/editor/mouse/w.cpp"
printf '%s\n' 'void Y(E& e) {' '  e.selection.Clear();' '  layer->items.Append(entry);' '}' >"$work/editor/document/y.cpp"
printf '%s\n' 'void Z(E& e) {' '  e.files.modified = 1;' '  interfaces.winSupp = s;' '  layerSet.Activate(nullptr);' \
  '  e.options.UseColor = 0;' '  e.nameCounters[0] = 2;' '}' >"$work/editor/document/z.cpp"
printf '%s\n' 'void A(E& e, DxfOptions& options) {' '  e.animation.frameCount = 3;' '  ++e.renderRun.rendering;' \
  '  e.mappingState.currentMapping.reset();' '  e.pendingEdit = PendingEditRecord{};' '  e.retired.retiredMaterials.Append(m);' \
  '  e.layerSet.Remove(layer);' '  layer->Add(item);' '  options.interpolation = 1;' '}' >"$work/editor/commands/a.cpp"
printf '%s\n' 'void B(E& e) {' '  e.libraryDialogs.libraryFolder = p;' '  const CG_GraphicEditorOptions& o = e.options;' \
  '  int n = e.nameCounters[1] + e.files.named;' '}' >"$work/editor/dialogs/b.cpp"
printf '%s\n' 'double X(const E& e) {' '  const double* box = e.views.box[0];' '  CG_WireFrameImage* s = e.views.image[1];' '  return box[0];' '}' >"$work/editor/mouse/x.cpp"
below=BackToEditor
for entry in document:EditorDocument:editor_document.h views:EditorViews:editor_views.h \
  dialogs:EditorDialogs:editor_dialogs.h commands:EditorCommands:editor_commands.h mouse:EditorMouse:editor_mouse.h \
  prolog:EditorProlog:editor_prolog.h requests:CG_GraphicEditor:graphic_editor.h; do
  IFS=: read -r folder class header <<<"$entry"
  final=''
  [ "$class" = CG_GraphicEditor ] && final=' final'
  printf '%s\n' "class $class$final : public $below {" ' struct Deleter {' '  void operator()(int*) const;' ' };' '};' \
    >"$work/editor/$folder/$header"
  below=$class
done
echo '#include "editor/mouse/editor_mouse.h"' >>"$work/editor/prolog/editor_prolog.h"
printf '%s\n' 'void EditorViews::FillView(int view) {' '  DrawItem(EditorDocument::Find(view));' '}' \
  'CG_SceneEditorItem* EditorViews::ProjectItem(CG_SceneEditorItem* item,' '                                     int v) {}' \
  >"$work/editor/views/fill.cpp"
printf '%s\n' 'CG_GraphicEditor::CG_GraphicEditor(int test) : EditorProlog(*this, test) {}' \
  >"$work/editor/requests/graphic_editor.cpp"
printf '%s\n' 'int R(int t) { return CG_GraphicEditor::Create(t) != nullptr; }' >"$work/win/r.cpp"
if ! "$check" "$work"; then
  echo "a tree whose includes run down was refused" >&2
  exit 1
fi
echo '#include "editor/mouse/c.h"' >"$work/editor/dialogs/d.h"
echo '#include "editor/prolog/e.h"' >"$work/editor/mouse/e.cpp"
echo '#include "editor/e.h"' >"$work/editor/modules/f.cpp"
touch "$work/editor/loose.cpp"
echo '#include "editor/document/a.h"' >"$work/render/t.cpp"
echo '#include "win/w.h"' >"$work/editor/commands/u.cpp"
echo '#include "render/r.h"' >"$work/models/curved/k.cpp"
printf '%s\n' 'void H(E& e) {' '  e.drag.previewItem.reset();' '  editor->drag.lastX += 2;' '}' >"$work/editor/views/m.cpp"
printf '%s\n' 'void J(E& e) {' '  e.views.mode[2] = 0;' '  ++editor->views.active;' '  double* box = e.views.box[1];' '}' >"$work/editor/requests/n.cpp"
printf '%s\n' 'void K(E& e, L& layer) {' '  layer.items.Delete(entry);' '  e.selection.Append(record);' '  items.Clear();' '}' >"$work/editor/mouse/k.cpp"
printf '%s\n' 'void S(E& e) {' '  e.files.modified = 1;' '  e.layerSet.layers.Append(l);' '  e.options.UseColor = 0;' \
  '  auto& o = e.options;' '  e.nameCounters[0] = 1;' '  e.pendingEdit = {};' '  ++e.animation.currentFrame;' \
  '  e.renderRun.rendering = 1;' '  e.mappingState.currentMapping.reset();' '  e.libraryDialogs.libraryFolder = p;' \
  '  e.retired.retiredTextures.Append(t);' '  int& n = e.nameCounters[2];' '  e.layerSet.activeLayer = l;' '}' \
  >"$work/editor/dialogs/s.cpp"
printf '%s\n' 'void T(E* e) { e->interfaces.winSupp = nullptr; }' >"$work/win/t.cpp"
printf '%s\n' 'class EditorDialogs : public EditorViews {' '};' 'struct Helper {' '};' >"$work/editor/dialogs/editor_dialogs.h"
printf '%s\n' 'class EditorCommands : public EditorViews {' '};' >"$work/editor/commands/editor_commands.h"
printf '%s\n' 'class EditorMouse : public EditorCommands {' '};' >"$work/editor/views/p.h"
printf '%s\n' 'int EditorViews::ZoomIn() { return 1; }' 'void EditorDocument::Reset() {}' >"$work/editor/commands/q.cpp"
if out=$("$check" "$work" 2>&1); then
  echo "includes that run up or sideways passed" >&2
  exit 1
fi
for expected in \
  'editor/dialogs/d.h: #include "editor/mouse/c.h" runs from dialogs to mouse' \
  'editor/mouse/e.cpp: #include "editor/prolog/e.h" runs from mouse to prolog' \
  'editor/modules/f.cpp: #include "editor/e.h" names no editor folder' \
  'editor/loose.cpp: outside the editor'"'"'s folders' \
  'render/t.cpp: #include "editor/document/a.h" runs from render to editor' \
  'editor/commands/u.cpp: #include "win/w.h" runs from editor to win' \
  'models/curved/k.cpp: #include "render/r.h" runs from models/curved to render' \
  'editor/views/m.cpp:2: writes drag.previewItem outside editor/mouse' \
  'editor/views/m.cpp:3: writes drag.lastX outside editor/mouse' \
  'editor/requests/n.cpp:2: writes views.mode outside editor/views' \
  'editor/requests/n.cpp:3: writes views.active outside editor/views' \
  'editor/requests/n.cpp:4: writes views.box outside editor/views' \
  'editor/mouse/k.cpp:2: changes items.Delete outside editor/document' \
  'editor/mouse/k.cpp:3: changes selection.Append outside editor/document' \
  'editor/mouse/k.cpp:4: changes items.Clear outside editor/document' \
  'editor/dialogs/editor_dialogs.h:3: defines another class than EditorDialogs' \
  'editor/commands/editor_commands.h: does not define EditorCommands on EditorDialogs' \
  'editor/views/p.h:1: defines EditorMouse outside editor/mouse/editor_mouse.h' \
  'editor/commands/q.cpp:1: defines a member of EditorViews outside editor/views' \
  'editor/commands/q.cpp:2: defines a member of EditorDocument outside editor/document' \
  'editor/dialogs/s.cpp:2: writes files.modified outside editor/document' \
  'editor/dialogs/s.cpp:3: writes layerSet.layers outside editor/document' \
  'editor/dialogs/s.cpp:4: writes options.UseColor outside editor/document' \
  'editor/dialogs/s.cpp:5: writes options outside editor/document' \
  'editor/dialogs/s.cpp:6: writes nameCounters outside editor/document' \
  'editor/dialogs/s.cpp:7: writes pendingEdit outside editor/commands' \
  'editor/dialogs/s.cpp:8: writes animation.currentFrame outside editor/commands' \
  'editor/dialogs/s.cpp:9: writes renderRun.rendering outside editor/commands' \
  'editor/dialogs/s.cpp:10: writes mappingState.currentMapping outside editor/commands' \
  'editor/dialogs/s.cpp:12: writes retired.retiredTextures outside editor/commands' \
  'editor/dialogs/s.cpp:13: writes nameCounters outside editor/document' \
  'editor/dialogs/s.cpp:14: writes layerSet.activeLayer outside editor/document' \
  'win/t.cpp:1: writes interfaces.winSupp outside editor/document'; do
  if ! grep -qF "$expected" <<<"$out"; then
    echo "missing from the report: $expected" >&2
    echo "$out" >&2
    exit 1
  fi
done
if grep -qF 'editor/dialogs/s.cpp:11:' <<<"$out"; then
  echo "the library dialogs' folder was refused to editor/dialogs" >&2
  exit 1
fi
