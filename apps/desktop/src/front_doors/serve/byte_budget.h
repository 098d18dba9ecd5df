// How the loopback server counts the memory that its connections hold.
//
//   std::size_t held = allocated_bytes(buffer);  // 0 for a short text kept inside
#pragma once

#include <cstddef>
#include <string>

namespace marrowin {

// What a string has allocated: its capacity beyond the room it has inside
// itself for short text.
inline std::size_t allocated_bytes(const std::string& text) {
  static const std::size_t kInline = std::string().capacity();
  return text.capacity() > kInline ? text.capacity() : 0;
}

}  // namespace marrowin
