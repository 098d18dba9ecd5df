// The answers of the network for the job sources in the fuzz targets: the
// HttpClient of these targets sends nothing. Each request passes the real
// host gate, then takes the next of the bodies in turn; when none is left,
// the answer is HTTP 404.
#pragma once

#include <span>
#include <string_view>

namespace marrowin::fuzz {

// The bodies must live until the requests are done; an empty span ends the
// answers.
void answer_with(std::span<const std::string_view> bodies);

}  // namespace marrowin::fuzz
