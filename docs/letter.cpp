#include "docs/letter.h"

#include <array>
#include <ctime>

#include "core/base/ascii.h"
#include "core/base/unicode.h"
#include "core/base/utf8.h"
#include "core/records/json_io.h"
#include "docs/unicode_text.h"

namespace marrowin {
namespace {

using MonthNames = std::array<std::string_view, 12>;

enum class DateOrder {
  DayDotMonthYear,  // 5. marts 2025
  DayMonthYear,     // 5 mars 2025
  DayDeMonthDeYear  // 5 de marzo de 2025
};

struct DateLanguage {
  std::string_view code;
  const MonthNames* months;
  DateOrder order;
};

constexpr MonthNames kDanishMonths{"januar",    "februar", "marts",    "april",
                                   "maj",       "juni",    "juli",     "august",
                                   "september", "oktober", "november", "december"};
constexpr MonthNames kNorwegianMonths{"januar",    "februar", "mars",     "april",
                                      "mai",       "juni",    "juli",     "august",
                                      "september", "oktober", "november", "desember"};
constexpr MonthNames kGermanMonths{"Januar",    "Februar", "März",     "April",
                                   "Mai",       "Juni",    "Juli",     "August",
                                   "September", "Oktober", "November", "Dezember"};
constexpr MonthNames kSwedishMonths{"januari",   "februari", "mars",     "april",
                                    "maj",       "juni",     "juli",     "augusti",
                                    "september", "oktober",  "november", "december"};
constexpr MonthNames kDutchMonths{"januari",   "februari", "maart",    "april",
                                  "mei",       "juni",     "juli",     "augustus",
                                  "september", "oktober",  "november", "december"};
constexpr MonthNames kFrenchMonths{"janvier",   "février", "mars",     "avril",
                                   "mai",       "juin",    "juillet",  "août",
                                   "septembre", "octobre", "novembre", "décembre"};
constexpr MonthNames kSpanishMonths{"enero",      "febrero", "marzo",     "abril",
                                    "mayo",       "junio",   "julio",     "agosto",
                                    "septiembre", "octubre", "noviembre", "diciembre"};
constexpr MonthNames kEnglishMonths{"January",   "February", "March",    "April",
                                    "May",       "June",     "July",     "August",
                                    "September", "October",  "November", "December"};

constexpr std::array kDateLanguages{
    DateLanguage{"da", &kDanishMonths, DateOrder::DayDotMonthYear},
    DateLanguage{"nb", &kNorwegianMonths, DateOrder::DayDotMonthYear},
    DateLanguage{"no", &kNorwegianMonths, DateOrder::DayDotMonthYear},
    DateLanguage{"nn", &kNorwegianMonths, DateOrder::DayDotMonthYear},
    DateLanguage{"de", &kGermanMonths, DateOrder::DayDotMonthYear},
    DateLanguage{"sv", &kSwedishMonths, DateOrder::DayMonthYear},
    DateLanguage{"nl", &kDutchMonths, DateOrder::DayMonthYear},
    DateLanguage{"fr", &kFrenchMonths, DateOrder::DayMonthYear},
    DateLanguage{"es", &kSpanishMonths, DateOrder::DayDeMonthDeYear},
};

constexpr std::string_view kDefaultLang = "en";
constexpr std::string_view kDefaultPaper = "a4";
constexpr std::string_view kUsLetterPaper = "us-letter";

const DateLanguage* find_date_language(std::string_view code) {
  for (const DateLanguage& language : kDateLanguages) {
    if (language.code == code)
      return &language;
  }
  return nullptr;
}

bool is_lower_ascii_letters(std::string_view text) {
  return std::all_of(text.begin(), text.end(), is_ascii_lower);
}

}  // namespace

std::string normalize_lang(std::string_view text) {
  const std::string lowered = full_lowercase(trim_white_space(text));
  const std::string_view code = std::string_view(lowered).substr(0, lowered.find_first_of("_-"));
  if ((code.size() == 2 || code.size() == 3) && is_lower_ascii_letters(code)) {
    return std::string(code);
  }
  return std::string(kDefaultLang);
}

std::string localized_date(Date date, std::string_view lang, std::string_view paper) {
  const unsigned month_index = static_cast<unsigned>(date.month()) - 1;
  const std::string day = std::to_string(static_cast<unsigned>(date.day()));
  const std::string year = std::to_string(static_cast<int>(date.year()));
  const DateLanguage* language = find_date_language(lang);
  if (language == nullptr) {
    const std::string month(kEnglishMonths[month_index]);
    if (paper == kUsLetterPaper)
      return month + " " + day + ", " + year;
    return day + " " + month + " " + year;
  }
  const std::string month((*language->months)[month_index]);
  switch (language->order) {
    case DateOrder::DayDotMonthYear:
      return day + ". " + month + " " + year;
    case DateOrder::DayMonthYear:
      return day + " " + month + " " + year;
    case DateOrder::DayDeMonthDeYear:
      return day + " de " + month + " de " + year;
  }
  return day + " " + month + " " + year;
}

Date local_today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{std::chrono::year{local.tm_year + 1900},
              std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
              std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

LetterDoc new_letter(const ResumeDoc& resume, std::string_view lang) {
  return new_letter(resume, lang, local_today());
}

LetterDoc new_letter(const ResumeDoc& resume, std::string_view lang, Date today) {
  std::string code = normalize_lang(lang);
  return LetterDoc{.name = resume.name,
                   .contact = resume.contact,
                   .date = localized_date(today, code, resume.paper),
                   .signature = resume.name,
                   .paper = resume.paper.empty() ? std::string(kDefaultPaper) : resume.paper,
                   .lang = std::move(code)};
}

std::string letter_json(const LetterDoc& letter) {
  std::string out;
  out.reserve(128);
  append_json(out, letter);
  return out;
}

}  // namespace marrowin
