#include "ai/prompts/extraction_prompt.h"

#include "ai/prompts/schema_builders.h"
#include "ai/prompts/tagged_data.h"

namespace marrowin {

namespace {

constexpr std::string_view kExtractionBrief =
    "You convert a resume into a structured candidate profile. Copy facts exactly as written: "
    "names, titles, dates, numbers and skills. Do not embellish, infer seniority, or add anything "
    "that is not in the resume. Leave a field empty when the resume does not state it. Each "
    "highlight is one bullet from the resume, lightly cleaned of formatting only.";

constexpr std::string_view kExtractionTask = "Extract the profile.";

}  // namespace

Prompt profile_extraction_prompt(std::string_view resume_text) {
  Prompt prompt;
  prompt.system.append(kExtractionBrief).append("\n\n").append(kTaggedDataGuard);
  prompt.user.append(data_block("resume", resume_text)).append("\n\n").append(kExtractionTask);
  return prompt;
}

JsonValue profile_schema() {
  const JsonValue text = text_schema();
  const JsonValue texts = text_list_schema();
  return closed_object_schema({
      {"name", text},
      {"email", text},
      {"headline", text},
      {"location", text},
      {"summary", text},
      {"links", texts},
      {"experience", list_schema(closed_object_schema({{"company", text},
                                                       {"title", text},
                                                       {"location", text},
                                                       {"start", text},
                                                       {"end", text},
                                                       {"highlights", texts}}))},
      {"education",
       list_schema(closed_object_schema(
           {{"institution", text}, {"degree", text}, {"start", text}, {"end", text}}))},
      {"skills", texts},
      {"languages", list_schema(closed_object_schema({{"name", text}, {"level", text}}))},
  });
}

}  // namespace marrowin
