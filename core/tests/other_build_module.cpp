// A module as another build of the program makes it: the same entry and note,
// with that build's id (other_build_id/marrowin_build_id.h), and a table
// that this build must never read.
#include "core/base/module_entry.h"

namespace {

constexpr int kTableOfAnotherShape = 0;

}  // namespace

const marrowin::ModuleEntry* marrowin_module_entry() {
  return marrowin::module_entry<kTableOfAnotherShape>();
}
