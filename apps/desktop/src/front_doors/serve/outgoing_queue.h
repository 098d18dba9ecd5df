// The bytes queued for one connection of the loopback server, sent in order
// as its socket takes them, without joining them into one buffer first. A
// piece is the queue's own, or lives as long as the program (the page's
// files) and leaves from where it is; only the queue's own pieces count as
// memory it holds.
//
//   OutgoingQueue queue;
//   queue.push(response_head(response, BodyFraming::Length, AfterAnswer::KeepOpen, version));
//   queue.push_lasting(page->body);
//   auto sent = queue.send_to(socket);  // and again whenever the socket takes more
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <variant>

namespace marrowin {

class OutgoingQueue {
 public:
  void push(std::string bytes);
  void push_lasting(std::string_view bytes);
  bool empty() const { return pieces_.empty(); }

  // The memory the queue holds: the capacity of its own pieces.
  std::size_t held_bytes() const { return held_; }

  struct Sent {
    bool failed = false;      // the peer has gone
    bool progressed = false;  // some bytes left
  };
  // Sends what the socket takes now.
  Sent send_to(int socket);

 private:
  using Piece = std::variant<std::string, std::string_view>;
  static std::string_view bytes_of(const Piece& piece);
  void consume(std::size_t count);

  std::deque<Piece> pieces_;
  std::size_t front_sent_ = 0;
  std::size_t held_ = 0;
};

}  // namespace marrowin
