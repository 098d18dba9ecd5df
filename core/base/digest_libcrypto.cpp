#include <openssl/evp.h>

#include "core/base/digest.h"

namespace marrowin {
namespace {

template <class Digest>
std::optional<Digest> digest_of(std::string_view bytes, const EVP_MD* kind) {
  Digest digest{};
  unsigned int length = 0;
  if (kind == nullptr ||
      EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, kind, nullptr) != 1 ||
      length != digest.size()) {
    return std::nullopt;
  }
  return digest;
}

class LibcryptoDigests final : public Digests {
 public:
  std::optional<Sha1Digest> sha1(std::string_view bytes) override {
    return digest_of<Sha1Digest>(bytes, EVP_sha1());
  }
  std::optional<Sha384Digest> sha384(std::string_view bytes) override {
    return digest_of<Sha384Digest>(bytes, EVP_sha384());
  }
};

}  // namespace
}  // namespace marrowin

extern "C" marrowin::Digests* marrowin_libcrypto_digests() {
  return new marrowin::LibcryptoDigests();
}
