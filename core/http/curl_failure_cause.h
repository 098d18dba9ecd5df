// The cause of a failed exchange in plain words (HttpFailure::cause), from
// curl's code and what its handle knows of the connection. curl's own words
// ("SSL certificate problem: unable to get local issuer certificate",
// "Couldn't connect to server") leave a user behind a company's TLS proxy,
// or with a board that is down, to guess what happened.
//
//   plain_cause(handle, CURLE_PEER_FAILED_VERIFICATION);
//   // "the server's certificate is not trusted"
#pragma once

#include <curl/curl.h>

#include <string_view>

namespace marrowin {

// Empty for an outcome whose own words are plain enough.
std::string_view plain_cause(CURL* handle, CURLcode outcome);

}  // namespace marrowin
