// The short message a candidate sends about an application (a follow-up, a
// reply to the employer, a thank-you after an interview): the prompt with
// the candidate, the job, the application's state and the candidate's notes,
// and the schema of the reply, which reads as a Message.
//
//   FollowUpMessageInput input{.profile = profile, .job = job,
//                              .action = Action::ThankYou, .touches = lines,
//                              .notes = notes, .days_in_status = 3};
//   Prompt prompt = followup_message_request(input);
//   JsonValue schema = followup_schema();
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ai/lib/ai_call.h"
#include "core/json/value_fwd.h"
#include "core/records/followup.h"
#include "core/records/job.h"
#include "core/records/profile.h"

namespace marrowin {

inline constexpr std::string_view kFollowUpSchemaName = "follow_up_message";
inline constexpr std::uint32_t kFollowUpMaxTokens = 4000;

struct FollowUpMessageInput {
  const Profile& profile;
  const JobRecord& job;
  Action action = Action::FollowUp;
  // The earlier follow-ups, one prepared line each, newest first.
  std::vector<std::string> touches;
  // As the candidate entered them.
  std::string notes;
  std::int64_t days_in_status = 0;
};

Prompt followup_message_request(const FollowUpMessageInput& input);

JsonValue followup_schema();

// "{title} at {company} ({start}–{end}): {first three highlights}" for each
// of the first `count` roles, in stored order.
std::vector<std::string> recent_role_lines(const std::vector<Experience>& roles, std::size_t count);

// The status name with a capital first letter: "Applied", "Interview".
std::string status_label(Status status);

}  // namespace marrowin
