#include "sources/text/tidy_lines.h"

#include <cstring>

#include "core/base/utf8.h"
#include "sources/text/byte_scan.h"
#include "sources/text/pattern_classes.h"

namespace marrowin {
namespace {

using byte_scan::Word;

// A trimmed line as the blank-line pattern sees it: "\s" also takes
// U+180E, which trimming leaves, so a line of such characters is blank
// there and text everywhere else.
enum class LineKind { Empty, OnlyPatternSpace, Text };

LineKind kind_of(std::string_view line) {
  if (line.empty())
    return LineKind::Empty;
  // Trimming took every ASCII character that "\s" matches.
  if (static_cast<unsigned char>(line.front()) < 0x80)
    return LineKind::Text;
  for (std::size_t at = 0; at < line.size();) {
    const Utf8Char c = utf8_char_at(line, at);
    if (c.code_point == kNotAScalar || !is_pattern_space(c.code_point))
      return LineKind::Text;
    at += c.length;
  }
  return LineKind::OnlyPatternSpace;
}

// The length of the space, tab or no-break space at `at`, or 0.
std::size_t collapsible_space_at(std::string_view text, std::size_t at) {
  const char c = text[at];
  if (c == ' ' || c == '\t')
    return 1;
  return c == '\xC2' && at + 1 < text.size() && text[at + 1] == '\xA0' ? 2 : 0;
}

// Where in a word a run of spaces may start: a tab, the lead byte of a
// no-break space, or a space before one of these or before another space
// (or at the word's end, where the next word is not in sight).
Word possible_runs(Word word) {
  using namespace byte_scan;
  const Word spaces = equal_to(word, ' ');
  const Word others = equal_to(word, '\t') | equal_to(word, 0xC2);
  return others | (spaces & before_marked(spaces | others));
}

// Takes the trimmed lines one by one and writes their joined result.
class LineWriter {
 public:
  LineWriter(std::string& out, std::size_t capacity) : out_(out) {
    // Whole words are copied, so there is room for one past the end.
    out_.resize(capacity + sizeof(Word));
  }

  // `last`: no line follows (no line feed after it, or only the text's
  // final one).
  void line(std::string_view line, bool last) {
    const LineKind kind = kind_of(line);
    const bool blank = kind != LineKind::Text;
    switch (run_) {
      case Run::None:
        // A blank run starts with an empty line after a line feed.
        if (kind == LineKind::Empty && !first_ && !last)
          run_ = Run::HeldEmptyLine;
        else
          yield(line);
        break;
      case Run::HeldEmptyLine:
        yield("");
        if (blank && !last) {
          run_ = Run::Absorbing;  // the run, however long, is that one empty line
        } else {
          yield(line);
          run_ = Run::None;
        }
        break;
      case Run::Absorbing:
        if (!blank || last) {
          yield(line);
          run_ = Run::None;
        }
        break;
    }
    first_ = false;
  }

  void finish() { out_.resize(write_); }

 private:
  enum class Run { None, HeldEmptyLine, Absorbing };

  // Joins the lines, leaving out the empty ones at either end.
  void yield(std::string_view line) {
    if (started_)
      ++breaks_;
    if (line.empty())
      return;
    std::memset(out_.data() + write_, '\n', breaks_);
    write_ += breaks_;
    breaks_ = 0;
    started_ = true;
    write_collapsed(line);
  }

  // Every run of spaces, tabs and no-break spaces as one space; a word at a
  // time where there is none.
  void write_collapsed(std::string_view line) {
    char* out = out_.data();
    std::size_t at = 0;
    for (;;) {
      while (at + sizeof(Word) <= line.size()) {
        const Word word = byte_scan::load(line.data() + at);
        std::memcpy(out + write_, &word, sizeof word);
        const Word runs = possible_runs(word);
        if (runs == 0) {
          write_ += sizeof word;
          at += sizeof word;
          continue;
        }
        const std::size_t plain = byte_scan::first_marked(runs);
        write_ += plain;
        at += plain;
        break;
      }
      if (at >= line.size())
        return;
      std::size_t length = collapsible_space_at(line, at);
      if (length == 0) {
        out[write_++] = line[at++];
        continue;
      }
      do {
        at += length;
      } while (at < line.size() && (length = collapsible_space_at(line, at)) != 0);
      out[write_++] = ' ';
    }
  }

  std::string& out_;
  std::size_t write_ = 0;
  std::size_t breaks_ = 0;  // line feeds owed before the next line with text
  bool started_ = false;
  bool first_ = true;
  Run run_ = Run::None;
};

}  // namespace

std::string tidy_lines(std::string_view text) {
  std::string out;
  LineWriter writer(out, text.size());
  std::size_t begin = 0;
  for (;;) {
    const void* feed = std::memchr(text.data() + begin, '\n', text.size() - begin);
    const std::size_t end = feed ? static_cast<const char*>(feed) - text.data() : text.size();
    // A line feed at the very end starts no further line.
    const bool last = end + 1 >= text.size();
    writer.line(trim_white_space(text.substr(begin, end - begin)), last);
    if (last)
      break;
    begin = end + 1;
  }
  writer.finish();
  return out;
}

}  // namespace marrowin
