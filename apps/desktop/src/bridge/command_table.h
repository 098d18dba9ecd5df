// Every command of the bridge, by name.
#pragma once

#include <span>

#include "apps/desktop/src/command_types/command.h"

namespace marrowin {

std::span<const Command> command_table();

}  // namespace marrowin
