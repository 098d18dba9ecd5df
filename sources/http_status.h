// The standard reason phrases of HTTP status codes, for error texts that
// must not depend on what a server chose to write after its status.
//
//   reason_phrase(404)  // "Not Found"
//   reason_phrase(599)  // "" (no standard phrase)
#pragma once

#include <cstdint>
#include <string_view>

namespace marrowin {

std::string_view reason_phrase(std::uint16_t status);

}  // namespace marrowin
