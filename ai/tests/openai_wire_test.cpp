#include <gtest/gtest.h>

#include "ai/openai/openai.h"
#include "ai/tests/wire_outcome.h"
#include "core/json/writer.h"

namespace marrowin {
namespace {

TEST(OpenAiWireTest, BodyNamesTheSchemaAndLeavesTheEffortOut) {
  const JsonValue schema{{"type", "object"}, {"additionalProperties", false}};
  const AiRequest request{.system = "S",
                          .user = "U",
                          .schema_name = "job_evaluation",
                          .schema = schema,
                          .max_tokens = 4000};
  const LlmConfig config{.provider = Provider::OpenAi, .model = "gpt-x", .effort = "high"};
  EXPECT_EQ(json_text(openai_request(config, request)),
            R"({"max_tokens":4000,"messages":[{"content":"S","role":"system"},)"
            R"({"content":"U","role":"user"}],"model":"gpt-x","response_format":)"
            R"({"json_schema":{"name":"job_evaluation","schema":{"additionalProperties":false,)"
            R"("type":"object"},"strict":true},"type":"json_schema"}})");
}

TEST(OpenAiWireTest, HeadersDependOnKeyAndProvider) {
  const struct {
    Provider provider;
    std::optional<std::string_view> key;
    HeaderPairs headers;
  } cases[] = {
      {Provider::OpenAi,
       " sk 1 ",
       {{"content-type", "application/json"}, {"authorization", "Bearer  sk 1 "}}},
      {Provider::OpenRouter,
       "or",
       {{"content-type", "application/json"},
        {"authorization", "Bearer or"},
        {"X-Title", "Marrowin"}}},
      {Provider::Ollama, std::nullopt, {{"content-type", "application/json"}}},
  };
  for (const auto& [provider, key, expected] : cases) {
    EXPECT_EQ(header_pairs(openai_headers(LlmConfig{.provider = provider, .model = "m"}, key)),
              expected);
  }
}

TEST(OpenAiWireTest, RepliesReadAsAnswerOrFailure) {
  const struct {
    std::string_view body;
    std::string_view outcome;
  } cases[] = {
      {R"({"model":"gpt-x","choices":[{"message":{"content":"{\"a\":1}","refusal":null},)"
       R"("finish_reason":"stop"}],"usage":{"prompt_tokens":9,"completion_tokens":2}})",
       R"(gpt-x {"a":1} 9/2)"},
      {R"({"choices":[{"message":{"content":"\n```json\n{}\n```\n"}}],)"
       R"("usage":{"prompt_tokens":9.5}})",
       "configured {} 0/0"},
      {R"({"choices":[{"message":{"content":"{}"},"finish_reason":"length"}]})",
       "the response was cut off before it finished (raise max tokens)"},
      {R"({"choices":[{"message":{"content":"{}"},"finish_reason":"content_filter"}]})",
       "the model declined this request"},
      {R"({"choices":[{"message":{"content":null,"refusal":"I can't help"}}]})",
       "the model declined this request: I can't help"},
      {R"({"choices":[{"message":{"content":null}}]})",
       "the model returned invalid JSON: EOF while parsing a value at line 1 column 0"},
      {R"({"model":"gpt-x"})",
       "the model returned invalid JSON: EOF while parsing a value at line 1 column 0"},
      {R"({"choices":[]})",
       "the model returned invalid JSON: EOF while parsing a value at line 1 column 0"},
      {R"({"choices":{"0":{"message":{"content":"{}"}}}})",
       "the model returned invalid JSON: EOF while parsing a value at line 1 column 0"},
      {"<html>", "the model returned invalid JSON: expected value at line 1 column 1"},
  };
  for (const auto& [body, outcome] : cases) {
    EXPECT_EQ(reply_outcome(openai_response(body, "configured")), outcome) << body;
  }
}

}  // namespace
}  // namespace marrowin
