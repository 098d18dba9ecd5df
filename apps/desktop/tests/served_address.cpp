#include "apps/desktop/tests/served_address.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace marrowin {

ServedAddress wait_for_address(const CallRunner& runner) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream printed{runner.data_dir() / "call.stdout"};
    const std::string out{std::istreambuf_iterator<char>{printed}, {}};
    const auto end = out.find('\n');
    if (end != std::string::npos) {
      const auto port_at = out.find("127.0.0.1:") + 10;
      const auto token_at = out.find("token=") + 6;
      return {std::stoi(out.substr(port_at)), out.substr(token_at, end - token_at)};
    }
    std::this_thread::sleep_for(10ms);
  }
  return {};
}

httplib::Headers bridge_headers(const ServedAddress& address) {
  return {{"Origin", "http://127.0.0.1:" + std::to_string(address.port)},
          {"Authorization", "Bearer " + address.token}};
}

}  // namespace marrowin
