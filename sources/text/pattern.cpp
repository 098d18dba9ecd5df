/*
 * Runs PCRE2 patterns over UTF-8 text. Searching, visiting and replacing share one loop,
 * `walk_matches`, which goes through the matches from left to right without overlap and hands the
 * offsets of each to a callback. Those offsets point into match data that the next match
 * overwrites and the end of the walk frees, so they hold only during the callback.
 */
#include "sources/text/pattern.h"

// Must come before pcre2.h, which maps the unsuffixed names to their 8-bit forms by it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdio>
#include <cstdlib>

#include "core/base/utf8.h"

namespace marrowin {
namespace {

using MatchData = std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)>;

MatchData match_data_for(const pcre2_code* code) {
  return MatchData(pcre2_match_data_create_from_pattern(code, nullptr), &pcre2_match_data_free);
}

// Walks the matches of `code` in `subject` from left to right, calling
// `visit` with each; stops early when `visit` answers false.
template <class Visit>
void walk_matches(const pcre2_code* code, std::string_view subject, Visit&& visit) {
  // Without memory for the match data the walk visits nothing, just as when nothing matches.
  MatchData data = match_data_for(code);
  if (!data)
    return;
  const auto* bytes = reinterpret_cast<PCRE2_SPTR>(subject.data());
  std::size_t start = 0;
  // `<=` lets an empty match be found at the very end, and in an empty subject.
  while (start <= subject.size()) {
    const int found = pcre2_match(code, bytes, subject.size(), start, 0, data.get(), nullptr);
    // No match ends the walk; so does a matching error (a resource limit),
    // which leaves the rest of the text as it is rather than failing.
    if (found < 0)
      return;
    const std::size_t* offsets = pcre2_get_ovector_pointer(data.get());
    const std::size_t count = pcre2_get_ovector_count(data.get());
    if (!visit(offsets, count))
      return;
    const std::size_t end = offsets[1];
    if (end > offsets[0]) {
      start = end;
    } else if (end < subject.size()) {
      // An empty match: step over one character so that the walk moves on.
      start = end + utf8_char_at(subject, end).length;
    } else {
      return;
    }
  }
}

}  // namespace

void Pattern::Free::operator()(pcre2_real_code_8* code) const {
  pcre2_code_free(code);
}

std::optional<Pattern> Pattern::compile(std::string_view source) {
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  // PCRE2_MATCH_INVALID_UTF lets a subject hold bytes that are not UTF-8: no match spans them, and
  // they cause no error.
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                                   PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &error_code,
                                   &error_offset, nullptr);
  if (code == nullptr)
    return std::nullopt;
  return Pattern(code);
}

std::string_view Pattern::Match::group(std::size_t index) const {
  if (index >= count_)
    return {};
  const std::size_t begin = offsets_[2 * index];
  const std::size_t end = offsets_[2 * index + 1];
  // A group that took no part in the match reads as empty, like one that matched nothing.
  if (begin == PCRE2_UNSET || end < begin)
    return {};
  return subject_.substr(begin, end - begin);
}

bool Pattern::search(std::string_view subject) const {
  bool found = false;
  walk_matches(code_.get(), subject, [&](const std::size_t*, std::size_t) {
    found = true;
    return false;
  });
  return found;
}

void Pattern::for_each_match(std::string_view subject,
                             const std::function<void(const Match&)>& visit) const {
  walk_matches(code_.get(), subject, [&](const std::size_t* offsets, std::size_t count) {
    visit(Match(subject, offsets, count));
    return true;
  });
}

std::string Pattern::replace_all(
    std::string text, const std::function<std::string(const Match&)>& replacement) const {
  // `copied` is the end of the last match, so each round adds the gap before a match, then its
  // replacement. With "x*" replaced by "-", "ab" matches empty at 0, 1 and 2 and becomes "-a-b-".
  std::string out;
  std::size_t copied = 0;
  bool replaced = false;
  walk_matches(code_.get(), text, [&](const std::size_t* offsets, std::size_t count) {
    replaced = true;
    out.append(text, copied, offsets[0] - copied);
    out += replacement(Match(text, offsets, count));
    copied = offsets[1];
    return true;
  });
  if (!replaced)
    return text;
  out.append(text, copied);
  return out;
}

// The replacement goes in literally: "$1" stays "$1".
std::string Pattern::replace_all(std::string text, std::string_view replacement) const {
  return replace_all(std::move(text), [&](const Match&) { return std::string(replacement); });
}

void stop_on_bad_pattern(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::abort();
}

}  // namespace marrowin
