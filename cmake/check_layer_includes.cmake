# Run by the build for one layer (cmake/marrowin_layer.cmake):
#
#   cmake -DLAYER=name -DROOT=tree -DOWN=a|b -DVISIBLE=a|b|c -DSTAMP=file
#         -P check_layer_includes.cmake
#
# Fails, naming each offending line, when a header or source file in the
# layer's own folders (OWN) includes a file of the tree outside the folders
# the layer may see (VISIBLE); touches STAMP when every include is in place.
#
# An include is judged by the file it lands on, found as the compiler finds
# it: a quoted name first beside the including file, then from the root of
# the tree, the one include path that reaches the tree's files. So
# "../bridge/bridge.h" counts as the bridge's header wherever it is written,
# and a name that lands outside the tree (the system's and the generated
# headers) is none of the check's business.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" own "${OWN}")
string(REPLACE "|" ";" visible "${VISIBLE}")
list(JOIN visible ", " visible_text)
file(REAL_PATH ${ROOT} root)

# The number of the line at which `text` first stands in `file`. Only the
# include lines are read as a list elsewhere: C++ text in general holds the
# brackets and semicolons that CMake lists treat as structure.
function(line_of file text out)
  file(READ ${file} content)
  string(FIND "${content}" "${text}" at)
  string(SUBSTRING "${content}" 0 ${at} before)
  string(REGEX REPLACE "[^\n]" "" newlines "${before}")
  string(LENGTH "${newlines}" count)
  math(EXPR number "${count} + 1")
  set(${out} ${number} PARENT_SCOPE)
endfunction()

# The path from the root of the tree to the file that `file` reaches by
# including `name` between `delimiter` and its mate, or "" when that file
# lies outside the tree.
function(included_tree_file file delimiter name out)
  set(${out} "" PARENT_SCOPE)
  set(candidates ${root}/${name})
  if(delimiter STREQUAL "\"")
    get_filename_component(folder ${file} DIRECTORY)
    list(PREPEND candidates ${folder}/${name})
  endif()
  foreach(candidate IN LISTS candidates)
    if(NOT EXISTS ${candidate} OR IS_DIRECTORY ${candidate})
      continue()
    endif()
    file(REAL_PATH ${candidate} landed)
    cmake_path(IS_PREFIX root ${landed} NORMALIZE in_tree)
    if(in_tree)
      file(RELATIVE_PATH landed ${root} ${landed})
      set(${out} ${landed} PARENT_SCOPE)
    endif()
    return()
  endforeach()
endfunction()

set(faults)
foreach(folder IN LISTS own)
  file(GLOB files ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
    foreach(include IN LISTS includes)
      string(REGEX MATCH "include[ \t]*([\"<])([^\">]+)" _ "${include}")
      set(name "${CMAKE_MATCH_2}")
      included_tree_file(${file} "${CMAKE_MATCH_1}" "${name}" included)
      if(NOT included)
        continue()
      endif()
      get_filename_component(included_folder ${included} DIRECTORY)
      if(included_folder IN_LIST visible)
        continue()
      endif()
      file(RELATIVE_PATH shown ${root} ${file})
      line_of(${file} "${include}" number)
      set(written_as "")
      if(NOT name STREQUAL included)
        set(written_as " (written ${name})")
      endif()
      list(APPEND faults "${shown}:${number}: includes ${included}${written_as}, above layer "
                         "${LAYER}, which may include from ${visible_text}\n")
    endforeach()
  endforeach()
endforeach()

if(faults)
  # NOTICE leaves the lines as they are, one fault each, for editors to
  # follow; FATAL_ERROR then fails the build.
  string(JOIN "" fault_text ${faults})
  message(NOTICE "${fault_text}")
  message(FATAL_ERROR "Layer ${LAYER} includes from a layer above it.")
endif()
file(TOUCH ${STAMP})
