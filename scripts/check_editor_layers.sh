#!/usr/bin/env bash
# Checks what the headers allow, from the libraries down to the editor's
# folders:
#
# 1. Each library includes only the libraries its layer may: its own and
#    those below it. From the bottom:
#      foundation; geometry; scene; models/core; models/curved; models;
#      render; editor; win
#    with interp/prolog and interp/eval on foundation alone, models/curved on
#    interp/eval as well, and the editor on both interpreters. No library of
#    src/ includes apps/.
# 2. The editor's folders include one way: a file may include the headers of
#    its own folder and of the folders below it, never of a folder above it
#    or beside it. From the bottom:
#      document   the document, its items, layers, names, undo, settings,
#                 files, the state structs it holds and the interfaces to the
#                 window layer
#      views      projection, painters and view operations
#      dialogs    dialog fields, options, parameters and libraries
#      commands   object, lamp, camera, material, texture, mapping, layer and
#                 animation commands
#      mouse      mouse modes, picking, pop-up menus and drag steps
#      prolog     the Prolog system, its scene predicates and the console
#                 bridge
#      requests   the entry of every request, its queue and the request table;
#                 the whole editor, CG_GraphicEditor
#      import     DXF, RAW and 3-D text imports
#      modules    the editor modules of every model, lamp, material and mapping
# 3. The document's state structs are written only in their folder: anywhere
#    else in src/ they are read only (no assignment, increment, reset, clear
#    or list change of a <struct>.<field> or of the whole struct, and no
#    pointer or reference to a number of one, nor reference to the struct,
#    that is not const). Each with its header in editor/document and the
#    folder that writes it:
#      drag            drag_state.h          mouse     the mouse's state
#      views           view_set.h            views     the four views
#      files           document_files.h      document  the document's name
#                                                      and its files' state
#      interfaces      interface_set.h       document  the window layer's
#                                                      interfaces (setters)
#      layerSet        layer_set.h           document  the layers, the
#                                                      active one
#      options         editor_options.h      document  the editor options
#      nameCounters    editor_document.h     document  MakeUniqueName's
#                                                      numbers
#      animation       animation_state.h     commands  the animation frames
#      renderRun       render_run.h          commands  whether a render runs
#      mappingState    mapping_edit_state.h  commands  the mapping edited
#      pendingEdit     object_editing.h      commands  the special command
#                                                      in progress
#      retired         retired_records.h     commands  deleted materials and
#                                                      textures
#      libraryDialogs  library_dialogs.h     dialogs   the library folder
#    The document's items and selection and the layers' entries change only
#    in editor/document (no Append, Delete, Clear, Remove or Insert on items
#    or selection elsewhere: SelectItem, RemoveItem, ClearSelection,
#    ReplaceItem; Layer's Add, InsertAfter and Remove).
# 4. The editor is one class per folder, each on the one below, in the
#    order of 2 (import and modules have none):
#      document  EditorDocument   document/editor_document.h
#      views     EditorViews      views/editor_views.h
#      dialogs   EditorDialogs    dialogs/editor_dialogs.h
#      commands  EditorCommands   commands/editor_commands.h
#      mouse     EditorMouse      mouse/editor_mouse.h
#      prolog    EditorProlog     prolog/editor_prolog.h
#      requests  CG_GraphicEditor requests/graphic_editor.h
#    A folder's header defines its class and no other's; no other file defines
#    one of them; a member of a class is defined only in the files of its
#    folder. With 2, no file below editor/requests includes the whole
#    editor's header: a lower folder names the whole editor only forward.
#
# Usage: check_editor_layers.sh [SRC_DIR]; prints each fault and exits 1 when
# there is one.
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
faults=0

