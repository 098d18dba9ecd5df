// The records through which the page sees and changes the job pipeline: the
// status, a job as a list row and in full, the counts per status, the list
// filter and a job entered by hand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/time.h"
#include "core/records/job_posting.h"
#include "core/records/record.h"

namespace marrowin {

enum class Status {
  New,
  Saved,
  Evaluated,
  Applied,
  Responded,
  Assessment,
  Interview,
  Offer,
  Hired,
  Rejected,
  Discarded,
  Skip,
};

template <>
struct EnumOf<Status> {
  static constexpr std::array<std::string_view, 12> names{
      "new",       "saved", "evaluated", "applied",  "responded", "assessment",
      "interview", "offer", "hired",     "rejected", "discarded", "skip"};
};

// One row of the job list.
struct JobSummary {
  std::int64_t id = 0;
  std::string company;
  std::string title;
  std::string location;
  bool remote = false;
  std::string source;
  std::string url;
  std::optional<Salary> salary;
  std::optional<Timestamp> posted_at;
  Timestamp first_seen_at;
  Status status = Status::New;
  bool starred = false;
  std::optional<double> score;
  std::optional<std::string> band;
};

template <>
struct RecordOf<JobSummary> {
  static constexpr std::string_view name = "JobSummary";
  static constexpr auto fields = std::tuple{field("id", &JobSummary::id),
                                            field("company", &JobSummary::company),
                                            field("title", &JobSummary::title),
                                            field("location", &JobSummary::location),
                                            field("remote", &JobSummary::remote),
                                            field("source", &JobSummary::source),
                                            field("url", &JobSummary::url),
                                            field("salary", &JobSummary::salary),
                                            field("posted_at", &JobSummary::posted_at),
                                            field("first_seen_at", &JobSummary::first_seen_at),
                                            field("status", &JobSummary::status),
                                            field("starred", &JobSummary::starred),
                                            field("score", &JobSummary::score),
                                            field("band", &JobSummary::band)};
};

// A stored job in full: the posting as its board gave it, and what the
// store keeps beside it.
struct JobRecord : JobPosting {
  std::int64_t id = 0;
  std::string dedup_key;
  Timestamp first_seen_at;
  Timestamp last_seen_at;
  std::string liveness;
  Status status = Status::New;
  Timestamp status_at;
  bool starred = false;
  std::string notes;
  std::optional<double> score;
  std::optional<std::string> band;
};

// A stored job as the page reads it: every field of the posting but the
// board's own id (external_id), in among the stored ones.
template <>
struct RecordOf<JobRecord> {
  static constexpr std::string_view name = "JobRecord";
  static constexpr auto fields = std::tuple{field("id", &JobRecord::id),
                                            field("dedup_key", &JobRecord::dedup_key),
                                            field("url", &JobRecord::url),
                                            field("source", &JobRecord::source),
                                            field("board", &JobRecord::board),
                                            field("company", &JobRecord::company),
                                            field("title", &JobRecord::title),
                                            field("location", &JobRecord::location),
                                            field("remote", &JobRecord::remote),
                                            field("employment_type", &JobRecord::employment_type),
                                            field("department", &JobRecord::department),
                                            field("description", &JobRecord::description),
                                            field("salary", &JobRecord::salary),
                                            field("posted_at", &JobRecord::posted_at),
                                            field("first_seen_at", &JobRecord::first_seen_at),
                                            field("last_seen_at", &JobRecord::last_seen_at),
                                            field("liveness", &JobRecord::liveness),
                                            field("status", &JobRecord::status),
                                            field("status_at", &JobRecord::status_at),
                                            field("starred", &JobRecord::starred),
                                            field("notes", &JobRecord::notes),
                                            field("score", &JobRecord::score),
                                            field("band", &JobRecord::band)};
};

struct StatusCount {
  Status status = Status::New;
  std::int64_t count = 0;
};

template <>
struct RecordOf<StatusCount> {
  static constexpr std::string_view name = "StatusCount";
  static constexpr auto fields =
      std::tuple{field("status", &StatusCount::status), field("count", &StatusCount::count)};
};

// The filter of the job list. An absent flag reads as false; null is refused.
struct JobFilter {
  std::optional<std::vector<Status>> statuses;
  std::optional<std::string> query;
  bool remote_only = false;
  bool starred_only = false;
  std::optional<double> min_score;
  std::optional<std::int64_t> limit;
};

template <>
struct RecordOf<JobFilter> {
  static constexpr std::string_view name = "JobFilter";
  static constexpr auto fields =
      std::tuple{field("statuses", &JobFilter::statuses, Reading::Optional),
                 field("query", &JobFilter::query, Reading::Optional),
                 field("remote_only", &JobFilter::remote_only, Reading::Default),
                 field("starred_only", &JobFilter::starred_only, Reading::Default),
                 field("min_score", &JobFilter::min_score, Reading::Optional),
                 field("limit", &JobFilter::limit, Reading::Optional)};
};

// A job the user enters by hand, texts kept exactly as sent.
struct ManualJob {
  std::string url;
  std::string company;
  std::string title;
  std::string location;
  std::string description;
};

template <>
struct RecordOf<ManualJob> {
  static constexpr std::string_view name = "ManualJob";
  static constexpr auto fields = std::tuple{
      field("url", &ManualJob::url), field("company", &ManualJob::company),
      field("title", &ManualJob::title), field("location", &ManualJob::location, Reading::Default),
      field("description", &ManualJob::description, Reading::Default)};
};

}  // namespace marrowin
