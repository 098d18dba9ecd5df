// Where the requests of each AI provider go: the default base addresses, the
// user's replacement for them, and the check that keeps a key from travelling
// in clear text to another machine.
//
//   LlmConfig config{.provider = Provider::Ollama, .model = "llama3"};
//   resolve_base_url(config);  // "http://localhost:11434/v1"
//   request_url("http://localhost:11434/v1", "/chat/completions");
//   // "http://localhost:11434/v1/chat/completions"
//   key_address_refusal("http://gpu-box.lan:11434/v1");
//   // "the API key would travel unencrypted: the base address must use ..."
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "core/records/ai_settings.h"
#include "core/url/url.h"

namespace marrowin {

// The configured base address when it is present and not empty (taken as
// stored, not trimmed), else the provider's default; trailing slashes are
// removed either way.
std::string_view resolve_base_url(const LlmConfig& config);

enum class AddressRefusal {
  NotAnHttpUrl,
  // A request that carries the API key, to a plain http address elsewhere.
  KeyUnencrypted,
};

// `text` as an address that a request of the AI layer may go to: an http or
// https URL.
Result<Url, AddressRefusal> provider_url(std::string_view text);

// Whether the host of `url`, as the address writes it, is this machine's
// loopback: localhost, 127.0.0.0/8 or [::1].
bool is_loopback_address(const Url& url);

// Whether a request to `url` may carry the API key: over https, or over
// plain http only to a loopback address, so that the key never crosses a
// network unencrypted. A request without a key, such as one to an Ollama
// server elsewhere on the user's network, may use plain http to any host.
bool may_carry_key(const Url& url);

// Why an address is refused, naming it as `address`, for example "the API
// key would travel unencrypted: the base address must use https unless it
// is a loopback address".
std::string refusal_sentence(AddressRefusal refusal, std::string_view address);

// The base address followed by the request path, as the URL to send to. The
// error is the HTTP client's kind of description, without the address
// itself.
Result<std::string, std::string> request_url(std::string_view base_url, std::string_view path);

// The sentence that refuses `base_url` to requests that carry the API key,
// or none when it may carry one or is no URL at all (which a request to it
// then reports).
std::optional<std::string> key_address_refusal(std::string_view base_url);

}  // namespace marrowin
