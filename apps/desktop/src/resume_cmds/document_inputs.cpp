#include "apps/desktop/src/resume_cmds/document_inputs.h"

#include <fmt/format.h>

#include <cmath>

#include "core/base/utf8.h"
#include "core/db/documents.h"
#include "core/db/evaluations.h"
#include "core/records/json_io.h"
#include "docs/resume.h"

namespace marrowin {
namespace {

constexpr double kLowExperienceScore = 50;
constexpr std::size_t kShortestDescription = 80;

std::optional<EvaluationRow> latest_evaluation_or_none(const DbPool& pool, std::int64_t job_id) {
  auto row = latest_evaluation_row(pool, job_id);
  if (!row)
    return std::nullopt;
  return std::move(*row);
}

// The member at `key` of an object, or null.
const JsonValue* member(const JsonValue& value, std::string_view key) {
  if (!value.is_object())
    return nullptr;
  const auto it = value.find(key);
  return it == value.end() ? nullptr : &*it;
}

}  // namespace

std::vector<std::string> payload_keywords(const JsonValue& payload) {
  std::vector<std::string> keywords;
  const JsonValue* list = member(payload, "keywords");
  if (!list || !list->is_array())
    return keywords;
  for (const JsonValue& element : *list) {
    if (element.is_string())
      keywords.push_back(element.get<std::string>());
  }
  return keywords;
}

std::vector<std::string> evaluation_keywords(const DbPool& pool,
                                             std::optional<std::int64_t> job_id) {
  if (!job_id)
    return {};
  auto row = latest_evaluation_or_none(pool, *job_id);
  if (!row)
    return {};
  return payload_keywords(row->payload);
}

std::optional<std::string> fit_warning(const DbPool& pool, std::int64_t job_id) {
  auto row = latest_evaluation_or_none(pool, job_id);
  if (!row)
    return std::nullopt;
  const JsonValue* dimensions = member(row->payload, "dimensions");
  const JsonValue* experience = dimensions ? member(*dimensions, "experience") : nullptr;
  const JsonValue* score = experience ? member(*experience, "score") : nullptr;
  if (!score || !score->is_number())
    return std::nullopt;
  const double value = score->get<double>();
  if (!(value < kLowExperienceScore))
    return std::nullopt;
  // nearbyint rounds halves to the even neighbour in the default mode; fmt
  // writes the whole number at any magnitude a stored score might hold.
  return "Your experience match for this role scored " +
         fmt::format("{:.0f}", std::nearbyint(value)) +
         ". The letter will have to bridge a lot, so check that it's worth applying.";
}

std::optional<ResumeDoc> read_stored_resume(const JsonValue& data) {
  auto doc = read_value<ResumeDoc>(data);
  if (!doc)
    return std::nullopt;
  return std::move(doc).release_value();
}

ChosenResume resume_for_job(const DbPool& pool, std::int64_t job_id, const Profile& profile) {
  for (const std::optional<std::int64_t> owner :
       {std::optional{job_id}, std::optional<std::int64_t>{}}) {
    auto row = latest_resume_version(pool, owner);
    if (!row || !*row)
      continue;
    if (auto doc = read_stored_resume((*row)->data)) {
      return ChosenResume{std::move(*doc), template_from_stored((*row)->template_name)};
    }
  }
  return ChosenResume{base_resume(profile), Template::Clean};
}

bool has_usable_description(std::string_view description) {
  return trim_white_space(description).size() >= kShortestDescription;
}

}  // namespace marrowin
