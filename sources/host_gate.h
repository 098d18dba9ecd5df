// The host gate: which hosts a provider may contact, and how often.
//
// host_matches tests a host against one allow-list pattern, where a "*"
// label stands for exactly one DNS label. HostGate paces admissions: two
// requests to one host are admitted at least the minimum interval apart,
// across all threads, while requests to other hosts go ahead. Its lock is
// held only for one clock reading and one map update, never while waiting,
// and a stop request ends every wait at once.
//
//   HostGate gate(std::chrono::seconds(1));
//   auto url = TRY(wait_for_host(gate, address, provider_hosts::kLeverAllowed));
//   // url.href may now be requested.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/base/result.h"
#include "sources/request_url.h"
#include "sources/source_error.h"

namespace marrowin {

// A provider's allowed host patterns, in the order they are tried.
using HostPatterns = std::span<const std::string_view>;

// True when the host's labels match the pattern's one for one. A "*" label
// matches one label of 1 to 63 ASCII letters, digits and "-" that does not
// start with "-"; any other label must be byte for byte the same. Patterns
// are lower case because hosts are compared after lower-casing.
bool host_matches(std::string_view pattern, std::string_view host);

class HostGate {
 public:
  using Clock = std::chrono::steady_clock;
  using ClockReader = std::function<Clock::time_point()>;

  explicit HostGate(std::chrono::nanoseconds min_interval, ClockReader now = &Clock::now);
  HostGate(const HostGate&) = delete;
  HostGate& operator=(const HostGate&) = delete;

  // Admits the host when its last admission lies at least the minimum
  // interval back (or it has none) and answers nothing; otherwise admits
  // nothing and answers how long to wait before asking again.
  std::optional<std::chrono::nanoseconds> try_admit(std::string_view host);

  // Blocks the calling thread until the host is admitted. After each wait
  // the host is asked for again, since others may have been admitted since.
  // False when stop was requested first: the host was not admitted.
  [[nodiscard]] bool pace_host(std::string_view host, const std::stop_token& stop);

 private:
  const std::chrono::nanoseconds min_interval_;
  const ClockReader now_;
  std::mutex mutex_;
  std::unordered_map<std::string, Clock::time_point> last_admission_;
};

// Parses the address and refuses it unless it is https and its lower-case
// host matches one of the allowed patterns. Nothing is contacted.
Result<RequestUrl, SourceError> check_host(std::string_view url, HostPatterns allowed);

// check_host, then waits for the host's pacing slot, or fails with the
// stopped error once stop is requested.
Result<RequestUrl, SourceError> wait_for_host(HostGate& gate, std::string_view url,
                                              HostPatterns allowed,
                                              const std::stop_token& stop = {});

}  // namespace marrowin
