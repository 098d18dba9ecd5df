# marrowin_link_archive(<target> <library> [<library>...]): links <target>
# with the static archive (lib<library>.a) of each library rather than its
# shared object. Every shared library costs each start of the program its
# mapping and symbol binding before main, which a one-command run of
# `marrowin call` feels (bench/startup_bench.py); a C library that only the
# program's own code calls is therefore linked in.
function(marrowin_link_archive target)
  foreach(library IN LISTS ARGN)
    find_library(MARROWIN_ARCHIVE_${library} NAMES lib${library}.a REQUIRED)
    target_link_libraries(${target} PRIVATE ${MARROWIN_ARCHIVE_${library}})
  endforeach()
endfunction()
