# marrowin_tests(<module> <sources...>): one test executable per module, its
# cases registered with CTest one by one.
function(marrowin_tests module)
  if(NOT MARROWIN_BUILD_TESTS)
    return()
  endif()
  set(target ${module}_tests)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE marrowin_${module} GTest::gtest_main)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${module})
endfunction()
