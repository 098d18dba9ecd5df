#include "docs/letter_checks.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/base/ascii.h"
#include "core/base/unicode.h"
#include "core/base/utf8.h"
#include "docs/finding_text.h"
#include "docs/unicode_text.h"

namespace marrowin {
namespace {

constexpr std::array<std::string_view, 22> kStockPhrases{"i am passionate about",
                                                         "i'm passionate about",
                                                         "great fit",
                                                         "perfect fit",
                                                         "leverage my",
                                                         "hit the ground running",
                                                         "drive results",
                                                         "synergy",
                                                         "synergies",
                                                         "team player",
                                                         "think outside the box",
                                                         "go-getter",
                                                         "self-starter",
                                                         "results-driven",
                                                         "detail-oriented",
                                                         "dynamic environment",
                                                         "fast-paced environment",
                                                         "to whom it may concern",
                                                         "i believe i would",
                                                         "i think i could",
                                                         "proven track record",
                                                         "excited to apply"};

// Openers and sign-offs of a letter that are capitalised without naming
// anything.
constexpr std::array<std::string_view, 31> kLetterSkipWords{
    "Dear",     "Kind",   "Best",  "Regards", "Sincerely", "Thank", "Thanks", "Hiring",
    "Manager",  "Hello",  "Your",  "Our",     "You",       "Since", "When",   "While",
    "What",     "That",   "These", "Those",   "Having",    "Today", "Here",   "Most",
    "Recently", "Before", "After", "Because", "Both",      "Each",  "Every"};

// Words by which a clause speaks of the writer's own doing.
constexpr std::array<std::string_view, 9> kClaimWords{"I",   "my",  "My",   "me",  "Me",
                                                      "I'm", "I'd", "I've", "I'll"};

// What ends a clause around a name: the claim words count only on its side.
constexpr std::array<std::string_view, 4> kClauseMarks{",", ":", ";", "—"};

constexpr std::array<std::string_view, 3> kDashes{"—", " – ", " -- "};

constexpr std::size_t kLongLetterWords = 381;
constexpr std::size_t kShortLetterWords = 149;

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

template <std::size_t N>
bool is_one_of(std::string_view word, const std::array<std::string_view, N>& list) {
  return std::ranges::find(list, word) != list.end();
}

// Sentences end right after a ".", "!" or "?" that closes the text or stands
// before white space; the white space opens the next sentence.
std::vector<std::string_view> sentences(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '.' && c != '!' && c != '?')
      continue;
    if (i + 1 < text.size() && !is_ascii_white_space(text[i + 1]))
      continue;
    out.push_back(text.substr(start, i + 1 - start));
    start = i + 1;
  }
  if (start < text.size())
    out.push_back(text.substr(start));
  return out;
}

// The part of the sentence between the clause marks nearest to the term on
// either side.
std::string_view clause_around(std::string_view sentence, std::size_t begin, std::size_t end) {
  std::size_t clause_begin = 0;
  std::size_t clause_end = sentence.size();
  for (std::string_view mark : kClauseMarks) {
    const std::size_t before = sentence.substr(0, begin).rfind(mark);
    if (before != std::string_view::npos)
      clause_begin = std::max(clause_begin, before + mark.size());
    const std::size_t after = sentence.find(mark, end);
    if (after != std::string_view::npos)
      clause_end = std::min(clause_end, after);
  }
  return sentence.substr(clause_begin, clause_end - clause_begin);
}

bool is_word_char(std::string_view text, std::size_t offset) {
  return text[offset] == '\'' || is_letter_or_digit_at(text, offset);
}

// Words are runs of letters, digits and apostrophes, so "I'm" is one word
// and "me," another.
bool has_claim_word(std::string_view clause) {
  std::size_t word_begin = 0;
  std::size_t offset = 0;
  while (offset <= clause.size()) {
    if (offset < clause.size() && is_word_char(clause, offset)) {
      offset += utf8_char_at(clause, offset).length;
      continue;
    }
    if (is_one_of(clause.substr(word_begin, offset - word_begin), kClaimWords))
      return true;
    offset += offset < clause.size() ? utf8_char_at(clause, offset).length : 1;
    word_begin = offset;
  }
  return false;
}

bool is_letter_skip_word(std::string_view term) {
  return is_name_term_skip_word(term) || is_one_of(term, kLetterSkipWords);
}

void check_numbers(LetterReviewContext& context, std::string_view path, std::string_view text) {
  for (const std::string& token : extract_metrics(text)) {
    if (!context.known_numbers.contains(token)) {
      context.findings.push_back(make_finding(
          Severity::Block, path, quoted(token) + " isn't in your profile or the posting."));
    }
  }
}

// The message for a name that the profile lacks, or nothing when the name
// passes: a name from the posting is only questioned where the letter claims
// it for the writer.
std::optional<std::string> name_message(const LetterReviewContext& context, std::string_view term,
                                        std::string_view lower, bool claimed) {
  if (contains(context.posting, lower)) {
    if (!claimed)
      return std::nullopt;
    return quoted(term) +
           " comes from the posting, not your profile. Keep it only if you've "
           "really used it.";
  }
  return quoted(term) + " isn't in your profile or the posting. Keep it only if it's true.";
}

