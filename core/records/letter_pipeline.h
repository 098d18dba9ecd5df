// The AI's answers in the three stages of writing a cover letter, and the
// event that announces each stage.
//
// The draft and the revision stage answer with a `Draft`, whose every key may
// be left out (the draft stage gives no `changes` or `declined`); the review
// stage answers with a `Review`. `Requirement`, `Review` and `Finding` need
// every key. `status`, `verdict` and `area` are plain text: the AI's words are
// kept whatever they are.
//
//   Draft draft = TRY(read_value<Draft>(reply));
//   emit("letter://progress", to_json_text(StageEvent{job_id, LetterStage::Reviewing}));
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records/json_extern.h"
#include "core/records/record.h"

namespace marrowin {

struct Requirement {
  std::string requirement;
  std::string status;  // "matched", "bridged" and "gap" are offered to the AI
  std::string evidence;
};

template <>
struct RecordOf<Requirement> {
  static constexpr std::string_view name = "Requirement";
  static constexpr auto fields =
      std::tuple{field("requirement", &Requirement::requirement),
                 field("status", &Requirement::status), field("evidence", &Requirement::evidence)};
};

struct Draft {
  std::string language;  // ISO 639-1 code of the posting's language
  std::vector<std::string> recipient;
  std::string subject;
  std::string salutation;
  std::string opening;
  std::vector<std::string> highlights;
  std::vector<std::string> body;
  std::string closing;
  std::vector<Requirement> requirements;
  std::vector<std::string> changes;   // revision only
  std::vector<std::string> declined;  // revision only
};

template <>
struct RecordOf<Draft> {
  static constexpr std::string_view name = "Draft";
  static constexpr auto fields =
      std::tuple{field("language", &Draft::language, Reading::Default),
                 field("recipient", &Draft::recipient, Reading::Default),
                 field("subject", &Draft::subject, Reading::Default),
                 field("salutation", &Draft::salutation, Reading::Default),
                 field("opening", &Draft::opening, Reading::Default),
                 field("highlights", &Draft::highlights, Reading::Default),
                 field("body", &Draft::body, Reading::Default),
                 field("closing", &Draft::closing, Reading::Default),
                 field("requirements", &Draft::requirements, Reading::Default),
                 field("changes", &Draft::changes, Reading::Default),
                 field("declined", &Draft::declined, Reading::Default)};
};

struct Finding {
  std::string area;
  std::string quote;  // empty when the point is about something missing
  std::string problem;
  std::string suggestion;
};

template <>
struct RecordOf<Finding> {
  static constexpr std::string_view name = "Finding";
  static constexpr auto fields =
      std::tuple{field("area", &Finding::area), field("quote", &Finding::quote),
                 field("problem", &Finding::problem), field("suggestion", &Finding::suggestion)};
};

struct Review {
  std::string verdict;  // "ready", "minor_fixes" and "needs_work" are offered to the AI
  std::string overall;
  std::vector<Finding> findings;
};

template <>
struct RecordOf<Review> {
  static constexpr std::string_view name = "Review";
  static constexpr auto fields =
      std::tuple{field("verdict", &Review::verdict), field("overall", &Review::overall),
                 field("findings", &Review::findings)};
};

// Its JSON code is compiled once, in letter_pipeline.cpp.
MARROWIN_EXTERN_JSON_CODE(Review);

enum class LetterStage { Drafting, Reviewing, Revising };

template <>
struct EnumOf<LetterStage> {
  static constexpr std::array<std::string_view, 3> names{"drafting", "reviewing", "revising"};
};

// The payload of "letter://progress", sent just before a stage's AI call.
struct StageEvent {
  std::int64_t job_id = 0;
  LetterStage stage = LetterStage::Drafting;
};

template <>
struct RecordOf<StageEvent> {
  static constexpr std::string_view name = "StageEvent";
  static constexpr auto fields =
      std::tuple{field("job_id", &StageEvent::job_id), field("stage", &StageEvent::stage)};
};

}  // namespace marrowin
