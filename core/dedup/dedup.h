// How the store recognises a posting it already holds: by a short ASCII key
// made of the company and the title, and by a canonical form of the posting's
// address. Both texts are stored with every job and compared on every later
// scan, so their rules are part of the stored data's format.
//
//   dedup_key("Acme, Inc.", "Senior Data Engineer", url)
//       // "acme-inc_senior-data-engineer"
//   canonical_url(" https://www.Acme.com/jobs/7/?utm_source=x#apply ")
//       // "https://acme.com/jobs/7"
//
// Neither function fails: every text, the empty one too, gives a result.
#pragma once

#include <string>
#include <string_view>

namespace marrowin {

// The company part, "_" and the title part. Names written in Latin letters key
// by their slugs; names in other scripts add a short hash of the name (the
// company) or a digit run or hash of the url (the title), since their letters
// vanish from a slug.
std::string dedup_key(std::string_view company, std::string_view title, std::string_view url);

// The url trimmed and, when it parses as an absolute URL of any scheme,
// written again without "www." and trailing dots in the host and with the
// host in lower case, without the fragment and tracking query pairs, and,
// when no query is left, without trailing "/". Any other text comes back
// trimmed.
std::string canonical_url(std::string_view url);

}  // namespace marrowin
