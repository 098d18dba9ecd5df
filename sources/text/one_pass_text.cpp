// How one pass gives what the passes give, for the usual shape.
//
// Each tag is alone in its segment (no second "<" before its ">"), so the
// first tag pass that fits decides it (tag_rules.h) and its replacement
// takes its place in the text. Entities are decoded where they stand: the
// markup never reaches into them, except where an entity is cut by a tag,
// which gives up. The escaped form is decoded twice: first into markup and
// text (a "&lt;" opens a tag), then the text's own entities, written
// "&amp;nbsp;" and the like. White space is tidied as the characters reach
// the output (`TextWriter`), which is what the spacing, trimming and
// blank-line rules give when they run over the finished text.
//
// A numeric reference is decoded where it stands too, but its character
// could take part in a later rule: a "<" or ">" decoded before the markup,
// an "&" that the last step joins with an "amp;" after it, a reference that
// names no character and so joins the bytes around it. Those give up,
// unless what follows settles the question.

#include "sources/text/one_pass_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "core/base/utf8.h"
#include "sources/text/byte_scan.h"
#include "sources/text/entities.h"
#include "sources/text/entity_parts.h"
#include "sources/text/tag_rules.h"

namespace marrowin {
namespace {

using byte_scan::Word;
using tag_rules::Pass;

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view kBullet = "\u2022";
constexpr char32_t kMongolianVowelSeparator = 0x180E;

// Writes the text as the white-space rules leave it, a character at a time:
// runs of spaces, tabs and no-break spaces as one space, every line
// trimmed, two or more empty lines in a row as one, the whole trimmed.
class TextWriter {
 public:
  explicit TextWriter(std::size_t capacity) { out_.resize(capacity); }

  // Characters other than white space, none but single spaces inside.
  void text(std::string_view bytes) {
    if (!line_has_text_)
      begin_text_line();
    std::memcpy(out_.data() + write_, bytes.data(), bytes.size());
    write_ += bytes.size();
    text_end_ = write_;
    in_space_run_ = false;
  }

  // A space, a tab or a no-break space.
  void collapsible_space() {
    if (!line_has_text_ || in_space_run_)
      return;
    out_[write_++] = ' ';
    in_space_run_ = true;
  }

  // White space that stays inside a line as it is; `character` is its UTF-8.
  void other_space(std::string_view character) {
    if (!line_has_text_)
      return;
    std::memcpy(out_.data() + write_, character.data(), character.size());
    write_ += character.size();
    in_space_run_ = false;
  }

  void line_feed() {
    if (line_has_text_)
      write_ = text_end_;
    else
      empty_line();
    line_has_text_ = false;
    in_space_run_ = false;
    first_line_ = false;
  }

  std::string finish() {
    if (line_has_text_)
      write_ = text_end_;
    out_.resize(write_);
    return std::move(out_);
  }

 private:
  // The blank-line rule over the lines so far: an empty line after a line
  // feed may start a run, and a run of two or more stands as one empty line.
  enum class Run { None, HeldEmptyLine, Absorbing };

  // Whether the text ends with this empty line does not matter: empty
  // lines at the end are trimmed away.
  void empty_line() {
    switch (run_) {
      case Run::None:
        if (first_line_)
          owe_line_feed();
        else
          run_ = Run::HeldEmptyLine;
        break;
      case Run::HeldEmptyLine:
        owe_line_feed();
        run_ = Run::Absorbing;
        break;
      case Run::Absorbing:
        break;
    }
  }

  void begin_text_line() {
    if (run_ == Run::HeldEmptyLine)
      owe_line_feed();
    run_ = Run::None;
    if (started_)
      ++line_feeds_;
    std::memset(out_.data() + write_, '\n', line_feeds_);
    write_ += line_feeds_;
    line_feeds_ = 0;
    started_ = true;
    line_has_text_ = true;
  }

  // Line feeds before the first text are trimmed away.
  void owe_line_feed() {
    if (started_)
      ++line_feeds_;
  }

