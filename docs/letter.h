// Starting a cover letter from a resume, the letter's language code and
// date line, and the JSON text that the letter templates read as their data.
//
//   LetterDoc letter = new_letter(base_resume(profile), "de-CH");
//   letter.lang;   // "de"
//   letter.date;   // "5. März 2025" on that day
//   std::string data = letter_json(letter);  // thirteen keys, in record order
#pragma once

#include <string>
#include <string_view>

#include "core/base/time.h"
#include "core/records/letter_doc.h"
#include "core/records/resume_doc.h"

namespace marrowin {

// A letter with the resume's name, contact lines and paper, dated today in
// the machine's local time zone; recipient and body texts left empty.
LetterDoc new_letter(const ResumeDoc& resume, std::string_view lang);
LetterDoc new_letter(const ResumeDoc& resume, std::string_view lang, Date today);

// Two or three lower-case letters from a free-form code such as "pt-BR" or
// " EN_gb "; "en" when the text gives none.
std::string normalize_lang(std::string_view text);

// The date as the letter prints it: "5. marts 2025" for Danish, "5 de marzo
// de 2025" for Spanish, "March 5, 2025" in English on US Letter paper.
std::string localized_date(Date date, std::string_view lang, std::string_view paper);

// Compact JSON, the letter's thirteen keys in record order, every key written.
std::string letter_json(const LetterDoc& letter);

// Today's calendar date in the machine's local time zone.
Date local_today();

}  // namespace marrowin
