#include "core/base/pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdio>
#include <cstdlib>

#include "core/base/utf8.h"

namespace marrowin {
namespace {

// The end of the run of well-formed UTF-8 that starts at `offset`.
std::size_t valid_run_end(std::string_view text, std::size_t offset) {
  while (offset < text.size()) {
    const Utf8Char c = utf8_char_at(text, offset);
    if (c.code_point == kNotAScalar)
      break;
    offset += c.length;
  }
  return offset;
}

}  // namespace

void Pattern::Free::operator()(pcre2_real_code_8* code) const {
  pcre2_code_free(code);
}

void Pattern::Cursor::FreeData::operator()(pcre2_real_match_data_8* data) const {
  pcre2_match_data_free(data);
}

std::optional<Pattern> Pattern::compile(std::string_view source) {
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                                   PCRE2_UTF | PCRE2_UCP, &error_code, &error_offset, nullptr);
  if (code == nullptr)
    return std::nullopt;
  return Pattern(code);
}

std::string_view Pattern::Match::group(std::size_t index) const {
  if (index >= count_)
    return {};
  const std::size_t begin = offsets_[2 * index];
  const std::size_t end = offsets_[2 * index + 1];
  if (begin == PCRE2_UNSET || end < begin)
    return {};
  return subject_.substr(begin, end - begin);
}

Pattern::Cursor::Cursor(const Pattern& pattern, std::string_view subject)
    : code_(pattern.code_.get()),
      subject_(subject),
      data_(pcre2_match_data_create_from_pattern(code_, nullptr)) {
  if (data_)
    offsets_.resize(2 * pcre2_get_ovector_count(data_.get()));
}

Pattern::Cursor::~Cursor() = default;

// Ill-formed bytes match nothing, so no match spans one: each run of
// well-formed UTF-8 is searched on its own, checked here once, and the
// library is told not to check it again on every call (which would make a
// pass over a text with many matches quadratic).
void Pattern::Cursor::reach(std::size_t from) {
  if (!run_known_) {
    run_end_ = valid_run_end(subject_, 0);
    run_known_ = true;
  }
  while (from > run_end_) {
    run_begin_ = run_end_ + 1;
    run_end_ = valid_run_end(subject_, run_begin_);
  }
}

std::optional<Pattern::Match> Pattern::Cursor::next(std::size_t from) {
  if (!data_)
    return std::nullopt;
  while (from <= subject_.size()) {
    reach(from);
    const std::string_view run = subject_.substr(run_begin_, run_end_ - run_begin_);
    const int found = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(run.data()), run.size(),
                                  from - run_begin_, PCRE2_NO_UTF_CHECK, data_.get(), nullptr);
    if (found >= 0) {
      const std::size_t* in_run = pcre2_get_ovector_pointer(data_.get());
      for (std::size_t i = 0; i < offsets_.size(); ++i) {
        offsets_[i] = in_run[i] == PCRE2_UNSET ? PCRE2_UNSET : run_begin_ + in_run[i];
      }
      return Match(subject_, offsets_.data(), offsets_.size() / 2);
    }
    // No match in this run (or a matching error, a resource limit, which
    // leaves the rest of the run as it is rather than failing): go on past
    // the ill-formed byte that ends it.
    from = run_end_ + 1;
  }
  return std::nullopt;
}

std::size_t Pattern::Cursor::after(const Match& match) const {
  if (match.end() > match.begin())
    return match.end();
  // An empty match at the very end: past it the walk is over.
  if (match.end() >= subject_.size())
    return match.end() + 1;
  return match.end() + utf8_char_at(subject_, match.end()).length;
}

bool Pattern::search(std::string_view subject) const {
  return Cursor(*this, subject).next(0).has_value();
}

void Pattern::for_each_match(std::string_view subject,
                             const std::function<void(const Match&)>& visit) const {
  Cursor cursor(*this, subject);
  for (auto match = cursor.next(0); match; match = cursor.next(cursor.after(*match))) {
    visit(*match);
  }
}

std::string Pattern::replace_all(
    std::string text, const std::function<std::string(const Match&)>& replacement) const {
  std::string out;
  std::size_t copied = 0;
  bool replaced = false;
  for_each_match(text, [&](const Match& match) {
    replaced = true;
    out.append(text, copied, match.begin() - copied);
    out += replacement(match);
    copied = match.end();
  });
  if (!replaced)
    return text;
  out.append(text, copied);
  return out;
}

std::string Pattern::replace_all(std::string text, std::string_view replacement) const {
  return replace_all(std::move(text), [&](const Match&) { return std::string(replacement); });
}

void stop_on_bad_pattern(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::abort();
}

}  // namespace marrowin
