#include "core/base/digest.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <new>

namespace marrowin {
namespace {

// The digests of the default provider in a library context that reads no
// configuration. Made with the first digest and kept for the rest of the
// process, so that threads still taking digests while it exits find them.
class DefaultProviderDigests {
 public:
  DefaultProviderDigests() : context_(OSSL_LIB_CTX_new()) {
    if (context_ == nullptr || OSSL_PROVIDER_load(context_, "default") == nullptr)
      throw std::bad_alloc();
    sha1_ = fetch("SHA1");
    sha384_ = fetch("SHA384");
  }

  const EVP_MD* sha1() const { return sha1_; }
  const EVP_MD* sha384() const { return sha384_; }

 private:
  EVP_MD* fetch(const char* name) const {
    EVP_MD* digest = EVP_MD_fetch(context_, name, nullptr);
    if (digest == nullptr)
      throw std::bad_alloc();
    return digest;
  }

  OSSL_LIB_CTX* context_;
  EVP_MD* sha1_ = nullptr;
  EVP_MD* sha384_ = nullptr;
};

const DefaultProviderDigests& digests() {
  static const DefaultProviderDigests* const instance = new DefaultProviderDigests();
  return *instance;
}

template <class Digest>
Digest digest_of(std::string_view bytes, const EVP_MD* kind) {
  Digest digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, kind, nullptr) != 1 ||
      length != digest.size()) {
    throw std::bad_alloc();
  }
  return digest;
}

}  // namespace

Sha1Digest sha1_digest(std::string_view bytes) {
  return digest_of<Sha1Digest>(bytes, digests().sha1());
}

Sha384Digest sha384_digest(std::string_view bytes) {
  return digest_of<Sha384Digest>(bytes, digests().sha384());
}

}  // namespace marrowin
