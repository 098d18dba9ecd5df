// Bytes that should be UTF-8 turned into UTF-8 text without failing.
//
// Each maximal ill-formed subsequence becomes one U+FFFD, the replacement
// that the Unicode standard recommends and web browsers apply, so a feed
// with a stray Latin-1 byte still reads, with one mark where the byte was.
//
//   decode_utf8_lossy("caf\xE9 au lait")  // "caf\uFFFD au lait"
#pragma once

#include <string>
#include <string_view>

namespace marrowin {

std::string decode_utf8_lossy(std::string_view bytes);

}  // namespace marrowin
