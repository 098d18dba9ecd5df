// What the letter pipeline keeps about how it wrote a letter: the posting's
// requirements and how the letter meets each, the review of the first draft,
// what the revision changed and declined, when and by which model. Stored
// beside the letter and read back from there; every key is required.
//
// `written_at` is text the pipeline fills with `format_time_offset` (ending
// in "+00:00"); the reader takes any text there without checking it.
#pragma once

#include <string>
#include <vector>

#include "core/records/json_extern.h"
#include "core/records/letter_pipeline.h"
#include "core/records/record.h"

namespace marrowin {

struct LetterNotes {
  std::vector<Requirement> requirements;
  Review review;
  std::vector<std::string> changes;
  std::vector<std::string> declined;
  std::string written_at;
  std::string model;
};

template <>
struct RecordOf<LetterNotes> {
  static constexpr std::string_view name = "LetterNotes";
  static constexpr auto fields = std::tuple{
      field("requirements", &LetterNotes::requirements), field("review", &LetterNotes::review),
      field("changes", &LetterNotes::changes),           field("declined", &LetterNotes::declined),
      field("written_at", &LetterNotes::written_at),     field("model", &LetterNotes::model)};
};

// Its JSON code is compiled once, in letter_notes.cpp.
MARROWIN_EXTERN_JSON_CODE(LetterNotes);

}  // namespace marrowin
