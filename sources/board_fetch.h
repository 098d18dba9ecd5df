// Fetching one followed board or saved search: the provider chosen by its
// id, the board text checked, the provider's request sent through the one
// client, the answer read into the provider's wire records and mapped to
// postings. The result is the board's complete list of postings, in the
// order of the answer, or one SourceError: there is no partial result.
//
//   auto postings = fetch_board(client, "greenhouse", "acme", "Acme", std::nullopt);
//
// Each provider lives in its own file with its wire records, request and
// adapter (greenhouse.cpp, remotive.cpp, ...); this file only dispatches.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/records/adzuna_secret.h"
#include "core/records/job_posting.h"
#include "sources/arbeitsagentur_client.h"
#include "sources/http_client.h"
#include "sources/source_error.h"

namespace marrowin {

template <class T>
using SourceResult = Result<T, SourceError>;

using Postings = std::vector<JobPosting>;

// What a provider's fetch receives. `company` is the board row's company
// name, copied into every posting of a company board; `adzuna` holds the
// user's Adzuna credentials when stored; `arbeitsagentur_client_id` is the
// client id the Arbeitsagentur service expects.
struct BoardInput {
  HttpClient& client;
  std::string_view board;
  std::string_view company;
  const std::optional<AdzunaSecret>& adzuna;
  std::string_view arbeitsagentur_client_id;
};

SourceResult<Postings> fetch_board(
    HttpClient& client, std::string_view provider, std::string_view board, std::string_view company,
    const std::optional<AdzunaSecret>& adzuna,
    std::string_view arbeitsagentur_client_id = kArbeitsagenturDefaultClientId);

}  // namespace marrowin
