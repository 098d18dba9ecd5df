/*
 * Pieces wait in a deque until send_to gathers them into sendmsg calls, and consume then removes
 * what the socket took. front_sent_ marks how far into the front piece earlier sends got, so a
 * partial write resumes at the right byte.
 */
#include "apps/desktop/src/front_doors/serve/outgoing_queue.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <array>
#include <cerrno>

#include "apps/desktop/src/front_doors/serve/byte_budget.h"

namespace marrowin {

void OutgoingQueue::push(std::string bytes) {
  // An empty piece left alone in the queue would keep send_to looping: sendmsg writes 0 bytes and
  // consume(0) removes nothing.
  if (bytes.empty())
    return;
  // Counted before the move takes the buffer away.
  held_ += allocated_bytes(bytes);
  pieces_.emplace_back(std::move(bytes));
}

void OutgoingQueue::push_lasting(std::string_view bytes) {
  if (!bytes.empty())
    pieces_.emplace_back(bytes);
}

std::string_view OutgoingQueue::bytes_of(const Piece& piece) {
  return std::visit([](const auto& bytes) { return std::string_view(bytes); }, piece);
}

OutgoingQueue::Sent OutgoingQueue::send_to(int socket) {
  Sent sent;
  while (!pieces_.empty()) {
    std::array<iovec, 16> parts{};
    std::size_t count = 0;
    for (auto piece = pieces_.begin(); piece != pieces_.end() && count < parts.size(); ++piece) {
      const std::string_view bytes = bytes_of(*piece).substr(count == 0 ? front_sent_ : 0);
      parts[count++] = iovec{const_cast<char*>(bytes.data()), bytes.size()};
    }
    msghdr message{};
    message.msg_iov = parts.data();
    message.msg_iovlen = count;
    const ssize_t written = ::sendmsg(socket, &message, MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR)
      continue;
    if (written < 0) {
      // A full socket is no failure: the rest stays queued for the next call.
      sent.failed = errno != EAGAIN && errno != EWOULDBLOCK;
      return sent;
    }
    sent.progressed = true;
    consume(static_cast<std::size_t>(written));
  }
  return sent;
}

void OutgoingQueue::consume(std::size_t count) {
  while (count > 0) {
    const std::size_t left = bytes_of(pieces_.front()).size() - front_sent_;
    // With pieces of 100 and 50 bytes and 120 written, the first is removed and front_sent_
    // becomes 20.
    if (count < left) {
      front_sent_ += count;
      return;
    }
    count -= left;
    if (const auto* own = std::get_if<std::string>(&pieces_.front()))
      held_ -= allocated_bytes(*own);
    pieces_.pop_front();
    front_sent_ = 0;
  }
}

}  // namespace marrowin
