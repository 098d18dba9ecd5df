/*
 * Turns date text into a UTC instant by trying one parser after another until one succeeds. The
 * hand-written notations are read through a Cursor into a CivilTime, which instant_of then
 * converts together with any offset; epoch seconds skip that step. A parser that fails leaves
 * nothing behind, since each starts its own Cursor on the text. The order of the attempts matters,
 * because the later ones accept a mere prefix and ignore what follows.
 */
#include "sources/text/posted_date.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "core/base/utf8.h"

namespace marrowin {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A cursor over date text. Each take_ call consumes what it matched; after a
// failed one the text is refused as a whole, so where it stopped is moot.
class Cursor {
 public:
  // Keeps a view, not a copy: the text must outlive the cursor and the words taken from it.
  explicit Cursor(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ == text_.size(); }
  std::string_view rest() const { return text_.substr(pos_); }

  // Exactly `width` ASCII digits.
  std::optional<int> take_digits(std::size_t width) {
    // The position never passes the end of the text, so this subtraction cannot wrap.
    if (text_.size() - pos_ < width)
      return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const char c = text_[pos_ + i];
      if (!is_ascii_digit(c))
        return std::nullopt;
      value = value * 10 + (c - '0');
    }
    pos_ += width;
    return value;
  }

  // Between `min` and `max` ASCII digits, as many as stand there.
  std::optional<int> take_digit_run(std::size_t min, std::size_t max) {
    std::size_t width = 0;
    // Digits beyond `max` stay unread and make the caller's next step fail: with at most 2, "123
    // May" yields 12 and the "3" then stands where a blank is required.
    while (width < max && pos_ + width < text_.size() && is_ascii_digit(text_[pos_ + width])) {
      ++width;
    }
    if (width < min)
      return std::nullopt;
    return take_digits(width);
  }

  bool take(char c) {
    if (at_end() || text_[pos_] != c)
      return false;
    ++pos_;
    return true;
  }

  // One or more spaces or tabs.
  bool take_blanks() {
    const std::size_t start = pos_;
    while (!at_end() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
      ++pos_;
    return pos_ > start;
  }

  // For places where blanks are optional, so finding none is no failure.
  void skip_blanks() { take_blanks(); }

  // ASCII letters, as many as stand there.
  std::string_view take_word() {
    // The word may be empty; callers use that to tell that no name stands here.
    const std::size_t start = pos_;
    while (!at_end() && is_ascii_letter(text_[pos_]))
      ++pos_;
    return text_.substr(start, pos_ - start);
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Folds ASCII letters only, which is enough because the names compared are all ASCII.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i]))
      return false;
  }
  return true;
}

// Checks nothing: month 13 or day 31 of February gives a Date whose ok() is false. Two digits
// always fit the chrono types.
Date civil_day(int year, int month, int day) {
  return {std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
          std::chrono::day{static_cast<unsigned>(day)}};
}

// "YYYY-MM-DD".
std::optional<Date> take_date(Cursor& in) {
  const auto year = in.take_digits(4);
  if (!year || !in.take('-'))
    return std::nullopt;
  const auto month = in.take_digits(2);
  if (!month || !in.take('-'))
    return std::nullopt;
  const auto day = in.take_digits(2);
  if (!day)
    return std::nullopt;
  return civil_day(*year, *month, *day);
}

// "HH:MM:SS" into `civil`.
bool take_clock(Cursor& in, CivilTime& civil) {
  const auto hour = in.take_digits(2);
  if (!hour || !in.take(':'))
    return false;
  const auto minute = in.take_digits(2);
  if (!minute || !in.take(':'))
    return false;
  const auto second = in.take_digits(2);
  if (!second)
    return false;
  // Written only once all three fields were read, so a failed clock leaves `civil` as it was.
  civil.hour = *hour, civil.minute = *minute, civil.second = *second;
  return true;
}

constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday comes first so that an index equals the C encoding of std::chrono::weekday, which counts
// from Sunday as 0.
constexpr std::array<std::string_view, 7> kWeekdays{"Sun", "Mon", "Tue", "Wed",
                                                    "Thu", "Fri", "Sat"};

// Hours are negative west of Greenwich, the same sign that take_numeric_zone gives.
struct ZoneName {
  std::string_view name;
  int hours_east;
};

// The zone names of RFC 2822 besides numeric offsets; the military letters
// it declares unreliable count as UTC, as it advises.
constexpr std::array<ZoneName, 11> kZoneNames{{{"UT", 0},
                                               {"UTC", 0},
                                               {"GMT", 0},
                                               {"EST", -5},
                                               {"EDT", -4},
                                               {"CST", -6},
                                               {"CDT", -5},
                                               {"MST", -7},
                                               {"MDT", -6},
                                               {"PST", -8},
                                               {"PDT", -7}}};

std::optional<minutes> take_zone_name(Cursor& in) {
  const std::string_view word = in.take_word();
  for (const auto& zone : kZoneNames) {
    if (equals_ignoring_case(word, zone.name))
      return hours{zone.hours_east};
  }
  // Any single letter but J, which is no military zone. An empty word has size 0 and is refused.
  if (word.size() == 1 && !equals_ignoring_case(word, "j"))
    return minutes{0};
  return std::nullopt;
}

std::optional<minutes> take_numeric_zone(Cursor& in) {
  const bool behind = in.take('-');
  if (!behind && !in.take('+'))
    return std::nullopt;
  const auto hour = in.take_digits(2);
  const auto minute = hour ? in.take_digits(2) : std::nullopt;
  if (!minute || *minute > 59)
    return std::nullopt;
  // The sign applies to hours and minutes together: "-0530" is -(300 + 30) = -330 minutes, not
  // -300 + 30.
  const minutes offset = hours{*hour} + minutes{*minute};
  return behind ? -offset : offset;
}

