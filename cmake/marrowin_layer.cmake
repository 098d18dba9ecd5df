# marrowin_layer(<name> FOLDERS <folder>... [BELOW <layer>...]
#                [SOURCES <source>...])
#
# One layer of the application: the folders of apps/desktop/src that it
# holds, built as the object library marrowin_app_<name> (an interface
# library when it has headers only), which takes the usage requirements of
# the layers BELOW it and of marrowin_app_dependencies.
#
# Every include is written from the root of the tree, so the compiler would
# find a header of any folder; what keeps the layers apart is a check that
# each build runs before it compiles the layer: a file of the layer's folders
# may include from those folders and the folders of the layers below it,
# directly or further down, and from no other folder of apps/. An upward
# include fails the build with the file, the line and what the layer may
# include. The check runs again whenever a file of those folders changes.
set(MARROWIN_LAYER_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_layer_includes.cmake)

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
  target_link_libraries(${target} ${scope} marrowin_app_dependencies)

  # The folders the layer may include: its own and, through the layers
  # below, everything under them.
  set(visible)
  foreach(folder IN LISTS layer_FOLDERS)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    list(APPEND visible ${folder})
  endforeach()
  set(own ${visible})
  foreach(lower IN LISTS layer_BELOW)
    target_link_libraries(${target} ${scope} marrowin_app_${lower})
    get_target_property(lower_visible marrowin_app_${lower} MARROWIN_LAYER_VISIBLE)
    list(APPEND visible ${lower_visible})
  endforeach()
  list(REMOVE_DUPLICATES visible)
  set_target_properties(${target} PROPERTIES MARROWIN_LAYER_VISIBLE "${visible}")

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
