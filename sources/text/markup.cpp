// How one pass gives what the five passes give.
//
// Every tag the four tag passes find starts at a "<" and ends at the first
// ">" after it, so each lies inside one segment: the text between two ">"
// (a pass's replacement holds neither "<" nor ">"). Within a segment a pass
// replaces at most the stretch from one "<" to the segment's ">", the
// leftmost "<" where its pattern matches; the list-item end tag must be
// all that follows its "<", so for it only the last "<" of a segment can
// match. A replacement consumes the ">", so the rest of the segment runs on
// into the next one for the later passes. When a segment holds one "<" and
// nothing with a "<" was carried into it, the first pass whose pattern
// fits decides the tag at once (`append_tag`): the later passes only meet
// its replacement, which holds no "<". Otherwise, rarely, each pass keeps
// its unfinished segment from its first "<" on (`Cascade`) and decides it
// when the segment's ">" reaches it.
//
// Scripts and styles are found on the text as it came, each from its start
// tag to the first end tag of either kind after it; an opening without an
// end tag after it ends the search. Their removal joins the text around
// them, which the segments above simply run across.

#include "sources/text/markup.h"

#include <array>
#include <optional>
#include <string>

#include "sources/text/byte_scan.h"
#include "sources/text/tag_rules.h"

namespace marrowin {
namespace {

using tag_rules::Pass;
constexpr std::size_t npos = std::string_view::npos;

// A tag alone in its segment, with nothing carried into it: the first pass
// that fits replaces it, or it stays as text.
void append_tag(std::string_view tag, std::string& out) {
  if (const auto pass = tag_rules::first_fitting_pass(tag)) {
    out += tag_rules::replacement(*pass);
    return;
  }
  out += tag;
  out += '>';
}

// The passes' unfinished segments, each kept from its first "<" on; text
// before that has gone on to the next pass.
class Cascade {
 public:
  explicit Cascade(std::string& out) : out_(out) {}

  bool idle() const { return carrying_ == 0; }

  // Text of the first pass's input: part of a segment, or its end when
  // `closed` (the ">" follows `piece`).
  void feed(std::string_view piece, bool closed) { feed(0, piece, closed); }

  // The same for text that holds no "<": while no pass holds a segment, it
  // goes straight to the output.
  void feed_text(std::string_view piece, bool closed) {
    if (!idle()) {
      feed(0, piece, closed);
      return;
    }
    out_ += piece;
    if (closed)
      out_ += '>';
  }

  // The last segment has no ">": no pass replaces anything in it.
  void finish() {
    for (std::size_t level = 0; level < tag_rules::kPasses.size(); ++level) {
      if (!carried_[level].empty())
        feed(level + 1, take(level), false);
    }
  }

 private:
  void feed(std::size_t level, std::string_view piece, bool closed) {
    if (level == tag_rules::kPasses.size()) {
      out_ += piece;
      if (closed)
        out_ += '>';
      return;
    }
    std::string& carried = carried_[level];
    if (!carried.empty()) {
      carried += piece;
      if (closed)
        close_segment(level, take(level));
      return;
    }
    if (closed) {
      close_segment(level, piece);
      return;
    }
    const std::size_t lt = piece.find('<');
    feed(level + 1, piece.substr(0, lt), false);
    if (lt != npos) {
      carried.assign(piece.substr(lt));
      ++carrying_;
    }
  }

  std::string take(std::size_t level) {
    std::string segment = std::move(carried_[level]);
    carried_[level].clear();
    --carrying_;
    return segment;
  }

  void close_segment(std::size_t level, std::string_view segment) {
    const Pass pass = tag_rules::kPasses[level];
    const std::size_t at = tag_rules::match_in_segment(pass, segment);
    if (at == npos) {
      feed(level + 1, segment, true);
      return;
    }
    feed(level + 1, segment.substr(0, at), false);
    feed(level + 1, tag_rules::replacement(pass), false);
  }

