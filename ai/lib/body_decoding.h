// A reply body's bytes as UTF-8 text, decoded by the character set that its
// Content-Type names.
//
// No charset, "utf-8", or a charset nobody knows: the bytes are read as
// UTF-8. Ill-formed sequences become U+FFFD either way. As browsers do,
// "iso-8859-1", "latin1" and "us-ascii" are read as windows-1252.
//
//   decode_body("caf\xE9", "text/plain; charset=ISO-8859-1");  // "café"
#pragma once

#include <string>
#include <string_view>

namespace marrowin {

std::string decode_body(std::string_view bytes, std::string_view content_type);

}  // namespace marrowin
