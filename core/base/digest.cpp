#include "core/base/digest.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/base/program_module.h"

namespace marrowin {
namespace {

[[noreturn]] void stop(const std::string& why) {
  std::fprintf(stderr, "Marrowin cannot compute a digest: %s\n", why.c_str());
  std::fflush(stderr);
  std::abort();
}

Digests& digests() {
  static ServiceOnFirstUse<Digests> module{kDigestModule, kDigestEntry};
  auto loaded = module.get();
  if (!loaded)
    stop(loaded.error());
  return **loaded;
}

template <class Digest>
Digest taken(std::optional<Digest> digest, const char* name) {
  if (!digest)
    stop(std::string("libcrypto has no ") + name);
  return *digest;
}

}  // namespace

Sha1Digest sha1_digest(std::string_view bytes) {
  return taken(digests().sha1(bytes), "SHA-1");
}

Sha384Digest sha384_digest(std::string_view bytes) {
  return taken(digests().sha384(bytes), "SHA-384");
}

}  // namespace marrowin
