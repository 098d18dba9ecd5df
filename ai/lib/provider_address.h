// Where the requests of each AI provider go: the default base addresses, the
// user's replacement for them, and the check that keeps a key from travelling
// in clear text to another machine.
//
//   LlmConfig config{.provider = Provider::Ollama, .model = "llama3"};
//   resolve_base_url(config);  // "http://localhost:11434/v1"
//   request_url("http://localhost:11434/v1", "/chat/completions");
//   // "http://localhost:11434/v1/chat/completions"
#pragma once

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
  PlainHttpOffLoopback,
};

// `text` as an address that a request of the AI layer may go to: an http or
// https URL, plain http only to a loopback host (localhost, 127.0.0.0/8,
// ::1), because the request carries the API key or the user's documents.
Result<Url, AddressRefusal> provider_url(std::string_view text);

// Why an address is refused, naming it as `address`: "the base address must
// use https unless it is a loopback address".
std::string refusal_sentence(AddressRefusal refusal, std::string_view address);

// The base address followed by the request path, as the URL to send to, if
// provider_url allows it. The error is the HTTP client's kind of
// description, without the address itself.
Result<std::string, std::string> request_url(std::string_view base_url, std::string_view path);

}  // namespace marrowin
