# marrowin_tests(<module> <sources...>): one test executable per module, its
# cases registered with CTest one by one. A sanitized build makes it of the
# test files its configuration runs, if any, for the main build to run
# (marrowin_sanitize.cmake).
function(marrowin_tests module)
  if(NOT MARROWIN_BUILD_TESTS)
    return()
  endif()
  set(target ${module}_tests)
  set(sources ${ARGN})
  if(MARROWIN_SANITIZE)
    marrowin_sanitized_test_sources(${module} sources)
    if(NOT sources)
      return()
    endif()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE marrowin_${module} GTest::gtest_main)
  # The suites test the optimized libraries; their own code, mostly
  # templates that each case instantiates, builds in two thirds of the time
  # unoptimized and runs no slower for it.
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-O0>)
  if(MARROWIN_SANITIZE)
    add_dependencies(sanitized_suites ${target})
    return()
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${module})
endfunction()

# The build id that the program and its modules must share
# (core/base/program_module.h), taken anew at every build into
# ${MARROWIN_BUILD_ID_DIR}/marrowin_build_id.h (write_build_id.cmake).
set(MARROWIN_BUILD_ID_DIR ${PROJECT_BINARY_DIR}/build_id)
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
add_custom_target(marrowin_build_id
  COMMAND ${CMAKE_COMMAND}
    -D OUTPUT=${MARROWIN_BUILD_ID_DIR}/marrowin_build_id.h
    -D SOURCE_DIR=${PROJECT_SOURCE_DIR}
    -D "CODE_FOLDERS=core;sources;ai;docs;apps/desktop/src"
    -D "COMPILER=${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}"
    -P ${CMAKE_CURRENT_LIST_DIR}/write_build_id.cmake
  BYPRODUCTS ${MARROWIN_BUILD_ID_DIR}/marrowin_build_id.h
  COMMENT "Taking the build id"
  VERBATIM)

# marrowin_module_library(<name> <sources...>): a module as the program
# loads it (core/base/program_module.h), in the program's files
# (lib/marrowin/). Its code is hidden: it exports only its entry
# (core/base/module_entry.h), carries its build id and its file's name in a
# note of its file, and may use no function of the program, which exports
# none.
function(marrowin_module_library name)
  set(exports ${PROJECT_SOURCE_DIR}/cmake/module_exports.map)
  add_library(${name} MODULE ${ARGN}
    ${PROJECT_SOURCE_DIR}/core/base/module_build_note.S
    ${PROJECT_SOURCE_DIR}/core/base/result.cpp)
  set_target_properties(${name} PROPERTIES
    PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${MARROWIN_PROGRAM_FILES_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${exports})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${MARROWIN_BUILD_ID_DIR})
  # The note names the module's file too, so that another module copied in
  # its place is refused.
  target_compile_definitions(${name} PRIVATE MARROWIN_MODULE_FILE="$<TARGET_FILE_NAME:${name}>")
  target_link_options(${name} PRIVATE -Wl,--as-needed -Wl,--version-script=${exports})
  # A module can use nothing of the program, which exports nothing, so its
  # link refuses any symbol that its own libraries leave undefined; but the
  # sanitizers of the fuzz and sanitized builds keep their runtime in the
  # executables.
  if(NOT MARROWIN_FUZZ AND NOT MARROWIN_SANITIZE)
    target_link_options(${name} PRIVATE -Wl,-z,defs)
  endif()
  add_dependencies(${name} marrowin_build_id)
endfunction()

# marrowin_program_module(<name> <sources...>): a module among the program's
# files, loaded when first needed and installed beside the program.
function(marrowin_program_module name)
  marrowin_module_library(${name} ${ARGN})
  install(TARGETS ${name} LIBRARY DESTINATION ${MARROWIN_PROGRAM_FILES_INSTALL_DIR})
endfunction()
