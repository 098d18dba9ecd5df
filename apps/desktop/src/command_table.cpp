#include "apps/desktop/src/command_table.h"

#include "apps/desktop/src/command_adapter.h"

namespace marrowin {

// The commands, with their argument keys in reading order. Each joins the
// table when its body is built.
std::span<const Command> command_table() { return {}; }

}  // namespace marrowin
