#include "apps/desktop/src/front_doors/serve/listening_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "core/base/system_error.h"

namespace marrowin {

Result<ListeningSocket, std::string> ListeningSocket::on_loopback(int port) {
  UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd)
    return Err{system_error_text("socket")};
  // A port that a previous run left in TIME_WAIT can be taken again at once.
  const int on = 1;
  if (::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
    return Err{system_error_text("setsockopt")};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return Err{system_error_text("bind")};
  // The longest backlog the system allows: a burst of connections waits in
  // it instead of for the clients' connection retries, seconds later.
  if (::listen(fd.get(), SOMAXCONN) != 0)
    return Err{system_error_text("listen")};
  socklen_t length = sizeof address;
  if (::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return Err{system_error_text("getsockname")};
  return ListeningSocket(std::move(fd), ntohs(address.sin_port));
}

}  // namespace marrowin
