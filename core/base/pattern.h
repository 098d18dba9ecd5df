// Regular expressions on PCRE2, for the text utilities and the document checks.
//
// Every pattern is compiled for UTF-8 with Unicode classes and boundaries
// (\s, \d, \w and \b see all of Unicode; (?i) folds case by Unicode), and
// matching is leftmost-first. Text from outside may hold ill-formed UTF-8:
// such bytes match nothing, no match spans them, and they never make a
// search fail. Each byte of a text is checked for UTF-8 once per pass, so a
// pass costs time in proportion to the text plus the matching itself.
//
// The program's fixed patterns are compiled once, on first use, and shared by
// all threads:
//
//   const Pattern& tags = constant_pattern<"<[^>]+>">();
//   std::string plain = tags.replace_all(std::move(html), "");
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/temporary_string.h"

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

namespace marrowin {

class Pattern {
 public:
  // Compiles `source`; nothing when it is not a valid pattern.
  static std::optional<Pattern> compile(std::string_view source);

  // One match: group 0 is the whole match; a group that took no part is
  // empty. Valid until the search that found it goes on.
  class Match {
   public:
    std::string_view group(std::size_t index) const;
    // Offsets of the whole match in the subject.
    std::size_t begin() const { return offsets_[0]; }
    std::size_t end() const { return offsets_[1]; }

   private:
    friend class Pattern;
    Match(std::string_view subject, const std::size_t* offsets, std::size_t count)
        : subject_(subject), offsets_(offsets), count_(count) {}
    std::string_view subject_;
    const std::size_t* offsets_;
    std::size_t count_;
  };

  class Cursor;

  // Whether the pattern matches anywhere in `subject`.
  bool search(std::string_view subject) const;

  // Calls `visit` with every non-overlapping match, left to right.
  void for_each_match(std::string_view subject,
                      const std::function<void(const Match&)>& visit) const;

  // Replaces every non-overlapping match by what `replacement` gives for it.
  // A text without a match is handed back as it came, not copied.
  std::string replace_all(std::string text,
                          const std::function<std::string(const Match&)>& replacement) const;
  // The same with one literal replacement text.
  std::string replace_all(std::string text, std::string_view replacement) const;

 private:
  struct Free {
    void operator()(pcre2_real_code_8* code) const;
  };
  explicit Pattern(pcre2_real_code_8* code) : code_(code) {}

  std::unique_ptr<pcre2_real_code_8, Free> code_;
};

// Successive searches of one pattern in one subject, each from an offset
// that is not below the one before, so that no byte is checked twice.
class Pattern::Cursor {
 public:
  // `pattern` and `subject` must outlive the cursor.
  Cursor(const Pattern& pattern, std::string_view subject);
  Cursor(const Pattern&& pattern, std::string_view subject) = delete;
  template <TemporaryString Text>
  Cursor(const Pattern& pattern, Text&& subject) = delete;
  ~Cursor();
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  // The leftmost match that starts at or after `from`.
  std::optional<Match> next(std::size_t from);

  // Where a walk goes on after `match`: its end, or one character further
  // when it is empty, so that the walk never stands still.
  std::size_t after(const Match& match) const;

 private:
  // Finds the run of well-formed UTF-8 that holds `from`, moving forwards.
  void reach(std::size_t from);

  struct FreeData {
    void operator()(pcre2_real_match_data_8* data) const;
  };

  const pcre2_real_code_8* code_;
  std::string_view subject_;
  std::unique_ptr<pcre2_real_match_data_8, FreeData> data_;
  std::vector<std::size_t> offsets_;
  // The run of well-formed UTF-8 being searched, ended by an ill-formed
  // byte or the end of the subject.
  std::size_t run_begin_ = 0;
  std::size_t run_end_ = 0;
  bool run_known_ = false;
};

// A pattern text usable as a template argument.
template <std::size_t N>
struct PatternText {
  constexpr PatternText(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i)
      chars[i] = text[i];
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
  char chars[N];
};

// A fixed pattern of the program that does not compile, or a pattern built
// from a name that is not UTF-8, is a fault of the program: it stops with
// `message`.
[[noreturn]] void stop_on_bad_pattern(std::string_view message);

// A fixed pattern of the program, compiled once under a one-time
// initialisation.
template <PatternText source>
const Pattern& constant_pattern() {
  // Kept for the life of the program and never destroyed, so that a thread
  // still converting text while the program exits never sees it freed.
  static const Pattern* const pattern = [] {
    auto compiled = Pattern::compile(source.view());
    if (!compiled)
      stop_on_bad_pattern(source.view());
    return new Pattern(std::move(*compiled));
  }();
  return *pattern;
}

}  // namespace marrowin