# ---- 1. Libraries ----
# Each library with the libraries below it; an include names the library of
# its first folder (models/ and interp/ by their first two).
libraries='
foundation:
geometry: foundation
scene: foundation geometry
models/core: foundation geometry scene
interp/prolog: foundation
interp/eval: foundation
models/curved: foundation geometry scene models/core interp/eval
models: foundation geometry scene models/core models/curved interp/eval
render: foundation geometry scene models/core models/curved models interp/eval
editor: foundation geometry scene models/core models/curved models render interp/prolog interp/eval
win: foundation geometry scene models/core models/curved models render interp/prolog interp/eval editor
'
if ! grep -rHnE '^\s*#\s*include\s*"[a-z_]+/' "$src" --include='*.h' --include='*.cpp' 2>/dev/null |
  awk -v src="$src/" -v table="$libraries" '
    function library(path,   parts, n) {
      n = split(path, parts, "/")
      if ((parts[1] == "models" || parts[1] == "interp") && n > 2 && (parts[2] == "core" || parts[2] == "curved" ||
          parts[2] == "prolog" || parts[2] == "eval")) return parts[1] "/" parts[2]
      return parts[1]
    }
    BEGIN {
      n = split(table, rows, "\n")
      for (i = 1; i <= n; ++i) {
        if (split(rows[i], kv, ":") < 2) continue
        known[kv[1]] = 1
        m = split(kv[2], lower, " ")
        for (j = 1; j <= m; ++j) may[kv[1], lower[j]] = 1
      }
      faults = 0
    }
    {
      file = $0; sub(/:[0-9]+:.*/, "", file); sub("^" src, "", file)
      include = $0; sub(/^[^:]*:[0-9]+:/, "", include)
      target = include; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
      from = library(file); to = library(target)
      if (!(from in known) || (!(to in known) && to != "apps")) next
      if (to != from && !((from, to) in may)) {
        print file ": " include " runs from " from " to " to > "/dev/stderr"
        faults = 1
      }
    }
    END { exit faults }'; then
  faults=1
fi

# ---- 2. The editor's folders ----
order=(document views dialogs commands mouse prolog requests import modules)
declare -A rank=([document]=0 [views]=1 [dialogs]=2 [commands]=3 [mouse]=4 [prolog]=5 [requests]=6 [import]=7
  [modules]=8)
