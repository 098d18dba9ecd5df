/*
 * Pins the exact sentence that ai_error_message gives for each row of a table of errors built by
 * hand, so a change of wording shows up here.
 */
#include "ai/lib/ai_error.h"

#include <gtest/gtest.h>

namespace marrowin {
namespace {

TEST(AiErrorTest, EveryFailureReadsAsItsSentence) {
  const struct {
    // The ai_error::Provider rows, holding a status and a text, use a different type from the enum
    // Provider that MissingKey names. Refused puts its text straight after "request", so ":
    // policy" brings its own colon, while an empty provider text still leaves "provider error 502:
    // " with the trailing space.
    AiError error;
    std::string_view sentence;
  } cases[] = {
      {ai_error::MissingKey{Provider::Anthropic}, "an API key is required for Anthropic"},
      {ai_error::MissingKey{Provider::OpenAi}, "an API key is required for OpenAI"},
      {ai_error::MissingKey{Provider::OpenRouter}, "an API key is required for OpenRouter"},
      {ai_error::MissingKey{Provider::Ollama}, "an API key is required for Ollama"},
      {ai_error::KeyRejected{"invalid x-api-key"}, "the API key was rejected (invalid x-api-key)"},
      {ai_error::RateLimited{}, "rate limited by the provider; try again shortly"},
      {ai_error::Refused{}, "the model declined this request"},
      {ai_error::Refused{": policy"}, "the model declined this request: policy"},
      {ai_error::Truncated{}, "the response was cut off before it finished (raise max tokens)"},
      {ai_error::InvalidJson{"expected value at line 1 column 1"},
       "the model returned invalid JSON: expected value at line 1 column 1"},
      {ai_error::Provider{500, "overloaded"}, "provider error 500: overloaded"},
      {ai_error::Provider{502, ""}, "provider error 502: "},
      {ai_error::Unreachable{"Could not connect"},
       "could not reach the provider: Could not connect"},
  };
  for (const auto& [error, sentence] : cases) {
    EXPECT_EQ(ai_error_message(error), sentence);
  }
}

}  // namespace
}  // namespace marrowin
