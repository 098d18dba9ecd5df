// SHA-1 and SHA-384 digests, computed by libcrypto.
//
// The digests come from libcrypto's default provider, loaded into a library
// context of the program's own, so an OpenSSL configuration of the machine
// (OPENSSL_CONF) that loads other providers, or none, changes nothing here.
// That provider is part of libcrypto itself: no digest can be missing, and
// taking one fails only when memory runs out, which is reported as every
// allocation failure is, with std::bad_alloc.
//
//   const Sha1Digest digest = sha1_digest("abc");  // a9 99 3e 36 ...
#pragma once

#include <array>
#include <string_view>

namespace marrowin {

using Sha1Digest = std::array<unsigned char, 20>;
using Sha384Digest = std::array<unsigned char, 48>;

Sha1Digest sha1_digest(std::string_view bytes);
Sha384Digest sha384_digest(std::string_view bytes);

}  // namespace marrowin
