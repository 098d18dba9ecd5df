/*
 * Picks a fixed phrase for a failed transfer, first from the proxy's answer, then from curl's code
 * and, for a failed connect, the system's error number. The details come from the handle's last
 * transfer, so this must run before the handle is reset or reused.
 */
#include "core/http/curl_failure_cause.h"

#include <cerrno>

namespace marrowin {
namespace {

// curl names every failure to connect alike; the system's error tells them
// apart.
std::string_view connection_failure(CURL* handle) {
  // Stays zero when curl recorded no system error, which selects the general phrase.
  long error = 0;
  curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &error);
  switch (error) {
    case ECONNREFUSED:
      return "the connection was refused";
    case ETIMEDOUT:
      return "the connection timed out";
    case ENETUNREACH:
    case EHOSTUNREACH:
      return "the host could not be reached";
    default:
      return "the connection could not be made";
  }
}

bool proxy_refused_tunnel(CURL* handle) {
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_HTTP_CONNECTCODE, &status);
  // Zero means no CONNECT was answered; 200 opens the tunnel, while 407 counts as a refusal.
  return status >= 300;
}

}  // namespace

std::string_view plain_cause(CURL* handle, CURLcode outcome) {
  if (proxy_refused_tunnel(handle))
    return "the proxy refused to connect to the host";
  switch (outcome) {
    case CURLE_PEER_FAILED_VERIFICATION:
      return "the server's certificate is not trusted";
    case CURLE_SSL_CONNECT_ERROR:
      return "the secure connection could not be set up";
    case CURLE_COULDNT_RESOLVE_HOST:
      return "the host's name could not be resolved";
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "the proxy's name could not be resolved";
    case CURLE_COULDNT_CONNECT:
      return connection_failure(handle);
    // This is curl's own time limit, unlike ETIMEDOUT above, which the system reports for a
    // connect.
    case CURLE_OPERATION_TIMEDOUT:
      return "the request timed out";
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      return "the connection was lost";
    default:
      return {};
  }
}

}  // namespace marrowin
