# Run by the build for one layer (cmake/marrowin_layer.cmake):
#
#   cmake -DLAYER=name -DROOT=tree -DOWN=a|b -DVISIBLE=a|b|c -DSTAMP=file
#         -P check_layer_includes.cmake
#
# Fails, naming each offending line, when a header or source file in the
# layer's own folders (OWN) includes a file of apps/ outside the folders the
# layer may see (VISIBLE); touches STAMP when every include is in place.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" own "${OWN}")
string(REPLACE "|" ";" visible "${VISIBLE}")
list(JOIN visible ", " visible_text)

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

set(faults)
foreach(folder IN LISTS own)
  file(GLOB files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]apps/")
    foreach(include IN LISTS includes)
      string(REGEX MATCH "apps/[^\">]*" included "${include}")
      get_filename_component(included_folder ${included} DIRECTORY)
      if(included_folder IN_LIST visible)
        continue()
      endif()
      file(RELATIVE_PATH shown ${ROOT} ${file})
      line_of(${file} "${include}" number)
      list(APPEND faults "${shown}:${number}: includes ${included}, above layer ${LAYER}, "
                         "which may include from ${visible_text}\n")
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
