// The secret of one `marrowin serve` run: 128 random bits from the system's
// generator, written as 32 hexadecimal digits, compared in constant time.
#pragma once

#include <string>
#include <string_view>

#include "core/base/result.h"

namespace marrowin {

[[nodiscard]] Result<std::string, std::string> new_session_token();

bool same_token(std::string_view given, std::string_view expected);

}  // namespace marrowin
