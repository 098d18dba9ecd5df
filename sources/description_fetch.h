// The description of a stored job whose board lists postings without their
// text (fetches_description in provider_ids.h: SmartRecruiters and Workday),
// fetched from the provider's job detail when a command needs it. One request at most, through the
// shared client and its host gate; nothing is stored here.
//
//   auto text = TRY(fetch_description(client, job.source, job.board, job.url));
//   if (text) { /* store *text as the job's description */ }
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "sources/http_client.h"
#include "sources/source_error.h"

namespace marrowin {

// None when there is nothing to add: another source (no request is sent), a
// job address that names no posting of its board, or a detail without text.
// A board text that its provider refuses is the invalid-board error.
Result<std::optional<std::string>, SourceError> fetch_description(HttpClient& client,
                                                                  std::string_view source,
                                                                  std::string_view board,
                                                                  std::string_view url);

}  // namespace marrowin
