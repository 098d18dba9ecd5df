// The in-memory JSON value (core/json/value.h), declared only: enough for a
// header that names it in a declaration, passes it by reference or returns
// it. Code that builds, reads or holds a value includes value.h, which
// brings the whole of nlohmann/json.hpp.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace marrowin {

using JsonValue = nlohmann::json;

}  // namespace marrowin
