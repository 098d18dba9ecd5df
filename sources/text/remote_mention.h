// Whether a location or a title speaks of remote work: one of the words
// remote, anywhere, distributed, work from home, wfh or telecommute, in any
// case, standing as a whole word.
//
//   mentions_remote("Remote (EU)") -> true
//   mentions_remote("Remoteness")  -> false
#pragma once

#include <string_view>

namespace marrowin {

bool mentions_remote(std::string_view text);

}  // namespace marrowin
