// What the fetches of the job search services share: the request address
// with its form-encoded query and the query text of a saved search. The
// collect step and the place joins are the boards' own (collect.h,
// posting_parts.h), included here for the services.
//
//   std::string url = service_url(provider_hosts::kPlatsbankenApi, "/search",
//                                 {{"q", "developer Malmö"}, {"limit", "100"}});
//   // "https://jobsearch.api.jobtechdev.se/search?q=developer+Malm%C3%B6&limit=100"
//   Postings postings = collect_postings(std::move(feed.jobs), [&](himalayas::Job job) {
//     return map_himalayas_job(std::move(job), search);
//   });
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/join_texts.h"
#include "core/records/job_posting.h"
#include "core/url/form_urlencoded.h"
#include "sources/collect.h"
#include "sources/posting_parts.h"

namespace marrowin {

// "https://", the host, the path, then "?" and the pairs form-encoded in the
// order given (a space as "+", an at sign as "%40", other bytes outside
// ASCII percent-encoded). Without pairs there is no "?".
std::string service_url(std::string_view host, std::string_view path,
                        const std::vector<FormPair>& query);

// The keywords of a saved search, then one space and its place when it has
// one: the one query text of services that take no separate place.
std::string keywords_then_place(std::string_view search);

}  // namespace marrowin