  std::string out_;
  std::size_t write_ = 0;
  std::size_t text_end_ = 0;    // after the current line's last text
  std::size_t line_feeds_ = 0;  // owed before the next text
  bool line_has_text_ = false;
  bool in_space_run_ = false;  // the last byte written stands for a run of spaces
  bool started_ = false;
  bool first_line_ = true;
  Run run_ = Run::None;
};

// What the tag rules decide for what follows a tag's "<", remembered for
// short tags: descriptions repeat a few dozen of them many times. One per
// thread, kept from one description to the next.
class TagDecisions {
 public:
  // None: the tag leaves the usual shape (a script or style, or a tag that
  // stays as text).
  std::optional<Pass> decide(std::string_view inside) {
    inside = tag_rules::decisive_part(inside);
    if (inside.empty() || inside.size() > kLongestKey)
      return decide_anew(inside);
    const Key key = key_of(inside);
    Slot& slot = slot_for(key);
    if (!(slot.key == key)) {
      slot.key = key;
      slot.decision = decide_anew(inside);
    }
    return slot.decision;
  }

 private:
  static constexpr std::size_t kLongestKey = 2 * sizeof(Word);
  static constexpr unsigned kSlotBits = 8;
  static constexpr std::size_t kProbes = 8;

  // A text of 1 to 16 bytes held in two words and its length: its first and
  // last 8, 4 or single bytes, which overlap in the middle or cover all of
  // it, so that two texts of one length have the same words only when they
  // are the same.
  struct Key {
    Word first = 0;
    Word last = 0;
    std::size_t length = 0;  // none yet
    bool operator==(const Key&) const = default;
  };

  struct Slot {
    Key key;
    std::optional<Pass> decision;
  };

  static std::optional<Pass> decide_anew(std::string_view inside) {
    if (tag_rules::is_script_or_style_start(inside))
      return std::nullopt;
    return tag_rules::first_fitting_pass_inside(inside);
  }

  static Key key_of(std::string_view text) {
    const char* bytes = text.data();
    const std::size_t n = text.size();
    if (n >= sizeof(Word))
      return {byte_scan::load(bytes), byte_scan::load(bytes + n - sizeof(Word)), n};
    if (n >= sizeof(std::uint32_t))
      return {load32(bytes), load32(bytes + n - sizeof(std::uint32_t)), n};
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    return {byte(0), Word{byte(n / 2)} | Word{byte(n - 1)} << 8, n};
  }

  static Word load32(const char* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }

  // The key's slot, or an empty one near its home to take it, or when
  // those are all taken by other keys, its home to replace what is there.
  Slot& slot_for(const Key& key) {
    const std::size_t home = home_of(key);
    for (std::size_t probe = 0; probe < kProbes; ++probe) {
      Slot& slot = slots_[(home + probe) % slots_.size()];
      if (slot.key.length == 0 || slot.key == key)
        return slot;
    }
    return slots_[home];
  }

  static std::size_t home_of(const Key& key) {
    const Word mix = (key.first * 0x9E3779B97F4A7C15ull) ^ (key.last * 0xC2B2AE3D27D4EB4Full) ^
                     (key.length * 0x165667B19E3779F9ull);
    return (mix ^ (mix >> 29)) * 0x94D049BB133111EBull >> (64 - kSlotBits);
  }

  std::array<Slot, std::size_t{1} << kSlotBits> slots_;
};

TagDecisions& thread_decisions() {
  thread_local TagDecisions decisions;
  return decisions;
}

bool is_entity_body_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#';
}

class OnePass {
 public:
  OnePass(std::string_view html, bool escaped)
      : in_(html), escaped_(escaped), out_(html.size() + html.size() / 4 + 16) {}

  std::optional<std::string> run() {
    std::size_t pos = 0;
    while (pos < in_.size()) {
      // Entities and tags often follow one another directly.
      const std::size_t event = in_[pos] == '&' ? pos : next_event(pos);
      if (event == npos) {
        write_text(in_.substr(pos));
        break;
      }
      write_text(in_.substr(pos, event - pos));
      pos = handle_event(event);
      if (pos == npos)
        return std::nullopt;
    }
    return out_.finish();
  }

