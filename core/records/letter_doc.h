// The cover letter as the user edits it, the data store keeps it and the
// letter templates print it. Every key may be left out and reads as empty
// (an absent `paper` or `lang` is the empty text, not a default word); null
// is refused everywhere. Texts are kept exactly as sent.
//
//   LetterDoc doc = TRY(take_arg<LetterDoc>(args, "doc", "letter_save"));
//   std::string stored = json_text(to_json_value(doc));  // keys in byte order
#pragma once

#include <string>
#include <vector>

#include "core/records/json_extern.h"
#include "core/records/record.h"

namespace marrowin {

struct LetterDoc {
  std::string name;
  std::vector<std::string> contact;
  std::string date;  // the date line exactly as printed
  std::vector<std::string> recipient;
  std::string subject;
  std::string salutation;
  std::string opening;
  std::vector<std::string> highlights;
  std::vector<std::string> body;
  std::string closing;
  std::string signature;
  std::string paper;  // "us-letter" prints on US Letter, anything else on A4
  std::string lang;
};

template <>
struct RecordOf<LetterDoc> {
  static constexpr std::string_view name = "LetterDoc";
  static constexpr bool struct_default = true;
  static constexpr auto fields = std::tuple{field("name", &LetterDoc::name),
                                            field("contact", &LetterDoc::contact),
                                            field("date", &LetterDoc::date),
                                            field("recipient", &LetterDoc::recipient),
                                            field("subject", &LetterDoc::subject),
                                            field("salutation", &LetterDoc::salutation),
                                            field("opening", &LetterDoc::opening),
                                            field("highlights", &LetterDoc::highlights),
                                            field("body", &LetterDoc::body),
                                            field("closing", &LetterDoc::closing),
                                            field("signature", &LetterDoc::signature),
                                            field("paper", &LetterDoc::paper),
                                            field("lang", &LetterDoc::lang)};
};

// Its JSON code is compiled once, in letter_doc.cpp.
MARROWIN_EXTERN_JSON_CODE(LetterDoc);

}  // namespace marrowin
