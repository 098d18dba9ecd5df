// The libcurl side of an HttpSession. libcurl and the many libraries it
// brings (TLS, Kerberos, LDAP, SSH) live in a module among the program's
// files, loaded with a session's first exchange, so a run that sends no
// request never maps them.
//
// The module's table makes a new transport for one session's settings, or
// answers null with the reason in `failure`:
//
//   const HttpTransportTable* http = TRY(load_module(kCurlModule));
//   std::unique_ptr<HttpTransport> transport(http->make(settings, failure));
#pragma once

#include <string>
#include <string_view>

#include "core/base/program_module.h"
#include "core/base/result.h"
#include "core/http/http_session.h"

namespace marrowin {

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // One exchange whose headers have passed their check; any number of
  // threads may perform at once.
  virtual Result<HttpAnswer, HttpFailure> perform(const HttpExchange& exchange) = 0;
};

struct HttpTransportTable {
  HttpTransport* (*make)(const HttpSessionSettings& settings, std::string& failure);
};

inline constexpr ProgramModule<HttpTransportTable> kCurlModule{"marrowin_curl.so"};

}  // namespace marrowin
