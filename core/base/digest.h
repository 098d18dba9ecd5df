// SHA-1 and SHA-384 digests, computed by libcrypto. libcrypto is loaded with
// the first digest, from a module among the program's files
// (marrowin_digest.so), so a run that computes none never maps it.
//
// Every digest the program takes must be right or not be taken at all: a
// de-duplication key made without its hash would be stored wrong for good,
// and a migration's checksum decides whether a database opens. A libcrypto
// that does not load or lacks a digest is a broken installation, and the
// program stops with a message instead of going on.
//
//   const Sha1Digest digest = sha1_digest("abc");  // a9 99 3e 36 ...
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace marrowin {

using Sha1Digest = std::array<unsigned char, 20>;
using Sha384Digest = std::array<unsigned char, 48>;

Sha1Digest sha1_digest(std::string_view bytes);
Sha384Digest sha384_digest(std::string_view bytes);

// What the module offers; none when libcrypto lacks the digest.
class Digests {
 public:
  virtual ~Digests() = default;
  virtual std::optional<Sha1Digest> sha1(std::string_view bytes) = 0;
  virtual std::optional<Sha384Digest> sha384(std::string_view bytes) = 0;
};

// The module that holds libcrypto's digests, and its entry point, which
// answers a new Digests.
inline constexpr std::string_view kDigestModule = "marrowin_digest.so";
inline constexpr const char* kDigestEntry = "marrowin_libcrypto_digests";

}  // namespace marrowin
