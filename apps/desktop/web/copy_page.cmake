# cmake -DFROM=<the page's sources> -DTO=<the build's copy> -P copy_page.cmake
#
# Makes TO a copy of FROM: whatever FROM no longer has goes, and the packages
# that `npm ci` installed in TO, the page's and its lint tools', stay.
file(GLOB previous LIST_DIRECTORIES true RELATIVE ${TO} ${TO}/* ${TO}/lint/*)
list(REMOVE_ITEM previous node_modules lint lint/node_modules)
list(TRANSFORM previous PREPEND ${TO}/)
if(previous)
  file(REMOVE_RECURSE ${previous})
endif()
file(COPY ${FROM}/ DESTINATION ${TO} PATTERN node_modules EXCLUDE PATTERN dist EXCLUDE)
