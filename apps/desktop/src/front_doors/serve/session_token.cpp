#include "apps/desktop/src/front_doors/serve/session_token.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace marrowin {

Result<std::string, std::string> new_session_token() {
  std::array<unsigned char, 16> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return Err{std::string("no random numbers: ") + std::strerror(errno)};
    filled += static_cast<std::size_t>(got);
  }
  constexpr char kHexDigits[] = "0123456789abcdef";
  std::string token;
  for (const unsigned char byte : bytes) {
    token += kHexDigits[byte >> 4];
    token += kHexDigits[byte & 0xf];
  }
  return token;
}

// Looks at every byte whatever the first difference, so the time taken
// tells nothing about how much of a guess was right.
bool same_token(std::string_view given, std::string_view expected) {
  if (given.size() != expected.size())
    return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < given.size(); ++i) {
    difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
  }
  return difference == 0;
}

}  // namespace marrowin
