// Recognising a company job board from a careers-page link the user pastes.
//
// The link is read as a browser's address bar reads it (backslashes, missing
// slashes, dot segments and letter case in the host all behave the same), and
// the provider is chosen by the host: the providers' own careers hosts first,
// then the company subdomains of the providers that give each company one.
// The slug comes from the path, the host or the query, as the provider lays
// out its links, and must pass the board slug check.
//
//   board_from_url("https://jobs.lever.co/acme/4f1c")  // {"lever", "acme"}
//   board_from_url("https://acme.recruitee.com/")      // {"recruitee", "acme"}
//   board_from_url("http://jobs.lever.co/acme")        // none: https only
#pragma once

#include <optional>
#include <string_view>

#include "core/records/board.h"

namespace marrowin {

// The board a link points at, or none for anything else: a text that is no
// https URL, an unknown host, a link without a slug, or a slug that fails
// is_valid_slug. Never reports an error.
std::optional<BoardRef> board_from_url(std::string_view url_text);

}  // namespace marrowin
