/*
 * Builds SourceError values through their factory functions and compares the text that
 * source_error_message makes of each. One table fixes the exact wording for each failure and its
 * payload, and a second test checks that addresses lose their query on the way into the text.
 * Nothing is fetched and no state is shared, so a change of wording needs just a matching change
 * here.
 */
#include "sources/source_error.h"

#include <gtest/gtest.h>

namespace marrowin {
namespace {

TEST(SourceErrorMessage, EachKindWithItsPayload) {
  struct Case {
    SourceError error;
    std::string message;
  };
  // Payloads go in as they are: an empty one leaves the space before it at the end, and the blanks
  // around a slug are kept, hence the double space.
  const Case cases[] = {
      {SourceError::invalid_url("not a url"), "invalid URL: not a url"},
      {SourceError::untrusted_host("evil.example"),
       "refusing to contact untrusted host evil.example"},
      {SourceError::untrusted_host(""), "refusing to contact untrusted host "},
      {SourceError::invalid_board(" ac me "), "invalid board slug  ac me "},
      {SourceError::unknown_provider("foo"), "unknown provider foo"},
      {SourceError::unknown_provider(""), "unknown provider "},
      {SourceError::missing_key("Adzuna"),
       "add your Adzuna API key in Settings to use this source"},
      {SourceError::http(404, "Not Found"), "HTTP 404 Not Found"},
      {SourceError::http(301, "redirect refused"), "HTTP 301 redirect refused"},
      {SourceError::http(599, ""), "HTTP 599 "},
      {SourceError::request_not_built(), "builder error"},
      {SourceError::body_not_decoded(), "error decoding response body"},
      {SourceError::request_not_sent("https://remotive.com/api/remote-jobs"),
       "error sending request for url (https://remotive.com/api/remote-jobs)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(source_error_message(c.error), c.message);
}

// The Adzuna search carries the user's key in its query, and error texts are
// stored and shown: no text may keep a query, whatever the failure.
TEST(SourceErrorMessage, NeverCarriesAQuery) {
  // The key stands between the question mark and the fragment, so cutting at the question mark
  // removes both.
  const std::string secret_url =
      "https://api.adzuna.com/v1/api/jobs/gb/search/1?app_id=id&app_key=SECRET#top";
  // The last address is malformed, so the cut must not depend on the address being parsed.
  for (const SourceError& error :
       {SourceError::request_not_sent(secret_url), SourceError::invalid_url(secret_url),
        SourceError::invalid_url("htp:/broken?app_key=SECRET")}) {
    std::string message = source_error_message(error);
    EXPECT_EQ(message.find("SECRET"), std::string::npos) << message;
    EXPECT_EQ(message.find('?'), std::string::npos) << message;
  }
  // The path must survive in full, down to the page number.
  EXPECT_EQ(source_error_message(SourceError::request_not_sent(secret_url)),
            "error sending request for url (https://api.adzuna.com/v1/api/jobs/gb/search/1)");
}

}  // namespace
}  // namespace marrowin
