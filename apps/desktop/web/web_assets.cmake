# Builds the front end with npm and embeds its output as a generated source.
# `npm ci` runs when the lock file changes; the bundler runs when a source of
# the page changes. Defines MARROWIN_WEB_ASSETS_CPP and MARROWIN_WEB_DIR.
find_program(NPM npm REQUIRED)
find_program(NODE node REQUIRED)

set(MARROWIN_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(web_binary_dir ${CMAKE_CURRENT_BINARY_DIR}/web)
set(web_deps_stamp ${web_binary_dir}/npm-ci.stamp)
set(web_dist_dir ${web_binary_dir}/dist)
set(MARROWIN_WEB_ASSETS_CPP ${web_binary_dir}/embedded_assets_data.cpp)

file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS
  ${MARROWIN_WEB_DIR}/src/*.ts ${MARROWIN_WEB_DIR}/src/*.tsx ${MARROWIN_WEB_DIR}/src/*.css)

add_custom_command(
  OUTPUT ${web_deps_stamp}
  COMMAND ${NPM} ci --no-audit --no-fund --loglevel=error
  COMMAND ${CMAKE_COMMAND} -E touch ${web_deps_stamp}
  DEPENDS ${MARROWIN_WEB_DIR}/package.json ${MARROWIN_WEB_DIR}/package-lock.json
  WORKING_DIRECTORY ${MARROWIN_WEB_DIR}
  COMMENT "Installing the front end's packages"
  VERBATIM)

add_custom_command(
  OUTPUT ${MARROWIN_WEB_ASSETS_CPP}
  COMMAND ${NPM} run --silent build -- --outDir ${web_dist_dir} --emptyOutDir --logLevel warn
  COMMAND ${NODE} scripts/embed-assets.mjs ${web_dist_dir} ${MARROWIN_WEB_ASSETS_CPP}
  DEPENDS ${web_deps_stamp} ${web_sources}
    ${MARROWIN_WEB_DIR}/index.html ${MARROWIN_WEB_DIR}/vite.config.ts
    ${MARROWIN_WEB_DIR}/tsconfig.json ${MARROWIN_WEB_DIR}/scripts/embed-assets.mjs
  WORKING_DIRECTORY ${MARROWIN_WEB_DIR}
  COMMENT "Building the front end and embedding it"
  VERBATIM)
