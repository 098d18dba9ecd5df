// The digests, whatever OpenSSL configuration the machine has.
#include "core/base/digest.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace marrowin {
namespace {

TEST(Digest, IgnoresAMachineConfigurationThatLoadsNoDigests) {
  // A configuration that activates only the null provider leaves libcrypto's
  // own context without a single digest.
  const auto config = std::filesystem::path(::testing::TempDir()) / "null_provider.cnf";
  std::ofstream(config) << "openssl_conf = openssl_init\n"
                           "[openssl_init]\nproviders = providers\n"
                           "[providers]\nnull = null\n"
                           "[null]\nactivate = 1\n";
  ::setenv("OPENSSL_CONF", config.c_str(), 1);
  if (EVP_MD* machine_sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr)) {
    EVP_MD_free(machine_sha1);
    GTEST_SKIP() << "libcrypto read its configuration before this test";
  }
  // The standard's own test vectors.
  EXPECT_EQ(sha1_digest("abc"),
            (Sha1Digest{0xa9, 0x99, 0x3e, 0x36, 0x47, 0x06, 0x81, 0x6a, 0xba, 0x3e,
                        0x25, 0x71, 0x78, 0x50, 0xc2, 0x6c, 0x9c, 0xd0, 0xd8, 0x9d}));
  EXPECT_EQ(sha384_digest("abc"),
            (Sha384Digest{0xcb, 0x00, 0x75, 0x3f, 0x45, 0xa3, 0x5e, 0x8b, 0xb5, 0xa0, 0x3d, 0x69,
                          0x9a, 0xc6, 0x50, 0x07, 0x27, 0x2c, 0x32, 0xab, 0x0e, 0xde, 0xd1, 0x63,
                          0x1a, 0x8b, 0x60, 0x5a, 0x43, 0xff, 0x5b, 0xed, 0x80, 0x86, 0x07, 0x2b,
                          0xa1, 0xe7, 0xcc, 0x23, 0x58, 0xba, 0xec, 0xa1, 0x34, 0xc8, 0x25, 0xa7}));
}

}  // namespace
}  // namespace marrowin