void check_names(LetterReviewContext& context, std::string_view path, std::string_view text,
                 Claim claim) {
  std::vector<std::string> seen;
  for (std::string_view sentence : sentences(text)) {
    name_term_regex().for_each_match(sentence, [&](const Pattern::Match& match) {
      const std::string_view term = match.group(0);
      const bool claimed = claim == Claim::Always ||
                           has_claim_word(clause_around(sentence, match.begin(), match.end()));
      // A term that opens its sentence is capitalised for that reason alone.
      if (trim_white_space(sentence.substr(0, match.begin())).empty() || is_letter_skip_word(term))
        return;
      std::string lower = full_lowercase(term);
      if (std::ranges::find(context.company_words, lower) != context.company_words.end() ||
          std::ranges::find(seen, lower) != seen.end())
        return;
      seen.push_back(lower);
      if (contains(context.corpus, lower))
        return;
      if (auto message = name_message(context, term, lower, claimed))
        context.findings.push_back(make_finding(Severity::Warn, path, std::move(*message)));
    });
  }
}

void check_dashes(LetterReviewContext& context, std::string_view path, std::string_view text) {
  if (std::ranges::any_of(kDashes, [&](std::string_view dash) { return contains(text, dash); })) {
    context.findings.push_back(
        make_finding(Severity::Warn, path,
                     "Swap the dash for a comma or a full stop. Dashes read as machine-written."));
  }
}

void check_stock_phrases(LetterReviewContext& context, std::string_view path,
                         std::string_view text) {
  const std::string lower = full_lowercase(text);
  for (std::string_view phrase : kStockPhrases) {
    if (contains(lower, phrase)) {
      context.findings.push_back(
          make_finding(Severity::Warn, path,
                       quoted(phrase) + " is a stock phrase. Show it with an example instead."));
    }
  }
}

std::optional<std::string> length_message(std::size_t words) {
  if (words >= kLongLetterWords)
    return std::to_string(words) +
           " words. Aim for 250 to 350 so it stays on one page and gets read.";
  if (words >= 1 && words <= kShortLetterWords)
    return std::to_string(words) +
           " words. A little more detail on what you'd do in this role would help.";
  return std::nullopt;
}

// The posting is read line by line, as the profile is read field by field,
// so that a number closing one line keeps the line break out of its token.
void add_posting_numbers(MetricSet& numbers, std::string_view posting) {
  std::size_t start = 0;
  while (start <= posting.size()) {
    std::size_t end = posting.find('\n', start);
    if (end == std::string_view::npos)
      end = posting.size();
    for (std::string& token : extract_metrics(posting.substr(start, end - start)))
      numbers.insert(std::move(token));
    start = end + 1;
  }
}

std::size_t word_count(std::string_view text) {
  return split_white_space(text).size();
}

}  // namespace

LetterReviewContext letter_review_context(const LetterDoc& letter, const Profile& profile,
                                          std::string_view posting, std::string_view company) {
  LetterReviewContext context{.corpus = profile_corpus(profile),
                              .posting = full_lowercase(posting),
                              .known_numbers = profile_metrics(profile),
                              .company_words = {},
                              .english = letter.lang == "en" || letter.lang.empty(),
                              .findings = {}};
  add_posting_numbers(context.known_numbers, posting);
  for (std::string_view word : split_white_space(company))
    context.company_words.push_back(full_lowercase(word));
  return context;
}

void review_letter_field(LetterReviewContext& context, std::string_view path, std::string_view text,
                         Claim claim) {
  check_numbers(context, path, text);
  if (context.english)
    check_names(context, path, text, claim);
  check_dashes(context, path, text);
  check_stock_phrases(context, path, text);
}

std::vector<GateFinding> review_letter(const LetterDoc& letter, const Profile& profile,
                                       std::string_view posting, std::string_view company) {
  LetterReviewContext context = letter_review_context(letter, profile, posting, company);
  review_letter_field(context, "subject", letter.subject, Claim::OnlyWithClaimWord);
  review_letter_field(context, "salutation", letter.salutation, Claim::OnlyWithClaimWord);
  review_letter_field(context, "opening", letter.opening, Claim::OnlyWithClaimWord);
  for (std::size_t i = 0; i < letter.highlights.size(); ++i)
    review_letter_field(context, "highlights." + std::to_string(i), letter.highlights[i],
                        Claim::Always);
  for (std::size_t i = 0; i < letter.body.size(); ++i)
    review_letter_field(context, "body." + std::to_string(i), letter.body[i],
                        Claim::OnlyWithClaimWord);
  if (auto message = length_message(letter_word_count(letter)))
    context.findings.push_back(make_finding(Severity::Warn, "length", std::move(*message)));
  return std::move(context.findings);
}

std::size_t letter_word_count(const LetterDoc& letter) {
  std::size_t words = word_count(letter.opening);
  for (const std::string& highlight : letter.highlights)
    words += word_count(highlight);
  for (const std::string& paragraph : letter.body)
    words += word_count(paragraph);
  return words;
}

}  // namespace marrowin
