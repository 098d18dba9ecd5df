#include "sources/host_gate.h"

#include <algorithm>
#include <utility>

#include "core/base/ascii.h"
#include "core/run/stop.h"

namespace marrowin {
namespace {

bool is_label_character(char c) {
  return is_ascii_alphanumeric(c) || c == '-';
}

bool is_any_label(std::string_view label) {
  return !label.empty() && label.size() <= 63 && label.front() != '-' &&
         std::all_of(label.begin(), label.end(), is_label_character);
}

bool label_matches(std::string_view pattern_label, std::string_view host_label) {
  if (pattern_label == "*")
    return is_any_label(host_label);
  return pattern_label == host_label;
}

// Cuts the text's first label off and answers it; the text keeps the rest.
// The last label is answered with `text` set to nothing.
std::string_view take_label(std::optional<std::string_view>& text) {
  std::string_view whole = *text;
  auto dot = whole.find('.');
  if (dot == std::string_view::npos) {
    text.reset();
    return whole;
  }
  text = whole.substr(dot + 1);
  return whole.substr(0, dot);
}

}  // namespace

bool host_matches(std::string_view pattern, std::string_view host) {
  std::optional<std::string_view> pattern_rest = pattern;
  std::optional<std::string_view> host_rest = host;
  while (pattern_rest && host_rest) {
    if (!label_matches(take_label(pattern_rest), take_label(host_rest)))
      return false;
  }
  // Both ran out together only when the label counts are equal.
  return !pattern_rest && !host_rest;
}

HostGate::HostGate(std::chrono::nanoseconds min_interval, ClockReader now)
    : min_interval_(min_interval), now_(std::move(now)) {}

std::optional<std::chrono::nanoseconds> HostGate::try_admit(std::string_view host) {
  std::lock_guard lock(mutex_);
  auto now = now_();
  auto [entry, first_admission] = last_admission_.try_emplace(std::string(host), now);
  if (first_admission)
    return std::nullopt;
  auto elapsed = std::max(now - entry->second, Clock::duration::zero());
  if (elapsed < min_interval_)
    return min_interval_ - elapsed;
  entry->second = now;
  return std::nullopt;
}

bool HostGate::pace_host(std::string_view host, const std::stop_token& stop) {
  while (!stop.stop_requested()) {
    const auto wait = try_admit(host);
    if (!wait)
      return true;
    if (!sleep_unless_stopped(*wait, stop))
      break;
  }
  return false;
}

Result<RequestUrl, SourceError> check_host(std::string_view url, HostPatterns allowed) {
  auto parsed = parse_request_url(url);
  if (!parsed)
    return Err{SourceError::invalid_url(url)};
  bool allowed_host = parsed->scheme == "https" &&
                      std::any_of(allowed.begin(), allowed.end(), [&](std::string_view pattern) {
                        return host_matches(pattern, parsed->host);
                      });
  if (!allowed_host)
    return Err{SourceError::untrusted_host(std::move(parsed->host))};
  return std::move(*parsed);
}

Result<RequestUrl, SourceError> wait_for_host(HostGate& gate, std::string_view url,
                                              HostPatterns allowed, const std::stop_token& stop) {
  auto checked = TRY(check_host(url, allowed));
  if (!gate.pace_host(checked.host, stop))
    return Err{SourceError::stopped()};
  return checked;
}

}  // namespace marrowin
