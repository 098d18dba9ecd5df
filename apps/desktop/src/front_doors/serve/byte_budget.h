// A fixed number of bytes that many holders share, such as the connections
// of the loopback server: each keeps an account of what it holds, and the
// budget the sum of the accounts, which any thread may read.
//
//   ByteBudget budget(64 << 20);
//   if (budget.has_room(growth)) grow(connection);
//   budget.recount(connection.counted, connection.held_bytes());
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string>

namespace marrowin {

// What a string has allocated: its capacity beyond the room it has inside
// itself for short text.
inline std::size_t allocated_bytes(const std::string& text) {
  static const std::size_t kInline = std::string().capacity();
  return text.capacity() > kInline ? text.capacity() : 0;
}

class ByteBudget {
 public:
  explicit ByteBudget(std::size_t limit) : limit_(limit) {}

  // Whether `bytes` more would fit once holders have given back `released`.
  bool has_room(std::size_t bytes, std::size_t released = 0) const {
    return bytes <= limit_ && held() - std::min(released, held()) <= limit_ - bytes;
  }
  std::size_t held() const { return held_.load(std::memory_order_relaxed); }
  std::size_t limit() const { return limit_; }

  // One holder now holds `now` instead of what its account says.
  void recount(std::size_t& account, std::size_t now) {
    held_.store(held() - account + now, std::memory_order_relaxed);
    account = now;
  }

 private:
  const std::size_t limit_;
  // Changed by one thread only, so a load and a store will do.
  std::atomic<std::size_t> held_ = 0;
};

}  // namespace marrowin
