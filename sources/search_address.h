// Request addresses of the job search services: a fixed service address
// with the search's query pairs appended in the given order, form-encoded
// (a space becomes "+", "@" becomes "%40", other bytes outside the safe set
// their percent form).
//
//   search_address("https://remotive.com/api/remote-jobs",
//                  {{"search", "data engineer @ Berlin"}, {"limit", "100"}})
//     -> "https://remotive.com/api/remote-jobs?search=data+engineer+%40+Berlin&limit=100"
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/url/form_urlencoded.h"
#include "sources/board_fetch.h"

namespace marrowin {

// The service address is parsed first, so it is sent in its normalised
// form; one that does not parse is the invalid-URL error.
SourceResult<std::string> search_address(std::string_view service_address,
                                         const std::vector<FormPair>& pairs);

}  // namespace marrowin
