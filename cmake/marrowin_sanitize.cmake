# The test suites once more under sanitizers: the unit suites with
# AddressSanitizer and UndefinedBehaviorSanitizer, and the tests where
# threads meet (the thread and database pools, the scan, the server) with
# ThreadSanitizer.
#
# Each configuration is a build folder of its own inside the main one
# (build/sanitize-address/, build/sanitize-thread/), configured with
# MARROWIN_SANITIZE set to its name. There every object is instrumented: the
# libraries, the modules the program loads and the program the black-box
# tests start, since ThreadSanitizer misreads what it cannot see and the
# other two miss it. Such a folder builds only the suites its configuration
# runs, and takes the main build's Node and page rather than installing and
# bundling its own.
#
# In the main build, `cmake --build build --target sanitized_tests`
# configures and builds those folders (scripts/test does, before ctest), and
# each sanitized suite is one CTest test, sanitize.<configuration>.<suite>,
# labelled `sanitize`, as is each script run with the sanitized program. A
# plain ctest before that build skips them, saying why
# (run_sanitized_suite.sh).

set(MARROWIN_SANITIZE "" CACHE STRING
  "Build only the test suites of this sanitized configuration (address or thread); set by the main build for its build/sanitize-* folders")
if(MARROWIN_SANITIZE)
  add_custom_target(sanitized_suites)
else()
  # The build folder whose Node and page a build uses: a sanitized build is
  # given its main build's, any other build uses its own.
  set(MARROWIN_MAIN_BUILD_DIR ${PROJECT_BINARY_DIR})
  if(MARROWIN_BUILD_TESTS AND NOT MARROWIN_FUZZ)
    add_custom_target(sanitized_tests)
    # The sanitized builds embed the page this build bundles.
    add_dependencies(sanitized_tests marrowin_app)
  endif()
endif()

# marrowin_sanitized_configuration(<name> SANITIZERS <sanitizer>...
#   SUITES <module>... [TEST_FILES <name>...] [SCRIPTS <script>...]
#   [OPTIONS <VAR=value>...]):
# the suites of <module>s built with -fsanitize=<sanitizer>,... in
# build/sanitize-<name>/; TEST_FILES limits them to the test files whose
# names without extension match one of these regular expressions. Each of
# the SCRIPTS is run with the sanitized program as its argument, as the main
# build's test of that script runs the program. OPTIONS are the sanitizers'
# run-time options.
function(marrowin_sanitized_configuration name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SANITIZERS;SUITES;TEST_FILES;SCRIPTS;OPTIONS")
  if(MARROWIN_SANITIZE STREQUAL name)
    list(JOIN arg_SANITIZERS , sanitizers)
    # Findings stop the program, so that the test fails. The code is built
    # by clang (below), unoptimized and with line tables alone: that takes
    # half the time g++ needs for optimized instrumented code, and reports
    # still name file and line.
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-fsanitize=${sanitizers};-fno-sanitize-recover=all;-O0;-g1>")
    add_link_options(-fsanitize=${sanitizers})
    # For the few tests that take away what the sanitizers' runtime needs
    # (clang 14 defines no __SANITIZE_ADDRESS__ to tell them).
    add_compile_definitions(MARROWIN_SANITIZED)
    set(MARROWIN_SANITIZED_SUITES ${arg_SUITES} PARENT_SCOPE)
    set(MARROWIN_SANITIZED_TEST_FILES ${arg_TEST_FILES} PARENT_SCOPE)
    return()
  endif()
  if(NOT TARGET sanitized_tests)
    return()
  endif()

  set(dir ${PROJECT_BINARY_DIR}/sanitize-${name})
  add_custom_target(sanitized_tests_${name}
    COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${dir} -G ${CMAKE_GENERATOR}
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DCMAKE_CXX_COMPILER=clang++
      -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
      -DMARROWIN_SANITIZE=${name}
      -DMARROWIN_MAIN_BUILD_DIR=${PROJECT_BINARY_DIR}
    COMMAND ${CMAKE_COMMAND} --build ${dir} --target sanitized_suites
    COMMENT "Building the test suites with -fsanitize=${arg_SANITIZERS}"
    USES_TERMINAL
    VERBATIM)
  add_dependencies(sanitized_tests sanitized_tests_${name})

  set(runner ${PROJECT_SOURCE_DIR}/cmake/run_sanitized_suite.sh)
  set(tests "")
  foreach(suite IN LISTS arg_SUITES)
    set(suite_tests ${dir}/bin/${suite}_tests)
    add_test(NAME sanitize.${name}.${suite} COMMAND ${runner} ${suite_tests} ${suite_tests})
    list(APPEND tests sanitize.${name}.${suite})
  endforeach()
  # Scripts that drive the sanitized program as a user would.
  set(program ${dir}/bin/marrowin)
  foreach(script IN LISTS arg_SCRIPTS)
    get_filename_component(script_name ${script} NAME_WE)
    add_test(NAME sanitize.${name}.${script_name} COMMAND ${runner} ${program} ${script} ${program})
    list(APPEND tests sanitize.${name}.${script_name})
  endforeach()
  # The runner skips a test whose sanitized build is missing.
  set_tests_properties(${tests} PROPERTIES
    ENVIRONMENT "${arg_OPTIONS}" LABELS sanitize TIMEOUT 600 SKIP_RETURN_CODE 77)
endfunction()

# marrowin_sanitized_test_sources(<module> <sources-variable>): in a
# sanitized build, narrows the module's test sources to those its
# configuration runs, or to none when it runs none of the module's.
function(marrowin_sanitized_test_sources module sources_variable)
  if(NOT module IN_LIST MARROWIN_SANITIZED_SUITES)
    set(${sources_variable} "" PARENT_SCOPE)
    return()
  endif()
  if(NOT MARROWIN_SANITIZED_TEST_FILES)
    return()
  endif()
  list(JOIN MARROWIN_SANITIZED_TEST_FILES | patterns)
  set(kept "")
  foreach(source IN LISTS ${sources_variable})
    get_filename_component(file_name ${source} NAME_WE)
    if(file_name MATCHES "^(${patterns})$")
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${sources_variable} ${kept} PARENT_SCOPE)
endfunction()

marrowin_sanitized_configuration(address
  SANITIZERS address undefined
  SUITES core sources ai docs app
  OPTIONS ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1
          UBSAN_OPTIONS=print_stacktrace=1)
# Where threads meet: the thread and database pools, the scan's fetches, the
# server and its dispatcher, and the stop as it reaches waiting commands,
# the typesetting worker, the keyring and each front door (call_runner starts
# the program for the black-box tests).
marrowin_sanitized_configuration(thread
  SANITIZERS thread
  SUITES core docs app
  TEST_FILES thread_pool_test db_pool_test stop_test scan.*_test doc_world_test
             serve_mode_test serve_session_test calls_in_flight_test request_gate_test event_stream_test
             dispatcher_test waiting_commands_test stop_signals_test front_doors_stop_test
             call_runner served_address bare_app_state
  SCRIPTS ${PROJECT_SOURCE_DIR}/apps/desktop/tests/keyring_integration.sh
  OPTIONS TSAN_OPTIONS=second_deadlock_stack=1)
if(MARROWIN_SANITIZE AND NOT MARROWIN_SANITIZED_SUITES)
  message(FATAL_ERROR "MARROWIN_SANITIZE=${MARROWIN_SANITIZE} names no sanitized configuration")
endif()