  std::string& out_;
  std::array<std::string, tag_rules::kPasses.size()> carried_;
  std::size_t carrying_ = 0;  // passes that hold a segment
};

// The next "<" or ">" at or after `from`.
std::size_t next_angle_bracket(std::string_view text, std::size_t from) {
  using namespace byte_scan;
  return find_marked(text, from,
                     [](Word word) { return equal_to(word, '<') | equal_to(word, '>'); });
}

// "(?i)<(script|style)\b.*?</(script|style)>" on the text as it came.
class ScriptsAndStyles {
 public:
  explicit ScriptsAndStyles(std::string_view text) : text_(text) {}

  // Whether a script or style start tag, which may have an end tag, is at
  // `lt` (a "<").
  bool may_start_at(std::size_t lt) const {
    return !exhausted_ && tag_rules::script_or_style_start_end(text_, lt) != npos;
  }

  // Where the text goes on when a script or style element starts at `lt`;
  // nothing otherwise.
  std::optional<std::size_t> element_end(std::size_t lt) {
    if (exhausted_)
      return std::nullopt;
    const std::size_t start_end = tag_rules::script_or_style_start_end(text_, lt);
    if (start_end == npos)
      return std::nullopt;
    const std::size_t end = tag_rules::script_or_style_end_tag_end(text_, start_end);
    // No later start tag has an end tag after it either.
    if (end == npos)
      exhausted_ = true;
    return end == npos ? std::nullopt : std::optional{end};
  }

 private:
  std::string_view text_;
  bool exhausted_ = false;
};

// The common shape of a description, each segment with at most one "<",
// and no script or style, taken an event at a time: the "<" and ">" of a
// whole word of text are found at once. Returns where that shape ends (the
// text before it done), or the text's size.
std::size_t strip_simple_markup(std::string_view html, std::string& out,
                                const ScriptsAndStyles& elements) {
  using namespace byte_scan;
  std::size_t done = 0;     // what lies before has been written
  std::size_t open = npos;  // the "<" of the current segment
  const auto handle = [&](std::size_t at) {
    if (html[at] == '<') {
      if (open != npos || elements.may_start_at(at))
        return false;
      open = at;
      return true;
    }
    if (open != npos) {
      out.append(html, done, open - done);
      append_tag(html.substr(open, at - open), out);
      done = at + 1;
      open = npos;
    }
    return true;
  };
  const auto brackets = [](Word word) { return equal_to(word, '<') | equal_to(word, '>'); };
  std::size_t word_start = 0;
  for (; word_start + sizeof(Word) <= html.size(); word_start += sizeof(Word)) {
    for (Word marks = brackets(load(html.data() + word_start)); marks != 0; marks &= marks - 1) {
      if (!handle(word_start + first_marked(marks)))
        return done;
    }
  }
  for (std::size_t at = word_start; at < html.size(); ++at) {
    if ((html[at] == '<' || html[at] == '>') && !handle(at))
      return done;
  }
  // The last segment has no ">": it stays as it is.
  out.append(html, done);
  return html.size();
}

}  // namespace

void strip_markup(std::string_view html, std::string& out) {
  Cascade cascade(out);
  ScriptsAndStyles elements(html);
  std::size_t pos = strip_simple_markup(html, out, elements);
  while (pos < html.size()) {
    const std::size_t lt = next_angle_bracket(html, pos);
    if (lt == npos) {
      cascade.feed_text(html.substr(pos), false);
      break;
    }
    if (html[lt] == '>') {  // a segment without "<"
      cascade.feed_text(html.substr(pos, lt - pos), true);
      pos = lt + 1;
      continue;
    }
    cascade.feed_text(html.substr(pos, lt - pos), false);
    if (const auto element_end = elements.element_end(lt)) {
      pos = *element_end;
      continue;
    }
    const std::size_t next = next_angle_bracket(html, lt + 1);
    if (next == npos) {  // nothing closes a tag any more, nor a script
      cascade.feed(html.substr(lt), false);
      break;
    }
    if (html[next] == '<') {  // another "<" in this segment
      cascade.feed(html.substr(lt, next - lt), false);
      pos = next;
      continue;
    }
    const std::string_view tag = html.substr(lt, next - lt);
    if (cascade.idle())
      append_tag(tag, out);
    else
      cascade.feed(tag, true);
    pos = next + 1;
  }
  cascade.finish();
}

}  // namespace marrowin
