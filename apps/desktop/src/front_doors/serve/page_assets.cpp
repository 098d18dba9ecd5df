/*
 * Turns a request path into a page answer whose body is a view, not a copy. page_response looks up
 * the asset, falls back to the index page, and then takes either the stored brotli bytes or the
 * plain text that plain_text_of shares between requests. HTML answers also get a policy built from
 * the bridge's origin and the script hashes.
 */
#include "apps/desktop/src/front_doors/serve/page_assets.h"

#include <array>
#include <utility>
#include <vector>

#include "apps/desktop/src/front_doors/serve/embedded_assets.h"

namespace marrowin {
namespace {

constexpr std::string_view kIndexPath = "/index.html";

struct MediaType {
  std::string_view extension;
  std::string_view type;
};

constexpr std::array kMediaTypes{
    MediaType{".html", "text/html; charset=utf-8"},
    MediaType{".js", "text/javascript; charset=utf-8"},
    MediaType{".css", "text/css; charset=utf-8"},
    MediaType{".svg", "image/svg+xml"},
    MediaType{".png", "image/png"},
};

std::string_view media_type_of(std::string_view path) {
  // The comparison is case-sensitive, so "/app.JS" falls through to the general binary type.
  for (const auto& entry : kMediaTypes) {
    if (path.ends_with(entry.extension))
      return entry.type;
  }
  return "application/octet-stream";
}

std::string_view without_query(std::string_view path) {
  // "/app.js?v=2" becomes "/app.js"; with neither mark, find_first_of returns npos and substr
  // keeps the whole path.
  return path.substr(0, path.find_first_of("?#"));
}

// The plain text of an embedded asset, decompressed on first use and kept
// for the program's lifetime; all threads share it.
Result<std::string_view, std::string> plain_text_of(const EmbeddedAsset& asset) {
  // The first call decompresses every asset, and the language makes other threads wait for that
  // initialisation. A failure is kept too, and is returned only for the asset it belongs to.
  static const std::vector<Result<std::string, std::string>> plain = [] {
    std::vector<Result<std::string, std::string>> decompressed;
    for (const auto& each : embedded_assets())
      decompressed.push_back(decompress_asset(each));
    return decompressed;
  }();
  // The index comes from the asset's address, so the reference must point into embedded_assets()
  // itself; a copy would not do. It fits because plain was filled in the same order.
  const auto& kept = plain.at(static_cast<std::size_t>(&asset - embedded_assets().data()));
  if (!kept)
    return Err{kept.error()};
  return std::string_view(*kept);
}

}  // namespace

std::string content_security_policy(std::string_view bridge_origin,
                                    std::span<const std::string_view> script_hashes) {
  std::string policy =
      "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; "
      "connect-src ipc: ";
  policy += bridge_origin;
  policy += "; script-src 'self'";
  // Hashes are added as they stand, so each must already be a full policy source, with its single
  // quotes.
  for (const auto hash : script_hashes) {
    policy += ' ';
    policy += hash;
  }
  return policy;
}

Result<PageResponse, std::string> page_response(std::string_view request_path,
                                                std::string_view bridge_origin,
                                                ContentCoding accepted) {
  const EmbeddedAsset* asset = find_embedded_asset(without_query(request_path));
  if (asset == nullptr)
    asset = find_embedded_asset(kIndexPath);
  if (asset == nullptr)
    return Err{std::string("the front end is missing from this build")};
  // The type follows the asset found, not the path asked for: "/settings" answered with the index
  // page is text/html, and gets the policy below for the same reason.
  PageResponse response{{}, media_type_of(asset->path), accepted, std::nullopt};
  if (accepted == ContentCoding::Brotli) {
    response.body = std::string_view(reinterpret_cast<const char*>(asset->compressed.data()),
                                     asset->compressed.size());
  } else {
    response.body = TRY(plain_text_of(*asset));
  }
  if (asset->path.ends_with(".html")) {
    response.content_security_policy =
        content_security_policy(bridge_origin, embedded_script_hashes());
  }
  return response;
}

}  // namespace marrowin
