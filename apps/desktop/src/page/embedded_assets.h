// The built front end, compiled into the program: one page, one script and
// one style sheet, each brotli-compressed and looked up by its exact request
// path, with the policy hash of the script bundle. The table is generated at
// build time from the bundler's output, so the hash always matches.
//
//   const EmbeddedAsset* page = find_embedded_asset("/index.html");
//   auto html = decompress_asset(*page);
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/base/result.h"

namespace marrowin {

struct EmbeddedAsset {
  std::string_view path;  // absolute, with a leading "/"
  std::span<const unsigned char> compressed;
  std::size_t plain_size;
};

// Generated: every asset, ordered by path.
std::span<const EmbeddedAsset> embedded_assets();

// Generated: the policy hash-source of the script bundle ('sha256-…').
std::span<const std::string_view> embedded_script_hashes();

const EmbeddedAsset* find_embedded_asset(std::string_view path);

// The plain contents, decompressed anew on every call.
[[nodiscard]] Result<std::string, std::string> decompress_asset(const EmbeddedAsset& asset);

}  // namespace marrowin
