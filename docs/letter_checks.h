// The letter checks: the letter review's fixed rules, which test a cover
// letter against what the profile and the job posting support before it is
// previewed or exported. (The AI's review pass of a draft is another thing:
// ai/cover/letter_review.h.)
// Numbers that neither supports are block findings; names the profile lacks,
// dashes, stock phrases and a length far from the target are warnings.
//
//   std::vector<GateFinding> issues =
//       review_letter(letter, profile, posting_text, job.company);
//   issues[0].path;  // "highlights.1"
//   std::size_t words = letter_word_count(letter);
//
// The posting text is the job's title, company, location and description
// joined by line feeds. The review never fails.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/document_results.h"
#include "core/records/letter_doc.h"
#include "core/records/profile.h"
#include "docs/factgate.h"

namespace marrowin {

// What every field of one letter is tested against, built once per review.
struct LetterReviewContext {
  std::string corpus;   // profile_corpus of the profile
  std::string posting;  // the posting text, lower-cased
  MetricSet known_numbers;
  std::vector<std::string> company_words;  // lower-cased
  bool english = true;                     // names are only judged in English letters
  std::vector<GateFinding> findings;
};

LetterReviewContext letter_review_context(const LetterDoc& letter, const Profile& profile,
                                          std::string_view posting, std::string_view company);

// Whether the letter writes of the candidate's own doing in this field, even
// without "I" or "my": the highlights always do.
enum class Claim { OnlyWithClaimWord, Always };

// Appends the number, name, dash and stock-phrase findings of one field.
void review_letter_field(LetterReviewContext& context, std::string_view path, std::string_view text,
                         Claim claim);

std::vector<GateFinding> review_letter(const LetterDoc& letter, const Profile& profile,
                                       std::string_view posting, std::string_view company);

// Words (runs of non-white-space) of the opening, the highlights and the body.
std::size_t letter_word_count(const LetterDoc& letter);

}  // namespace marrowin
