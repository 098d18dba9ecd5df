# cmake -DFROM=<the page's sources> -DTO=<the build's copy> -P copy_page.cmake
#
# Makes TO a copy of FROM: whatever FROM no longer has goes, and TO's
# node_modules, installed there by `npm ci`, stays.
file(GLOB previous LIST_DIRECTORIES true ${TO}/*)
list(FILTER previous EXCLUDE REGEX "/node_modules$")
if(previous)
  file(REMOVE_RECURSE ${previous})
endif()
file(COPY ${FROM}/ DESTINATION ${TO} PATTERN node_modules EXCLUDE PATTERN dist EXCLUDE)
