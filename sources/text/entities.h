// The HTML entities that job boards put into their texts, decoded.
//
// Fourteen named entities (case-sensitive), then numeric references
// (&#65; and &#x41;; only a lower-case "x" marks hexadecimal), then "&amp;".
// Because "&amp;" comes last, a doubly escaped entity is decoded only once:
//
//   decode_entities("Tom &amp;amp; Jerry")  -> "Tom &amp; Jerry"
//   decode_entities("&nbsp;")               -> " " (a plain space)
//   decode_entities("&#xD800;")             -> "" (no character of that number)
#pragma once

#include <string>
#include <string_view>

namespace marrowin {

std::string decode_entities(std::string text);

// The same, written to the end of `out`.
void append_decoded_entities(std::string& out, std::string_view text);

}  // namespace marrowin
