# The Node.js that builds and tests the front end and runs the typesetting
# worker. When scripts/setup has unpacked a private Node into the build
# folder (the machine's own was missing or too old), everything runs with
# it, its folder first on PATH so that the packages' scripts, which start
# with `#!/usr/bin/env node`, find it too; otherwise the node and npm on
# PATH serve, once scripts/lib/node.sh has found them recent enough.
#
# Defines MARROWIN_NODE and MARROWIN_NPM, each the command line that runs
# node or npm with the arguments that follow, and MARROWIN_PRIVATE_NODE_DIR,
# the private Node's folder or empty.
if(MARROWIN_BUILD_TESTS)
  # How scripts/setup chooses and provides that Node, without the network.
  add_test(NAME setup.build_node COMMAND ${PROJECT_SOURCE_DIR}/scripts/tests/build_node_test.sh)
  set_tests_properties(setup.build_node PROPERTIES LABELS setup)
endif()

set(private_node_dir ${MARROWIN_MAIN_BUILD_DIR}/node)
if(EXISTS ${private_node_dir}/bin/node)
  set(MARROWIN_PRIVATE_NODE_DIR ${private_node_dir})
  set(with_private_node ${CMAKE_COMMAND} -E env
    --modify PATH=path_list_prepend:${private_node_dir}/bin)
  set(MARROWIN_NODE ${with_private_node} ${private_node_dir}/bin/node)
  set(MARROWIN_NPM ${MARROWIN_NODE} ${private_node_dir}/lib/node_modules/npm/bin/npm-cli.js)
  message(STATUS "Node.js: the private one in ${private_node_dir}")
  return()
endif()

set(MARROWIN_PRIVATE_NODE_DIR "")
execute_process(
  COMMAND bash -c "source \"$1\" && machine_node_suffices" bash
    ${PROJECT_SOURCE_DIR}/scripts/lib/node.sh
  RESULT_VARIABLE machine_node_status)
if(NOT machine_node_status EQUAL 0)
  message(FATAL_ERROR "The Node.js on PATH is missing, has no npm beside it, or is too old "
    "to build the front end: run scripts/setup, which then unpacks a private Node into "
    "${private_node_dir}.")
endif()
find_program(MARROWIN_NODE node REQUIRED)
find_program(MARROWIN_NPM npm REQUIRED)
