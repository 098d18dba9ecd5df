// The program's standard input, output and error as it was started with
// them. A parent may start it with one of them closed (`marrowin call ...
// >&-`); the next file or socket the program opens would then take that
// number, and what the program writes to its standard output or error
// would land in that file or socket.
//
//   hold_standard_descriptors();  // first thing in main()
#pragma once

namespace marrowin {

// Takes each of descriptors 0, 1 and 2 that is closed with /dev/null opened
// for reading only: reading it finds the end at once, and writing it fails
// with EBADF, so that a write to a closed output still fails, and says so.
void hold_standard_descriptors();

}  // namespace marrowin
