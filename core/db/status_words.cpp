/*
 * Translates between the Status enum and the words stored for it, strictly in one direction and
 * leniently in the other. Writing gives one fixed word per status, while reading normalises the
 * text and looks it up in a constant table where several words may lead to one status. Reading and
 * then writing therefore does not always return the stored text: "sent" reads as Status::Applied,
 * which is written as "applied".
 */
#include "core/db/status_words.h"

#include <array>
#include <string>

#include "core/base/unicode.h"
#include "core/base/utf8.h"

namespace marrowin {
namespace {

// The word must be in the form normalized() produces, because only the input is normalised before
// the comparison; an entry spelled "Sent" would never match. White space inside a word is not
// folded either, which is why "online assessment" and "online_assessment" are separate entries.
struct Synonym {
  std::string_view word;
  Status status;
};

// Every accepted word, already trimmed and lower-cased.
constexpr std::array kSynonyms{
    Synonym{"new", Status::New},
    Synonym{"inbox", Status::New},
    Synonym{"saved", Status::Saved},
    Synonym{"bookmarked", Status::Saved},
    Synonym{"shortlisted", Status::Saved},
    Synonym{"evaluated", Status::Evaluated},
    Synonym{"hold", Status::Evaluated},
    Synonym{"evaluar", Status::Evaluated},
    Synonym{"evaluada", Status::Evaluated},
    Synonym{"verificar", Status::Evaluated},
    Synonym{"condicional", Status::Evaluated},
    Synonym{"applied", Status::Applied},
    Synonym{"sent", Status::Applied},
    Synonym{"enviada", Status::Applied},
    Synonym{"aplicado", Status::Applied},
    Synonym{"aplicada", Status::Applied},
    Synonym{"responded", Status::Responded},
    Synonym{"respondido", Status::Responded},
    Synonym{"assessment", Status::Assessment},
    Synonym{"screening", Status::Assessment},
    Synonym{"online screening", Status::Assessment},
    Synonym{"online assessment", Status::Assessment},
    Synonym{"online_assessment", Status::Assessment},
    Synonym{"interview", Status::Interview},
    Synonym{"entrevista", Status::Interview},
    Synonym{"offer", Status::Offer},
    Synonym{"oferta", Status::Offer},
    Synonym{"hired", Status::Hired},
    Synonym{"accept", Status::Hired},
    Synonym{"accepted", Status::Hired},
    Synonym{"contratado", Status::Hired},
    Synonym{"contratada", Status::Hired},
    Synonym{"rejected", Status::Rejected},
    Synonym{"rechazado", Status::Rejected},
    Synonym{"rechazada", Status::Rejected},
    Synonym{"discarded", Status::Discarded},
    Synonym{"withdrawn", Status::Discarded},
    Synonym{"cancelada", Status::Discarded},
    Synonym{"cerrada", Status::Discarded},
    Synonym{"descartado", Status::Discarded},
    Synonym{"descartada", Status::Discarded},
    Synonym{"skip", Status::Skip},
    Synonym{"monitor", Status::Skip},
    Synonym{"no aplicar", Status::Skip},
    Synonym{"no_aplicar", Status::Skip},
    Synonym{"geo blocker", Status::Skip},
    Synonym{"geo_blocker", Status::Skip},
};

// Trimmed of white space at both ends and lower-cased by the full Unicode
// mapping (one letter may become several).
std::string normalized(std::string_view text) {
  return full_lowercase(trim_white_space(text));
}

}  // namespace

// The enumerator's numeric value is the index, so the names must stand in the enumerators' order.
std::string_view status_word(Status status) {
  return EnumOf<Status>::names[static_cast<std::size_t>(status)];
}

std::optional<Status> parse_status_word(std::string_view text) {
  const std::string word = normalized(text);
  for (const Synonym& synonym : kSynonyms) {
    if (synonym.word == word)
      return synonym.status;
  }
  // Empty and unknown text both end here, leaving the fallback to the caller; change_status_from()
  // takes Status::New.
  return std::nullopt;
}

}  // namespace marrowin
