// Answers the web view's and the browser's requests for the application's
// own pages from the embedded assets. Any path that names no asset gets the
// index page, so every request of the page finds an answer. HTML pages carry
// the security policy; the script and the style sheet do not. A client that
// takes brotli gets the stored bytes as they are, so nothing is compressed
// or decompressed while it waits; any other gets the plain text, which is
// decompressed once and kept, so that every answer sends the same bytes
// instead of a copy of its own.
//
//   auto response = page_response("/settings", "http://127.0.0.1:4823");
//   // response->body is index.html, response->content_security_policy is set
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/result.h"

namespace marrowin {

enum class ContentCoding { Identity, Brotli };

struct PageResponse {
  std::string_view body;  // lives as long as the program
  std::string_view media_type;
  ContentCoding coding;  // of the body
  std::optional<std::string> content_security_policy;
};

// The policy of every page: its own origin only, images also from data:,
// inline styles allowed, connections only to the bridge's origin, and scripts
// only from the page's origin whose hashes are listed.
std::string content_security_policy(std::string_view bridge_origin,
                                    std::span<const std::string_view> script_hashes);

// `request_path` may carry a query, which is ignored. `accepted` is the
// coding the client takes besides the plain text.
[[nodiscard]] Result<PageResponse, std::string> page_response(
    std::string_view request_path, std::string_view bridge_origin,
    ContentCoding accepted = ContentCoding::Identity);

}  // namespace marrowin
