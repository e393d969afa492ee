# One static library per source folder. A folder's sources are found by glob,
# so adding a file needs no edit here; a folder without sources builds nothing.
#
#   zavo_library(NAME DIRS [DEPS lib...])
#
# creates the target zavo_NAME from DIR/*.cpp of each folder DIR of the list
# DIRS (an INTERFACE library when they have headers only) and records it in
# ZAVO_LIBRARIES, lowest layer first.

# A library's sources are compiled a batch at a time, each batch one
# translation unit that includes its files (CMake's unity build), as the
# tests are (tests/CMakeLists.txt): the headers are then parsed once a batch.
# The anonymous namespaces of a batch are one. The files below give a helper
# a name that an earlier file of their library gives too (checked with every
# other file of the library in one unit), or include a header whose macros
# others do not expect: they are compiled alone. A new file whose helpers
# clash with another file's is renamed apart, or listed here.
set(ZAVO_LIBRARY_UNITY_BATCH 8 CACHE STRING "Library sources compiled as one translation unit (0: one file each)")
set(ZAVO_LIBRARY_ALONE
  editor/commands/lamp_step_commands.cpp
  editor/commands/layer_groups.cpp
  editor/dialogs/material_preview.cpp
  editor/document/add_object.cpp
  editor/import/raw_reader.cpp
  editor/modules/brep_module.cpp
  editor/modules/curve_module.cpp
  editor/modules/nurbs_mesh_module.cpp
  editor/modules/patch_model_module.cpp
  editor/modules/polyline_brep_commands.cpp
  editor/prolog/prolog_bridge.cpp
  editor/views/viewing_overlay.cpp
  geometry/cut_triangulation.cpp
  geometry/exact_predicates.cpp
  geometry/mesh_cross.cpp
  geometry/mesh_sides.cpp
  geometry/raw_to_brep.cpp
  geometry/solid_mesh.cpp
  geometry/tri3d.cpp
  interp/prolog/prolog_system.cpp
  models/core/cone_lamp_text.cpp
  models/core/point_lamp_text.cpp
  models/core/transf.cpp
  models/core/transf_lamp.cpp
  models/curved/deform_graph_text.cpp
  models/curved/field_text.cpp
  models/curved/nurbs_curve_text.cpp
  models/curved/vrml_node_text.cpp
  render/written_real.cpp
  scene/render_param.cpp
  scene/view_reference.cpp
  win/message_box.cpp
  win/smart_dialog.cpp
)
foreach(alone IN LISTS ZAVO_LIBRARY_ALONE)
  list(APPEND ZAVO_UNITY_ALONE ${CMAKE_SOURCE_DIR}/src/${alone})
endforeach()

# Compiles the sources of TARGET BATCH at a time (0: one file each), but for
# the files of the list ZAVO_UNITY_ALONE, each compiled alone:
#
#   zavo_unity(TARGET BATCH)
#
# Call it in the folder that creates the target.
function(zavo_unity target batch)
  if(batch GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                          UNITY_BUILD_BATCH_SIZE ${batch})
    get_target_property(srcs ${target} SOURCES)
    foreach(src IN LISTS srcs)
      if(src IN_LIST ZAVO_UNITY_ALONE)
        set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
endfunction()

function(zavo_library name dirs)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(target zavo_${name})
  set(srcs)
  set(hdrs)
  foreach(dir IN LISTS dirs)
    file(GLOB dir_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    file(GLOB dir_hdrs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.h)
    list(APPEND srcs ${dir_srcs})
    list(APPEND hdrs ${dir_hdrs})
  endforeach()
  if(NOT srcs AND NOT hdrs)
    return()
  endif()
  set(deps)
  foreach(d IN LISTS ARG_DEPS)
    if(TARGET zavo_${d})
      list(APPEND deps zavo_${d})
    endif()
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    zavo_unity(${target} ${ZAVO_LIBRARY_UNITY_BATCH})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${deps})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${deps})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZAVO_LIBRARIES ${target})
  set_property(GLOBAL PROPERTY ZAVO_DIR_${target} "${dirs}")
endfunction()

# Whether a program's source includes the window shell (a header of src/win),
# which is built only with wxWidgets:
#
#   zavo_uses_window_shell(SOURCE RESULT_VAR)
function(zavo_uses_window_shell source result)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]win/")
  if(lines)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()