 private:
  // The next byte that is more than text: markup, an entity, a control
  // character or white space other than a single space between words, a
  // byte that is not ASCII.
  std::size_t next_event(std::size_t from) const {
    using namespace byte_scan;
    const bool escaped = escaped_;
    return find_marked(in_, from, [escaped](Word word) {
      Word events = equal_to(word, '&') | equal_to(word, '>') | below(word, 0x20) | non_ascii(word);
      if (!escaped)
        events |= equal_to(word, '<');
      const Word spaces = equal_to(word, ' ');
      return events | (spaces & before_marked(events | spaces));
    });
  }

  // Text between events: single spaces inside, perhaps one at either end.
  void write_text(std::string_view text) {
    if (text.empty())
      return;
    if (text.front() == ' ') {
      out_.collapsible_space();
      text.remove_prefix(1);
    }
    const bool space_after = !text.empty() && text.back() == ' ';
    if (space_after)
      text.remove_suffix(1);
    if (!text.empty())
      out_.text(text);
    if (space_after)
      out_.collapsible_space();
  }

  // Returns where the text goes on, or npos to give up.
  std::size_t handle_event(std::size_t at) {
    const char c = in_[at];
    switch (c) {
      case ' ':
      case '\t':
        out_.collapsible_space();
        return at + 1;
      case '\n':
        out_.line_feed();
        return at + 1;
      case '\r':
      case '\v':
      case '\f':
        out_.other_space(in_.substr(at, 1));
        return at + 1;
      case '>':
        out_.text(">");
        return at + 1;
      case '<':
        return tag(at, html_tag_end(at));
      case '&':
        return escaped_ ? escaped_entity(at) : text_entity(at + 1);
      default:
        break;
    }
    if (static_cast<unsigned char>(c) < 0x80) {  // other control characters are text
      out_.text(in_.substr(at, 1));
      return at + 1;
    }
    const Utf8Char character = utf8_char_at(in_, at);
    if (character.code_point == kNotAScalar)
      return npos;
    return write_character(character.code_point, in_.substr(at, character.length))
               ? at + character.length
               : npos;
  }

  // A character of the text after the entities: false to give up.
  bool write_character(char32_t c, std::string_view utf8) {
    if (c == kMongolianVowelSeparator)
      return false;
    if (c == ' ' || c == '\t' || c == 0xA0)
      out_.collapsible_space();
    else if (c == '\n')
      out_.line_feed();
    else if (is_white_space(c))
      out_.other_space(utf8);
    else
      out_.text(utf8);
    return true;
  }

  // The ">" that ends the tag whose "<" is at `lt`, or npos when another
  // "<" comes first or none follows.
  std::size_t html_tag_end(std::size_t lt) const {
    using namespace byte_scan;
    const std::size_t end = find_marked(
        in_, lt + 1, [](Word word) { return equal_to(word, '<') | equal_to(word, '>'); });
    return end != npos && in_[end] == '>' ? end : npos;
  }

  // The tag from `lt` to its ">" at `gt` (npos: give up); returns where the
  // text goes on.
  std::size_t tag(std::size_t lt, std::size_t gt) {
    if (gt == npos)
      return npos;
    return apply(decisions_.decide(in_.substr(lt + 1, gt - lt - 1))) ? gt + 1 : npos;
  }

  bool apply(std::optional<Pass> pass) {
    if (!pass)
      return false;  // a tag that stays as text
    switch (*pass) {
      case Pass::ListItemStart:
        out_.line_feed();
        out_.text(kBullet);
        out_.collapsible_space();
        break;
      case Pass::LineBreak:
        out_.line_feed();
        break;
      case Pass::ListItemEnd:
      case Pass::AnyTag:
        break;
    }
    return true;
  }

  // An "&" of the escaped form, at `at`: what the first decoding makes of it.
  std::size_t escaped_entity(std::size_t at) {
    const std::string_view rest = in_.substr(at);
    if (rest.starts_with("&lt;"))
      return escaped_tag(at);
    if (rest.starts_with("&amp;"))
      return text_entity(at + 5);
    if (const auto entity = named_entity_at(rest)) {
      // None of them decodes to an "&"; the no-break space decodes to a
      // plain space.
      write_text_character(entity->text);
      return at + entity->name.size();
    }
    if (rest.starts_with("&#"))
      return npos;
    return text_entity(at + 1);  // an "&" that stands as it is
  }

