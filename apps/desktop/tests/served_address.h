// The address that `marrowin serve`, started through a CallRunner, prints
// when it listens, and the headers the page sends with its credential:
//
//   const pid_t serve = runner.start({"serve"});
//   const ServedAddress address = wait_for_address(runner);
//   httplib::Client client("127.0.0.1", address.port);
//   client.Post("/bridge/invoke", bridge_headers(address), body, "application/json");
#pragma once

#include <httplib.h>

#include <string>

#include "apps/desktop/tests/call_runner.h"

namespace marrowin {

// "Open Marrowin at http://127.0.0.1:PORT/?token=TOKEN".
struct ServedAddress {
  int port = 0;
  std::string token;
};

// The address once the server has printed it; port 0 when it has not within
// a time generous enough for a loaded machine.
ServedAddress wait_for_address(const CallRunner& runner);

httplib::Headers bridge_headers(const ServedAddress& address);

}  // namespace marrowin
