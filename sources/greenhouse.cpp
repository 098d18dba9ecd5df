#include "sources/greenhouse.h"

#include <utility>

#include "core/json/writer.h"
#include "sources/board_text.h"
#include "sources/collect.h"
#include "sources/provider_hosts.h"
#include "sources/provider_ids.h"
#include "sources/text/html_text.h"
#include "sources/text/posted_date.h"
#include "sources/text/remote_mention.h"
#include "sources/wire.h"

namespace marrowin {
namespace {

// The id as its compact JSON text with the quotes at either end removed, so
// that the number 127 and the string "127" give the same external id.
std::string external_id_text(const JsonValue& id) {
  std::string text = json_text(id);
  std::string_view trimmed = text;
  while (trimmed.starts_with('"'))
    trimmed.remove_prefix(1);
  while (trimmed.ends_with('"'))
    trimmed.remove_suffix(1);
  return std::string(trimmed);
}

std::optional<std::string> first_department_name(std::vector<greenhouse::Named>& departments) {
  for (greenhouse::Named& department : departments) {
    if (department.name)
      return std::move(department.name);
  }
  return std::nullopt;
}

// first_published when the board sent it, even when it does not parse:
// updated_at is a later date and would misstate when the job appeared.
std::optional<Timestamp> posted_time(const greenhouse::Job& job) {
  if (job.first_published)
    return parse_posted_date(*job.first_published);
  if (job.updated_at)
    return parse_posted_date(*job.updated_at);
  return std::nullopt;
}

}  // namespace

JsonResult<greenhouse::Board> read_greenhouse_board(std::string_view body) {
  return read_wire<greenhouse::Board>(body);
}

std::string greenhouse_board_url(std::string_view slug) {
  std::string url = "https://";
  url += provider_hosts::kGreenhouseApi;
  url += "/v1/boards/";
  url += slug;
  url += "/jobs?content=true";
  return url;
}

std::optional<JobPosting> map_greenhouse_job(greenhouse::Job job, std::string_view slug,
                                             std::string_view company) {
  if (!job.absolute_url || job.absolute_url->empty())
    return std::nullopt;
  JobPosting posting;
  posting.source = provider_id(SourceProvider::Greenhouse);
  posting.board = std::string(slug);
  posting.external_id = external_id_text(job.id);
  posting.url = std::move(*job.absolute_url);
  posting.company = std::string(company);
  posting.title = std::move(job.title).value_or("");
  if (job.location && job.location->name)
    posting.location = std::move(*job.location->name);
  posting.remote = mentions_remote(posting.location);
  posting.department = first_department_name(job.departments);
  if (job.content)
    posting.description = html_to_text(*job.content);
  posting.posted_at = posted_time(job);
  return posting;
}

SourceResult<Postings> fetch_greenhouse(HttpClient& client, std::string_view slug,
                                        std::string_view company) {
  TRY(is_valid_slug(slug));
  greenhouse::Board board = TRY(client.get_json(
      greenhouse_board_url(slug), provider_hosts::kGreenhouseAllowed, read_greenhouse_board));
  return collect_postings(std::move(board.jobs), [&](greenhouse::Job job) {
    return map_greenhouse_job(std::move(job), slug, company);
  });
}

}  // namespace marrowin
