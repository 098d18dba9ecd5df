# cmake -D OUTPUT=<header> -D SOURCE_DIR=<checkout> -D "CODE_FOLDERS=<folders>"
#       -D "COMPILER=<name version flags>" -P write_build_id.cmake
#
# Writes the header that defines MARROWIN_BUILD_ID: the SHA-256 of the
# compiler with its flags and of every header of the program's code (the
# files *.h under CODE_FOLDERS, tests left out), in the order of their paths.
# Whatever the program and its modules share is declared in those headers,
# so two builds that could disagree on it have different ids; a change to a
# .cpp file alone keeps the id. The header is rewritten only when the id
# changes, so a build that changed no header compiles nothing again.
cmake_minimum_required(VERSION 3.25)
set(inputs "${COMPILER}\n")
set(headers "")
foreach(folder IN LISTS CODE_FOLDERS)
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h)
  list(APPEND headers ${found})
endforeach()
list(FILTER headers EXCLUDE REGEX "(^|/)(tests|testing|node_modules)/")
list(SORT headers)
foreach(header IN LISTS headers)
  file(SHA256 ${SOURCE_DIR}/${header} digest)
  string(APPEND inputs "${header} ${digest}\n")
endforeach()
string(SHA256 id "${inputs}")
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT
  "// Written by cmake/write_build_id.cmake; see core/base/module_entry.h.\n#define MARROWIN_BUILD_ID \"${id}\"\n")
