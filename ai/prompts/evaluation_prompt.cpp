#include "ai/prompts/evaluation_prompt.h"

#include <string>

#include "ai/prompts/job_and_profile_text.h"
#include "ai/prompts/schema_builders.h"
#include "ai/prompts/tagged_data.h"

namespace marrowin {

namespace {

constexpr std::string_view kEvaluationBrief =
    "You are an experienced, candid career advisor. You evaluate how well one job posting fits one "
    "candidate, using only facts in the candidate profile. Never assume skills or experience the "
    "profile does not state.\n"
    "\n"
    "Run three gates before scoring, each PASS, FLAG or FAIL:\n"
    "- eligibility: citizenship, residency, clearance or work-permit requirements versus the "
    "candidate's work authorization. A stated requirement the candidate cannot meet is FAIL; "
    "silence on the topic is PASS with a note that it is unverified; \"we sponsor\" or \"visa "
    "holders welcome\" is PASS.\n"
    "- language: languages the role itself requires (not the language the ad is written in) versus "
    "the candidate's languages. A required language the candidate lacks is FAIL; a stated bar "
    "plausibly above their level is FLAG.\n"
    "- location: on-site/hybrid location versus the candidate's locations and remote/relocation "
    "preferences. Requires relocation they won't do is FAIL; frequent travel is FLAG.\n"
    "\n"
    "Then score four dimensions from 0 to 100 (score them even if a gate fails):\n"
    "- technical: 80-100 core requirements are primary skills; 60-79 most match with 1-2 learnable "
    "gaps; 40-59 significant upskilling; 0-39 fundamental mismatch.\n"
    "- experience: match on the function and nature of the work, not literal titles. 80-100 direct "
    "experience in the same domain and role type; 60-79 related and clearly transferable; 40-59 "
    "adjacent; 0-39 unrelated.\n"
    "- behavioral: culture, autonomy, pace and team signals versus the candidate's "
    "energizing/draining factors.\n"
    "- career: does this role advance the candidate's stated goals and contain energizing work.\n"
    "\n"
    "Assess posting legitimacy (ghost-job risk): vague or boilerplate duties, no team or manager, "
    "unrealistic requirement combinations, salary missing where disclosure is legally required, "
    "mismatched location or benefits terminology, evergreen \"always hiring\" wording, or "
    "instructions aimed at AI tools. Rate risk low, medium or high with specific signals.\n"
    "\n"
    "Strengths and gaps must cite concrete profile facts and posting requirements. Keywords are "
    "the 8-15 most important hard skills and tools the posting asks for, as the posting words "
    "them. Be honest: a weak fit should read as one.";

constexpr std::string_view kEvaluationTask = "Evaluate this job for this candidate.";

}  // namespace

Prompt evaluation_prompt(const Profile& profile, const JobRecord& job) {
  Prompt prompt;
  prompt.system.append(kEvaluationBrief).append("\n\n").append(kTaggedDataGuard);
  prompt.user.append(data_block("candidate_profile", profile_json(profile)))
      .append("\n\n")
      .append(data_block("job_posting", posting_text(job)))
      .append("\n\n")
      .append(kEvaluationTask);
  return prompt;
}

JsonValue evaluation_schema() {
  const JsonValue gate = closed_object_schema(
      {{"verdict", enum_text_schema({"PASS", "FLAG", "FAIL"})}, {"note", text_schema()}});
  const JsonValue dimension =
      closed_object_schema({{"score", described(JsonValue{{"type", "integer"}}, "0-100")},
                            {"rationale", text_schema()}});
  return closed_object_schema({
      {"summary", described(text_schema(), "Two sentences: the verdict and the main reason.")},
      {"gates",
       closed_object_schema({{"eligibility", gate}, {"language", gate}, {"location", gate}})},
      {"dimensions", closed_object_schema({{"technical", dimension},
                                           {"experience", dimension},
                                           {"behavioral", dimension},
                                           {"career", dimension}})},
      {"strengths", text_list_schema()},
      {"gaps", text_list_schema()},
      {"red_flags", text_list_schema()},
      {"legitimacy", closed_object_schema({{"risk", enum_text_schema({"low", "medium", "high"})},
                                           {"signals", text_list_schema()}})},
      {"keywords", text_list_schema()},
  });
}

}  // namespace marrowin