std::optional<int> month_number(std::string_view name) {
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (equals_ignoring_case(name, kMonths[i]))
      return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

// Two- and three-digit years are the obsolete forms of RFC 2822.
int full_year(int year, std::size_t digits) {
  // 49 becomes 2049 and 50 becomes 1950. The digit count decides, not the value, so "0099" stays
  // the year 99 while "99" is 1999.
  if (digits == 2)
    return year < 50 ? 2000 + year : 1900 + year;
  if (digits == 3)
    return 1900 + year;
  return year;
}

std::optional<Timestamp> parse_rfc2822(std::string_view text) {
  Cursor in(text);
  std::optional<std::size_t> weekday;
  // The weekday is optional, but a leading word that is not one, such as "today", refuses the
  // text.
  if (const std::string_view name = in.take_word(); !name.empty()) {
    for (std::size_t i = 0; i < kWeekdays.size() && !weekday; ++i) {
      if (equals_ignoring_case(name, kWeekdays[i]))
        weekday = i;
    }
    if (!weekday || !in.take(','))
      return std::nullopt;
    in.skip_blanks();
  }
  const auto day = in.take_digit_run(1, 2);
  if (!day || !in.take_blanks())
    return std::nullopt;
  const auto month = month_number(in.take_word());
  if (!month || !in.take_blanks())
    return std::nullopt;
  // The drop in the length of the rest tells how many digits the year had, which its value alone
  // cannot.
  const std::size_t before_year = in.rest().size();
  const auto year = in.take_digit_run(2, 4);
  const std::size_t year_digits = before_year - in.rest().size();
  if (!year || !in.take_blanks())
    return std::nullopt;

  CivilTime civil{.date = civil_day(full_year(*year, year_digits), *month, *day)};
  const auto hour = in.take_digits(2);
  if (!hour || !in.take(':'))
    return std::nullopt;
  const auto minute = in.take_digits(2);
  if (!minute)
    return std::nullopt;
  civil.hour = *hour, civil.minute = *minute;
  // Seconds may be left out, as in "10:00 +0000".
  if (in.take(':')) {
    const auto second = in.take_digits(2);
    if (!second)
      return std::nullopt;
    civil.second = *second;
  }
  if (!in.take_blanks())
    return std::nullopt;
  // Only looks at the sign without taking it, because take_numeric_zone needs it to choose the
  // direction.
  const bool numeric_zone = in.rest().starts_with('+') || in.rest().starts_with('-');
  const auto offset = numeric_zone ? take_numeric_zone(in) : take_zone_name(in);
  if (!offset)
    return std::nullopt;
  in.skip_blanks();
  // Anything after the zone, even a comment such as "(UTC)", refuses the text.
  if (!in.at_end())
    return std::nullopt;

  // A weekday that contradicts the date makes the whole date unreliable.
  if (weekday) {
    // ok() has to come first, as the weekday of an invalid date means nothing. 1 May 2024 was a
    // Wednesday, encoded as 3, so "Thu" (4) is refused.
    if (!civil.date.ok() ||
        std::chrono::weekday{std::chrono::sys_days{civil.date}}.c_encoding() != *weekday) {
      return std::nullopt;
    }
  }
  return instant_of(civil, *offset);
}

// The first `width` bytes through `read`, when there are that many.
template <class Read>
std::optional<Timestamp> parse_prefix(std::string_view text, std::size_t width, Read read) {
  // Shorter text is refused, not read in part; "2024-05-01T12:00" has 16 bytes and so misses the
  // 19-byte form.
  if (text.size() < width)
    return std::nullopt;
  return read(text.substr(0, width));
}

std::optional<Timestamp> parse_naive_date_time(std::string_view text, char separator) {
  Cursor in(text);
  CivilTime civil;
  const auto date = take_date(in);
  if (!date || !in.take(separator))
    return std::nullopt;
  civil.date = *date;
  if (!take_clock(in, civil) || !in.at_end())
    return std::nullopt;
  return instant_of(civil);
}

std::optional<Timestamp> parse_naive_date(std::string_view text) {
  Cursor in(text);
  const auto date = take_date(in);
  if (!date || !in.at_end())
    return std::nullopt;
  return instant_of(CivilTime{.date = *date});
}

std::optional<Timestamp> parse_epoch_seconds(std::string_view text) {
  // std::from_chars accepts a minus sign but no plus.
  if (text.starts_with('+'))
    text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Refuses empty text, overflow and anything after the number, such as a fraction.
  if (error != std::errc{} || end != text.data() + text.size())
    return std::nullopt;
  // The bounds keep other numbers from passing as seconds: a compact "20240501" is too small, and
  // a 13-digit count of milliseconds is too large.
  if (value < 1'000'000'001 || value > 9'999'999'999)
    return std::nullopt;
  return Timestamp{std::chrono::sys_seconds{std::chrono::seconds{value}}};
}

}  // namespace

std::optional<Timestamp> parse_posted_date(std::string_view text) {
  // Trimming comes first because the prefix forms count bytes from the start.
  text = trim_white_space(text);
  if (auto instant = parse_rfc3339(text))
    return instant;
  if (auto instant = parse_rfc2822(text))
    return instant;
  // Comes after RFC 3339, since a prefix drops the offset: "2024-05-01T12:00:00+02:00" would give
  // 12:00 instead of 10:00 UTC.
  if (auto instant = parse_prefix(text, 19, [](std::string_view head) {
        if (auto instant = parse_naive_date_time(head, 'T'))
          return instant;
        return parse_naive_date_time(head, ' ');
      })) {
    return instant;
  }
  if (auto instant = parse_epoch_seconds(text))
    return instant;
  // Last, because it would also take the date of a fuller notation and lose its time of day.
  return parse_prefix(text, 10, parse_naive_date);
}

}  // namespace marrowin
