// The text of the fifth migration, "job list": the indexes the job list
// walks in its order, so that it reads the few jobs it shows rather than
// sorting every stored job. Like every released migration text it is frozen
// byte for byte, CRLF line ends included: databases record its checksum.
#pragma once

#include <string_view>

namespace marrowin {

extern const std::string_view kListIndexesMigration;

}  // namespace marrowin
