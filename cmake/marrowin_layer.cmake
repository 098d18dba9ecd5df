# The tree's layers and the check that keeps them apart.
#
# Every include is written from the root of the tree, so the compiler would
# find a header of any folder; what keeps the layers apart is a check that
# each build runs before it compiles a layer: a file of the layer's folders
# may include from those folders and the folders of the layers it links,
# directly or further down, and from no other folder of the tree. An upward
# include fails the build with the file, the line and what the layer may
# include. The check runs again whenever a file of those folders changes.
set(MARROWIN_LAYER_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_layer_includes.cmake)

# marrowin_layer_includes(<target> [FOLDERS <folder>...])
#
# Makes the library <target> a layer holding the FOLDERS (relative to the
# current source folder; their files, not their subfolders), checked before
# it builds. The layers below it are the layers among the libraries it
# links, so call this after its target_link_libraries. A library without
# folders of its own only gathers the layers it links, for the layers above
# it to link as one.
function(marrowin_layer_includes target)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "FOLDERS")
  set(own)
  foreach(folder IN LISTS layer_FOLDERS)
    get_filename_component(folder ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    list(APPEND own ${folder})
  endforeach()

  # The folders the layer may include: its own and, through the layers it
  # links, everything under them.
  set(visible ${own})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(linked ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(linked ${target} LINK_LIBRARIES)
  endif()
  foreach(lower IN LISTS linked)
    if(NOT TARGET ${lower})
      continue()
    endif()
    get_target_property(lower_visible ${lower} MARROWIN_LAYER_VISIBLE)
    if(lower_visible)
      list(APPEND visible ${lower_visible})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES visible)
  set_target_properties(${target} PROPERTIES MARROWIN_LAYER_VISIBLE "${visible}")
  if(NOT own)
    return()
  endif()

  set(files)
  foreach(folder IN LISTS own)
    file(GLOB folder_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h
         ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND files ${folder_files})
  endforeach()
  # Lists travel to the script joined with "|", since a ";" would split the
  # command's argument.
  string(REPLACE ";" "|" own_arg "${own}")
  string(REPLACE ";" "|" visible_arg "${visible}")
  string(REGEX REPLACE "^marrowin_(app_)?" "" name ${target})
  # Ninja makes an output's folder, Make does not.
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/layers)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layers/${name}.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER=${name} -DROOT=${PROJECT_SOURCE_DIR} -DOWN=${own_arg}
            -DVISIBLE=${visible_arg} -DSTAMP=${stamp} -P ${MARROWIN_LAYER_CHECK}
    DEPENDS ${files} ${MARROWIN_LAYER_CHECK}
    COMMENT "Checking that layer ${name} includes no layer above it"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

# marrowin_layer(<name> FOLDERS <folder>... [BELOW <layer>...]
#                [SOURCES <source>...])
#
# One layer of the application: the folders of apps/desktop/src that it
# holds, built as the object library marrowin_app_<name> (an interface
# library when it has headers only), which takes the usage requirements of
# the layers BELOW it and of marrowin_app_dependencies.
function(marrowin_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "FOLDERS;BELOW;SOURCES")
  set(target marrowin_app_${name})
  if(layer_SOURCES)
    add_library(${target} OBJECT ${layer_SOURCES})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  list(TRANSFORM layer_BELOW PREPEND marrowin_app_)
  target_link_libraries(${target} ${scope} marrowin_app_dependencies ${layer_BELOW})
  marrowin_layer_includes(${target} FOLDERS ${layer_FOLDERS})
endfunction()