for folder in "${order[@]}"; do
  dir="$src/editor/$folder"
  [ -d "$dir" ] || { echo "missing folder src/editor/$folder" >&2; faults=1; continue; }
  while IFS=: read -r file _ include; do
    target=$(sed -E 's|.*"editor/([a-z_]+)/.*|\1|' <<<"$include")
    if [ -z "${rank[$target]+set}" ]; then
      echo "${file#"$src"/}: $include names no editor folder" >&2
      faults=1
    elif [ "$target" != "$folder" ] && [ "${rank[$target]}" -ge "${rank[$folder]}" ]; then
      echo "${file#"$src"/}: $include runs from $folder to $target" >&2
      faults=1
    fi
  done < <(grep -HnE '^\s*#\s*include\s*"editor/' "$dir"/*.h "$dir"/*.cpp 2>/dev/null || true)
done
# Every file of the editor stands in one of the folders.
for file in "$src"/editor/*; do
  if [ -f "$file" ]; then
    echo "${file#"$src"/}: outside the editor's folders" >&2
    faults=1
  fi
done

# ---- 3. Who writes the document's state structs ----
# Member of EditorDocument, folder that writes it, header of its struct and
# the pattern of its fields ("-": a plain member, not a struct; the option
# fields are capitalised, unlike those of other records called options).
structs='
drag            mouse     drag_state.h
views           views     view_set.h
files           document  document_files.h
interfaces      document  interface_set.h
layerSet        document  layer_set.h
options         document  editor_options.h      \.[A-Z][A-Za-z_]*
nameCounters    document  editor_document.h     -
animation       commands  animation_state.h
renderRun       commands  render_run.h
mappingState    commands  mapping_edit_state.h
pendingEdit     commands  object_editing.h
retired         commands  retired_records.h
libraryDialogs  dialogs   library_dialogs.h
'
while read -r member folder header fields; do
  [ -n "$member" ] || continue
  case "${fields:-}" in
    "") fields='\.[A-Za-z_]+' ;;
    -) fields='' ;;
  esac
  lists='reset|clear|swap|Append|Prepend|Delete|Clear|Remove[A-Za-z]*|Insert[A-Za-z]*|push_back|emplace_back|erase'
  write="\b$member$fields(\[[^]]*\])*\s*([-+*/|&]?=[^=]|\+\+|--)|(\+\+|--)\s*([A-Za-z_]+(->|\.))*$member$fields|\b$member$fields\.($lists)\("
  # The whole struct replaced.
  [ -n "$fields" ] && write="$write|(^|[^[:alnum:]_])$member\s*=[^=]"
  # A pointer or reference to a number field (double* box = views.box[v]) writes through it.
  handle="(^|[^[:alnum:]_ ]|[^t] )\s*\b(double|int|long|bool)\s*[*&]\s*[A-Za-z_]+\s*=\s*&?([A-Za-z_]+(->|\.))*$member$fields"
  # So does a reference to the whole struct that is not const (auto& o = options;).
  whole="^\s*[A-Za-z_:]+\s*&\s*[A-Za-z_]+\s*=\s*([A-Za-z_]+(->|\.))*$member\s*;"
  while IFS=: read -r file line text; do
    rel=${file#"$src"/}
    case "$rel" in
      editor/"$folder"/* | editor/document/"$header") continue ;;
    esac
    field=$(grep -oE "\b$member($fields)?" <<<"$text" | head -1 || true)
    echo "$rel:$line: writes $field outside editor/$folder" >&2
    faults=1
  done < <(grep -rHnE "$write|$handle|$whole" "$src" --include='*.h' --include='*.cpp' 2>/dev/null || true)
done <<<"$structs"
# The document's items and selection, and the layers' entries.
change='\b(selection|items)\.(Append|Delete|Clear|Remove|Insert[A-Za-z]*|Prepend)\('
while IFS=: read -r file line text; do
  rel=${file#"$src"/}
  case "$rel" in
    editor/document/*) continue ;;
  esac
  list=$(grep -oE '(items|selection)\.[A-Za-z]+' <<<"$text" | head -1)
  echo "$rel:$line: changes $list outside editor/document" >&2
  faults=1
done < <(grep -rHnE "$change" "$src" --include='*.h' --include='*.cpp' 2>/dev/null || true)

# ---- 4. One class per folder ----
layers='document:EditorDocument:editor_document.h views:EditorViews:editor_views.h
dialogs:EditorDialogs:editor_dialogs.h commands:EditorCommands:editor_commands.h mouse:EditorMouse:editor_mouse.h
prolog:EditorProlog:editor_prolog.h requests:CG_GraphicEditor:graphic_editor.h'
below=BackToEditor
classes=()
for entry in $layers; do
  IFS=: read -r folder class header <<<"$entry"
  file="$src/editor/$folder/$header"
  if ! grep -qE "^class $class( final)? : public $below \{" "$file" 2>/dev/null; then
    echo "editor/$folder/$header: does not define $class on $below" >&2
    faults=1
  fi
  while IFS=: read -r other line text; do
    [ "$other" = "$file" ] && continue
    echo "${other#"$src"/}:$line: defines $class outside editor/$folder/$header" >&2
    faults=1
  done < <(grep -rHnE "^class $class\b[^;]*$" "$src" --include='*.h' --include='*.cpp' 2>/dev/null || true)
  while IFS=: read -r other line text; do
    echo "editor/$folder/$header:$line: defines another class than $class" >&2
    faults=1
  done < <(grep -HnE '^(class|struct) [A-Za-z_]+[^;]*$' "$file" | grep -vE "^[^:]*:[0-9]+:class $class\b" || true)
  classes+=("$folder:$class")
  below=$class
done
# A member defined in the files of another folder than its class's.
for entry in "${classes[@]}"; do
  IFS=: read -r folder class <<<"$entry"
  while IFS=: read -r file line text; do
    case "${file#"$src"/}" in
      editor/"$folder"/*) continue ;;
    esac
    echo "${file#"$src"/}:$line: defines a member of $class outside editor/$folder" >&2
    faults=1
  done < <(grep -rHnE "^([A-Za-z_][^(=;]*[ *&])?$class::~?[A-Za-z_]+\(" "$src" --include='*.cpp' 2>/dev/null || true)
done
exit "$faults"
