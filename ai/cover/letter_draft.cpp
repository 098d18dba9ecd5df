#include "ai/cover/letter_draft.h"

#include <string>

#include "ai/cover/letter_context.h"
#include "ai/cover/letter_writer_texts.h"
#include "ai/prompts/schema_builders.h"

namespace marrowin {

namespace {

constexpr std::string_view kDraftTask =
    "Write the cover letter, and list every requirement the posting states with how the letter "
    "handles it.";

}  // namespace

Prompt draft_prompt(const Profile& profile, const JobRecord& job,
                    const std::optional<JsonValue>& evaluation) {
  Prompt prompt;
  prompt.system.append(kLetterWriterIntro)
      .append("\n\n")
      .append(kLetterWritingRules)
      .append("\n\n")
      .append(kLetterDataGuard);
  prompt.user.append(letter_context(profile, job, evaluation)).append("\n").append(kDraftTask);
  return prompt;
}

JsonValue letter_properties() {
  const JsonValue requirement = closed_object_schema({
      {"requirement", text_schema()},
      {"status", enum_text_schema({"matched", "bridged", "gap"})},
      {"evidence",
       described(text_schema(), "The profile fact that supports it, or why it's a gap.")},
  });
  return JsonValue{
      {"language",
       described(text_schema(), "ISO 639-1 code of the posting's language, e.g. en, da, de, sv.")},
      {"recipient", described(text_list_schema(),
                              "Address block lines: person or team, company, city if stated.")},
      {"subject", text_schema()},
      {"salutation", text_schema()},
      {"opening", text_schema()},
      {"highlights", text_list_schema()},
      {"body", text_list_schema()},
      {"closing", text_schema()},
      {"requirements",
       described(list_schema(requirement),
                 "Each requirement the posting states and how the letter handles it.")},
  };
}

JsonValue object_schema(JsonValue properties) {
  JsonValue required = JsonValue::array();
  for (const auto& [name, schema] : properties.items())
    required.push_back(name);
  return JsonValue{{"type", "object"},
                   {"properties", std::move(properties)},
                   {"required", std::move(required)},
                   {"additionalProperties", false}};
}

JsonValue draft_schema() {
  return object_schema(letter_properties());
}

}  // namespace marrowin