  void write_text_character(std::string_view character) {
    if (character == " ")
      out_.collapsible_space();
    else
      out_.text(character);
  }

  // The escaped tag whose "&lt;" is at `at`, decoded before the tag rules
  // see it.
  std::size_t escaped_tag(std::size_t at) {
    using namespace byte_scan;
    const std::size_t inside = at + 4;
    bool plain = true;  // no entity inside
    for (std::size_t scan = inside;;) {
      const std::size_t mark = find_marked(
          in_, scan, [](Word word) { return equal_to(word, '&') | equal_to(word, '>'); });
      if (mark == npos)
        return npos;
      const std::string_view rest = in_.substr(mark);
      if (rest.front() == '>' || rest.starts_with("&gt;")) {
        if (!decoded_tag_fits(in_.substr(inside, mark - inside), plain))
          return npos;
        return mark + (rest.front() == '>' ? 1 : 4);
      }
      // A second "<", or a reference that might decode to one or to ">".
      if (rest.starts_with("&lt;") || (rest.starts_with("&#") && !named_entity_at(rest)))
        return npos;
      plain = false;
      scan = mark + 1;
    }
  }

  // Applies the tag "<" + the decoded `inside`; false when it does not fit
  // the usual shape. `plain`: `inside` holds no entity.
  bool decoded_tag_fits(std::string_view inside, bool plain) {
    if (!plain) {
      tag_.clear();
      append_decoded_entities(tag_, inside);
      inside = tag_;
    }
    return apply(decisions_.decide(inside));
  }

  // An "&" of the text that the entity step sees, followed in the input by
  // what starts at `body`; returns where the text goes on.
  std::size_t text_entity(std::size_t body) {
    std::size_t end = body;
    while (end < in_.size() && is_entity_body_byte(in_[end]))
      ++end;
    // The entity may go on past what this pass can see: after an entity of
    // the escaped form, a tag, or a character that is not ASCII.
    if (end < in_.size() &&
        (in_[end] == '&' || in_[end] == '<' || static_cast<unsigned char>(in_[end]) >= 0x80))
      return npos;
    // Nothing of an entity reaches past the byte after its name.
    const std::string_view rest = in_.substr(body, end - body + 1);
    if (rest.starts_with("amp;")) {
      out_.text("&");
      return body + 4;
    }
    if (const auto entity = named_entity_after(rest)) {
      write_text_character(entity->text);
      return body + entity->name.size() - 1;
    }
    if (const auto reference = numeric_reference_after(rest)) {
      if (!reference->value)
        return npos;
      const std::size_t after = body + reference->length - 1;
      if (*reference->value == '&')
        return decoded_ampersand(after);
      std::string character;
      append_utf8(character, *reference->value);
      return write_character(*reference->value, character) ? after : npos;
    }
    out_.text("&");
    return body;
  }

  // An "&" that a reference decoded to, before the text at `after`: the
  // last step still decodes it with an "amp;" that follows as it is.
  std::size_t decoded_ampersand(std::size_t after) {
    constexpr std::string_view kRest = "amp;";
    std::size_t matched = 0;
    while (matched < kRest.size() && after + matched < in_.size() &&
           in_[after + matched] == kRest[matched])
      ++matched;
    if (matched == kRest.size()) {
      out_.text("&");
      return after + matched;
    }
    // What comes next could complete it once decoded or rid of a tag.
    const std::size_t next = after + matched;
    if (next < in_.size() &&
        (in_[next] == '&' || in_[next] == '<' || static_cast<unsigned char>(in_[next]) >= 0x80))
      return npos;
    out_.text("&");
    return after;
  }

  std::string_view in_;
  bool escaped_;
  TextWriter out_;
  TagDecisions& decisions_ = thread_decisions();
  std::string tag_;  // what follows an escaped tag's "<", decoded
};

}  // namespace

std::optional<std::string> one_pass_html_to_text(std::string_view html, bool escaped) {
  return OnePass(html, escaped).run();
}

}  // namespace marrowin
