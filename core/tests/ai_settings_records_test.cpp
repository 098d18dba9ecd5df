// The AI provider, its configuration and the settings answer: the written
// forms, the argument and stored-text readers, and their error texts.
#include <gtest/gtest.h>

#include "core/records/ai_settings.h"
#include "core/records/json_io.h"
#include "core/tests/record_outcome.h"

namespace marrowin {
namespace {

using namespace test;

constexpr std::string_view kUnknownProvider =
    "expected one of `anthropic`, `openai`, `openrouter`, `ollama`";

TEST(AiSettingsWriter, WritesConfigAndKeyFlagsInDeclaredOrder) {
  AiSettings settings{
      LlmConfig{Provider::OpenAi, "m", std::nullopt, std::nullopt},
      {{Provider::Anthropic, false}, {Provider::OpenAi, true}, {Provider::OpenRouter, false}}};
  EXPECT_EQ(to_json_text(settings),
            R"({"config":{"provider":"openai","model":"m","base_url":null,"effort":null},)"
            R"("keys":[["anthropic",false],["openai",true],["openrouter",false]]})");
  EXPECT_EQ(json_text(to_json_value(settings)),
            R"({"config":{"base_url":null,"effort":null,"model":"m","provider":"openai"},)"
            R"("keys":[["anthropic",false],["openai",true],["openrouter",false]]})");

  settings.config.reset();
  settings.keys.clear();
  EXPECT_EQ(to_json_text(settings), R"({"config":null,"keys":[]})");

  const LlmConfig full{Provider::Ollama, "llama", "http://127.0.0.1:11434/", "high"};
  EXPECT_EQ(to_json_text(full),
            R"({"provider":"ollama","model":"llama","base_url":"http://127.0.0.1:11434/",)"
            R"("effort":"high"})");
  EXPECT_EQ(to_json_value(Provider::OpenRouter), JsonValue("openrouter"));
}

TEST(LlmConfigReader, ObjectAndArrayForms) {
  const Case cases[] = {
      {R"({"provider":"ollama","model":"m"})",
       R"(ok: {"provider":"ollama","model":"m","base_url":null,"effort":null})"},
      {R"({"provider":"openai","model":"m","base_url":null})",
       R"(ok: {"provider":"openai","model":"m","base_url":null,"effort":null})"},
      {R"({"provider":"openai","model":"","base_url":"","effort":""})",
       R"(ok: {"provider":"openai","model":"","base_url":"","effort":""})"},
      {R"({"provider":{"openrouter":null},"model":"m","Model":1,"extra":[{"x":null}]})",
       R"(ok: {"provider":"openrouter","model":"m","base_url":null,"effort":null})"},
      // `model` sorts before `provider`, so its fault is the one reported.
      {R"({"provider":5,"model":7})", "invalid type: integer `7`, expected a string"},
      {"{}", "missing field `provider`"},
      {R"({"model":"m"})", "missing field `provider`"},
      {R"({"provider":"openai"})", "missing field `model`"},
      {R"({"provider":"openai","model":null})", "invalid type: null, expected a string"},
      {R"({"provider":"openai","model":"m","base_url":5})",
       "invalid type: integer `5`, expected a string"},
      {R"({"provider":"openai","model":"m","effort":false})",
       "invalid type: boolean `false`, expected a string"},
      {R"({"provider":"OpenAI","model":"m"})",
       "unknown variant `OpenAI`, " + std::string(kUnknownProvider)},
      {R"({"provider":{"openai":null,"ollama":null},"model":"m"})",
       "invalid value: map, expected map with a single key"},
      {R"({"provider":{"openai":1},"model":"m"})", "invalid type: integer `1`, expected unit"},
      {R"({"provider":3,"model":"m"})", "invalid type: integer `3`, expected string or map"},
      {R"(["anthropic","m"])",
       R"(ok: {"provider":"anthropic","model":"m","base_url":null,"effort":null})"},
      {R"(["anthropic","m","https://a.test"])",
       R"(ok: {"provider":"anthropic","model":"m","base_url":"https://a.test","effort":null})"},
      {R"(["anthropic","m",null,"low"])",
       R"(ok: {"provider":"anthropic","model":"m","base_url":null,"effort":"low"})"},
      {R"(["anthropic"])", "invalid length 1, expected struct LlmConfig with 4 elements"},
      {"[]", "invalid length 0, expected struct LlmConfig with 4 elements"},
      {R"(["anthropic","m",null,null,null])", "invalid length 5, expected fewer elements in array"},
      {R"("openai")", R"(invalid type: string "openai", expected struct LlmConfig)"},
      {"null", "invalid type: null, expected struct LlmConfig"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(value_outcome<LlmConfig>(c.input), c.outcome) << c.input;
}

TEST(LlmConfigTextReader, DuplicatesPositionsAndTrailingText) {
  const Case cases[] = {
      {"\n{ \"provider\" : \"openai\",\n  \"model\" : \"m\" }\r\n",
       R"(ok: {"provider":"openai","model":"m","base_url":null,"effort":null})"},
      {R"(["openai","m"])",
       R"(ok: {"provider":"openai","model":"m","base_url":null,"effort":null})"},
      {R"({"provider":"openai","model":"a","model":"b"})",
       "duplicate field `model` at line 1 column 42"},
      {R"({"provider":"openai","model":"m","base_url":null,"base_url":null})",
       "duplicate field `base_url` at line 1 column 61"},
      {R"({"provider":"openai"})", "missing field `model` at line 1 column 21"},
      {R"({"provider":"OpenAI","model":"m"})",
       "unknown variant `OpenAI`, " + std::string(kUnknownProvider) + " at line 1 column 21"},
      {R"(["openai"])",
       "invalid length 1, expected struct LlmConfig with 4 elements at line 1 column 10"},
      {R"(["openai","m",null,null,1])", "trailing characters at line 1 column 25"},
      {R"({"provider":"openai","model":"m"}x)", "trailing characters at line 1 column 34"},
      {R"({"provider":"openai","model":"m","extra":[1,]})", "trailing comma at line 1 column 45"},
      {"", "EOF while parsing a value at line 1 column 0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(text_outcome<LlmConfig>(c.input), c.outcome) << c.input;
}

TEST(LlmConfigRoundTrip, StoredTextReadsBackEqual) {
  const LlmConfig configs[] = {
      {Provider::Anthropic, "claude", std::nullopt, std::nullopt},
      {Provider::OpenAi, "", "", ""},
      {Provider::OpenRouter, "a/b \"q\"", "https://example.test/v1", "medium"},
      {Provider::Ollama, "llama\n3", "http://127.0.0.1:11434", std::nullopt},
  };
  for (const auto& config : configs) {
    const std::string text = to_json_text(config);
    auto read = read_text<LlmConfig>(text);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(*read, config) << text;
    auto taken = arg_outcome<LlmConfig>(text, "config", "save_ai_settings");
    EXPECT_EQ(taken, "ok: " + text);
  }
}

TEST(AiSettingsArguments, ConfigAndProvider) {
  EXPECT_EQ(arg_outcome<LlmConfig>(R"({"provider":"openai"})", "config", "save_ai_settings"),
            "invalid args `config` for command `save_ai_settings`: missing field `model`");
  EXPECT_EQ(arg_outcome<Provider>(R"("ollama")", "provider", "delete_api_key"), R"(ok: "ollama")");
  EXPECT_EQ(arg_outcome<Provider>(R"({"anthropic":null})", "provider", "delete_api_key"),
            R"(ok: "anthropic")");
  EXPECT_EQ(arg_outcome<Provider>(R"("Ollama")", "provider", "delete_api_key"),
            "invalid args `provider` for command `delete_api_key`: unknown variant `Ollama`, " +
                std::string(kUnknownProvider));

  const JsonValue no_args = JsonValue::object();
  auto config = take_arg<LlmConfig>(no_args, "config", "save_ai_settings");
  ASSERT_FALSE(config);
  EXPECT_EQ(config.error(),
            "invalid args `config` for command `save_ai_settings`: "
            "command save_ai_settings missing required key config");
  auto provider = take_arg<Provider>(no_args, "provider", "delete_api_key");
  ASSERT_FALSE(provider);
  EXPECT_EQ(provider.error(),
            "invalid args `provider` for command `delete_api_key`: "
            "command delete_api_key missing required key provider");
}

}  // namespace
}  // namespace marrowin
