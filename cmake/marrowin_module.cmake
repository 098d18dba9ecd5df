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
  if(MARROWIN_SANITIZE)
    add_dependencies(sanitized_suites ${target})
    return()
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${module})
endfunction()

# marrowin_program_module(<name> <sources...>): a module among the program's
# files (lib/marrowin/), loaded when first needed (core/base/program_module.h)
# and installed beside the program.
function(marrowin_program_module name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${MARROWIN_PROGRAM_FILES_DIR})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_options(${name} PRIVATE -Wl,--as-needed)
  install(TARGETS ${name} LIBRARY DESTINATION ${MARROWIN_PROGRAM_FILES_INSTALL_DIR})
endfunction()
