# One static library per source folder. A folder's sources are found by glob,
# so adding a file needs no edit here; a folder without sources builds nothing.
#
#   zavo_library(NAME DIRS [DEPS lib...])
#
# creates the target zavo_NAME from DIR/*.cpp of each folder DIR of the list
# DIRS (an INTERFACE library when they have headers only) and records it in
# ZAVO_LIBRARIES, lowest layer first.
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
