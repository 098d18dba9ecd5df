// The embedded page: which asset answers a path, and the policy it carries.
#include "apps/desktop/src/front_doors/serve/page_assets.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <string>

#include "apps/desktop/src/front_doors/serve/embedded_assets.h"

namespace marrowin {
namespace {

constexpr std::string_view kOrigin = "http://127.0.0.1:4823";

const EmbeddedAsset& only_asset_ending(std::string_view extension) {
  const EmbeddedAsset* found = nullptr;
  for (const auto& asset : embedded_assets()) {
    if (asset.path.ends_with(extension)) {
      EXPECT_EQ(found, nullptr) << "more than one " << extension;
      found = &asset;
    }
  }
  EXPECT_NE(found, nullptr);
  return *found;
}

std::string sha256_hash_source(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  unsigned char base64[64] = {};
  EVP_EncodeBlock(base64, digest, sizeof digest);
  return "'sha256-" + std::string(reinterpret_cast<char*>(base64)) + "'";
}

TEST(PageAssets, TheBuildHoldsOnePageOneScriptAndOneStyleSheet) {
  ASSERT_EQ(embedded_assets().size(), 3u);
  const auto& script = only_asset_ending(".js");
  const auto& style = only_asset_ending(".css");
  auto index = decompress_asset(*find_embedded_asset("/index.html"));
  ASSERT_TRUE(index.has_value());
  EXPECT_NE(index->find(std::string(script.path)), std::string::npos);
  EXPECT_NE(index->find(std::string(style.path)), std::string::npos);
  EXPECT_NE(index->find("<div id=\"root\"></div>"), std::string::npos);
}

TEST(PageAssets, TheScriptHashIsTheHashOfTheEmbeddedBundle) {
  auto bundle = decompress_asset(only_asset_ending(".js"));
  ASSERT_TRUE(bundle.has_value());
  ASSERT_EQ(embedded_script_hashes().size(), 1u);
  EXPECT_EQ(embedded_script_hashes()[0], sha256_hash_source(*bundle));
  EXPECT_EQ(embedded_script_hashes()[0].size(), 53u);
}

TEST(PageAssets, EveryPathWithoutAnAssetGetsTheIndexPageWithItsPolicy) {
  const auto index = decompress_asset(*find_embedded_asset("/index.html"));
  for (const std::string_view path : {"/", "", "/index.html", "/settings", "/index.html?token=1",
                                      "/assets/missing.js", "/../etc/passwd"}) {
    SCOPED_TRACE(path);
    auto response = page_response(path, kOrigin);
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->body, *index);
    EXPECT_EQ(response->media_type, "text/html; charset=utf-8");
    EXPECT_EQ(response->content_security_policy,
              content_security_policy(kOrigin, embedded_script_hashes()));
  }
}

TEST(PageAssets, TheScriptAndStyleSheetCarryNoPolicy) {
  struct Case {
    std::string_view extension;
    std::string_view media_type;
  };
  for (const auto& [extension, media_type] :
       {Case{".js", "text/javascript; charset=utf-8"}, Case{".css", "text/css; charset=utf-8"}}) {
    const auto& asset = only_asset_ending(extension);
    auto response = page_response(asset.path, kOrigin);
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->media_type, media_type);
    EXPECT_FALSE(response->content_security_policy.has_value());
    EXPECT_EQ(response->body.size(), asset.plain_size);
  }
}

// Files leave as they are stored to a client that takes brotli, so nothing
// is compressed or decompressed while it waits.
TEST(PageAssets, AClientThatTakesBrotliGetsTheStoredBytes) {
  for (const auto& asset : embedded_assets()) {
    SCOPED_TRACE(asset.path);
    auto compressed = page_response(asset.path, kOrigin, ContentCoding::Brotli);
    auto plain = page_response(asset.path, kOrigin, ContentCoding::Identity);
    ASSERT_TRUE(compressed.has_value() && plain.has_value());
    EXPECT_EQ(compressed->coding, ContentCoding::Brotli);
    EXPECT_EQ(compressed->body, std::string(reinterpret_cast<const char*>(asset.compressed.data()),
                                            asset.compressed.size()));
    EXPECT_EQ(plain->coding, ContentCoding::Identity);
    EXPECT_EQ(plain->body, *decompress_asset(asset));
    EXPECT_EQ(compressed->content_security_policy, plain->content_security_policy);
  }
}

// Every answer sends the same bytes, kept once for the program's lifetime,
// rather than a copy of its own.
TEST(PageAssets, AnswersShareTheBytesTheySend) {
  for (const auto& asset : embedded_assets()) {
    for (const auto coding : {ContentCoding::Identity, ContentCoding::Brotli}) {
      auto first = page_response(asset.path, kOrigin, coding);
      auto second = page_response(asset.path, kOrigin, coding);
      ASSERT_TRUE(first.has_value() && second.has_value());
      EXPECT_EQ(first->body.data(), second->body.data()) << asset.path;
    }
  }
}

TEST(PageAssets, ThePolicyKeepsTheConfiguredDirectivesAndAddsTheScriptHashes) {
  const std::string_view hashes[] = {"'sha256-a'", "'sha256-b'"};
  EXPECT_EQ(content_security_policy("marrowin://app", hashes),
            "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; "
            "connect-src ipc: marrowin://app; script-src 'self' 'sha256-a' 'sha256-b'");
}

TEST(PageAssets, ADamagedAssetIsAnErrorNotGarbage) {
  const unsigned char junk[] = {0x01, 0x02, 0x03};
  const EmbeddedAsset damaged{"/broken.js", junk, 10};
  auto plain = decompress_asset(damaged);
  ASSERT_FALSE(plain.has_value());
  EXPECT_EQ(plain.error(), "the embedded asset /broken.js is damaged");
}

}  // namespace
}  // namespace marrowin
