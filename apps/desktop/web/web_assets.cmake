# Builds the front end with npm and embeds its output as a generated source.
# The page's files are copied into the build folder and its packages
# installed beside that copy, so the checkout holds no node_modules and two
# build folders never share one. `npm ci` runs when the lock file changes,
# the copy and the bundler when a file of the page changes. The lint tools
# (lint/, a package of their own) are installed in the copy's lint/ in the
# same way, for the page's lint and format tests. Defines
# MARROWIN_WEB_ASSETS_CPP and MARROWIN_WEB_DIR (the copy, where the page's
# own tests run).
set(web_source_dir ${CMAKE_CURRENT_LIST_DIR})
set(web_binary_dir ${CMAKE_CURRENT_BINARY_DIR}/web)
set(MARROWIN_WEB_DIR ${web_binary_dir}/page)
set(web_deps_stamp ${web_binary_dir}/npm-ci.stamp)
set(web_dist_dir ${web_binary_dir}/dist)
set(MARROWIN_WEB_ASSETS_CPP ${web_binary_dir}/embedded_assets_data.cpp)
# A sanitized build embeds the page its main build bundled
# (cmake/marrowin_sanitize.cmake), the same file in the same place there.
if(MARROWIN_SANITIZE)
  string(REPLACE ${PROJECT_BINARY_DIR} ${MARROWIN_MAIN_BUILD_DIR}
    MARROWIN_WEB_ASSETS_CPP ${MARROWIN_WEB_ASSETS_CPP})
  return()
endif()
file(MAKE_DIRECTORY ${MARROWIN_WEB_DIR})

file(GLOB web_top_files CONFIGURE_DEPENDS
  ${web_source_dir}/*.html ${web_source_dir}/*.json ${web_source_dir}/*.ts
  ${web_source_dir}/.prettier* ${web_source_dir}/lint/*.js ${web_source_dir}/lint/*.json)
file(GLOB_RECURSE web_tree_files CONFIGURE_DEPENDS
  ${web_source_dir}/src/* ${web_source_dir}/e2e/* ${web_source_dir}/scripts/* ${web_source_dir}/contract/*)

add_custom_command(
  OUTPUT ${web_deps_stamp}
  COMMAND ${CMAKE_COMMAND} -E copy ${web_source_dir}/package.json ${web_source_dir}/package-lock.json
    ${MARROWIN_WEB_DIR}
  COMMAND ${MARROWIN_NPM} ci --no-audit --no-fund --loglevel=error
  COMMAND ${CMAKE_COMMAND} -E touch ${web_deps_stamp}
  DEPENDS ${web_source_dir}/package.json ${web_source_dir}/package-lock.json
  WORKING_DIRECTORY ${MARROWIN_WEB_DIR}
  COMMENT "Installing the front end's packages"
  VERBATIM)

add_custom_command(
  OUTPUT ${MARROWIN_WEB_ASSETS_CPP}
  COMMAND ${CMAKE_COMMAND} -DFROM=${web_source_dir} -DTO=${MARROWIN_WEB_DIR}
    -P ${web_source_dir}/copy_page.cmake
  COMMAND ${MARROWIN_NPM} run --silent build -- --outDir ${web_dist_dir} --emptyOutDir --logLevel warn
  COMMAND ${MARROWIN_NODE} scripts/embed-assets.mjs ${web_dist_dir} ${MARROWIN_WEB_ASSETS_CPP}
  DEPENDS ${web_deps_stamp} ${web_top_files} ${web_tree_files} ${web_source_dir}/copy_page.cmake
  WORKING_DIRECTORY ${MARROWIN_WEB_DIR}
  COMMENT "Building the front end and embedding it"
  VERBATIM)

# The lint tools pin a TypeScript of their own, see lint/package.json.
set(web_lint_stamp ${web_binary_dir}/npm-ci-lint.stamp)
file(MAKE_DIRECTORY ${MARROWIN_WEB_DIR}/lint)
add_custom_command(
  OUTPUT ${web_lint_stamp}
  COMMAND ${CMAKE_COMMAND} -E copy ${web_source_dir}/lint/package.json
    ${web_source_dir}/lint/package-lock.json ${MARROWIN_WEB_DIR}/lint
  COMMAND ${MARROWIN_NPM} ci --no-audit --no-fund --loglevel=error
  COMMAND ${CMAKE_COMMAND} -E touch ${web_lint_stamp}
  DEPENDS ${web_source_dir}/lint/package.json ${web_source_dir}/lint/package-lock.json
  WORKING_DIRECTORY ${MARROWIN_WEB_DIR}/lint
  COMMENT "Installing the front end's lint tools"
  VERBATIM)
add_custom_target(web_lint_tools ALL DEPENDS ${web_lint_stamp})
