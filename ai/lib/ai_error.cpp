#include "ai/lib/ai_error.h"

#include <array>

namespace marrowin {

namespace {

// In the order of the Provider enumeration.
constexpr std::array<std::string_view, 4> kProviderLabels{"Anthropic", "OpenAI", "OpenRouter",
                                                          "Ollama"};

template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

std::string_view provider_label(Provider provider) {
  return kProviderLabels[static_cast<std::size_t>(provider)];
}

std::string ai_error_message(const AiError& error) {
  return std::visit(
      Overloaded{
          [](const ai_error::MissingKey& e) {
            return "an API key is required for " + std::string(provider_label(e.provider));
          },
          [](const ai_error::KeyRejected& e) {
            return "the API key was rejected (" + e.message + ")";
          },
          [](const ai_error::RateLimited&) {
            return std::string("rate limited by the provider; try again shortly");
          },
          [](const ai_error::Refused& e) { return "the model declined this request" + e.detail; },
          [](const ai_error::Truncated&) {
            return std::string("the response was cut off before it finished (raise max tokens)");
          },
          [](const ai_error::InvalidJson& e) {
            return "the model returned invalid JSON: " + e.message;
          },
          [](const ai_error::Provider& e) {
            return "provider error " + std::to_string(e.status) + ": " + e.message;
          },
          [](const ai_error::Unreachable& e) {
            return "could not reach the provider: " + e.message;
          },
      },
      error);
}

}  // namespace marrowin
