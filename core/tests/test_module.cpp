// A module that the tests load. Built three ways (core/CMakeLists.txt): of
// this build; as another build makes it, with that build's id in its note and
// entry (other_build_id/marrowin_build_id.h); and with this build's note but
// an entry that answers another build's id, as a file changed after it was
// checked would. Its table is of a shape that only the tests read.
//
// When it is loaded it creates the file that MARROWIN_TEST_MODULE_MARKER
// names, so that a test sees whether any of its code ran.
#include <cstdio>
#include <cstdlib>

#include "core/base/module_entry.h"

namespace {

constexpr int kTable = 42;

[[gnu::constructor]] void leave_marker() {
  const char* marker = std::getenv("MARROWIN_TEST_MODULE_MARKER");
  if (marker == nullptr)
    return;
  if (std::FILE* file = std::fopen(marker, "w"))
    std::fclose(file);
}

}  // namespace

#ifdef MARROWIN_TEST_ENTRY_OF_ANOTHER_BUILD
const marrowin::ModuleEntry* marrowin_module_entry() {
  static constexpr marrowin::ModuleEntry entry{"another build", &kTable};
  return &entry;
}
#else
const marrowin::ModuleEntry* marrowin_module_entry() {
  return marrowin::module_entry<kTable>();
}
#endif
