// A follow-up message the AI wrote, read from its answer and returned to the
// page unchanged. Both keys are required; the subject is empty for a reply
// within an existing thread.
//
//   Message message = TRY(read_value<Message>(answer));
//   return to_json_text(message);  // {"subject":"...","body":"..."}
#pragma once

#include <string>

#include "core/records/record.h"

namespace marrowin {

struct Message {
  std::string subject;
  std::string body;
};

template <>
struct RecordOf<Message> {
  static constexpr std::string_view name = "Message";
  static constexpr auto fields =
      std::tuple{field("subject", &Message::subject), field("body", &Message::body)};
};

}  // namespace marrowin
