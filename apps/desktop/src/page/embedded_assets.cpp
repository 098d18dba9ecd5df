#include "apps/desktop/src/page/embedded_assets.h"

#include <brotli/decode.h>

#include <algorithm>

namespace marrowin {

const EmbeddedAsset* find_embedded_asset(std::string_view path) {
  const auto assets = embedded_assets();
  const auto found = std::ranges::find(assets, path, &EmbeddedAsset::path);
  return found == assets.end() ? nullptr : &*found;
}

Result<std::string, std::string> decompress_asset(const EmbeddedAsset& asset) {
  std::string plain(asset.plain_size, '\0');
  std::size_t written = plain.size();
  const auto status =
      BrotliDecoderDecompress(asset.compressed.size(), asset.compressed.data(), &written,
                              reinterpret_cast<std::uint8_t*>(plain.data()));
  if (status != BROTLI_DECODER_RESULT_SUCCESS || written != asset.plain_size) {
    return Err{"the embedded asset " + std::string(asset.path) + " is damaged"};
  }
  return plain;
}

}  // namespace marrowin
