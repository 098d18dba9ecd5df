# Run by `cmake --install`: writes the desktop entry, its Exec naming the
# installed program by its full path, so that a menu starts it whatever the
# desktop session's PATH holds. Expects `entry_template` and `entry_file`.
set(program "${CMAKE_INSTALL_PREFIX}/bin/marrowin")

# The entry format quotes an argument with ", `, $ and \ escaped by a
# backslash, then escapes every backslash of the value once more, and
# doubles % for the launcher's field codes.
string(REPLACE "\\" "\\\\" argument "${program}")
string(REPLACE "\"" "\\\"" argument "${argument}")
string(REPLACE "`" "\\`" argument "${argument}")
string(REPLACE "$" "\\$" argument "${argument}")
string(REPLACE "\\" "\\\\" argument "${argument}")
string(REPLACE "%" "%%" argument "${argument}")
set(entry_exec "\"${argument}\"")

set(destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications")
message(STATUS "Installing: ${destination}/${entry_file}")
configure_file("${entry_template}" "${destination}/${entry_file}" @ONLY)
