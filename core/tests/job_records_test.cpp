// Job, board and scan records: what the page receives and the filter and
// manual job it sends.
#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/records/board.h"
#include "core/records/job.h"
#include "core/records/json_io.h"

namespace marrowin {
namespace {

using namespace std::chrono;

const Timestamp kSeen = sys_days{2024y / March / 1} + 9h + 30min;

template <class T>
std::string arg_outcome(std::string_view args_json, std::string_view key,
                        std::string_view command) {
  auto args = parse_json(args_json);
  if (!args)
    return "bad fixture: " + args.error().message;
  auto value = take_arg<T>(*args, key, command);
  return value ? "ok: " + to_json_text(*value) : value.error();
}

struct Case {
  const char* args;
  const char* outcome;
};

TEST(JobRecords, SummaryWritesEveryKeyInOrderWithNulls) {
  JobSummary job;
  job.id = 7;
  job.company = "Acme";
  job.title = "Engineer";
  job.source = "greenhouse";
  job.url = "https://example.com/1";
  job.first_seen_at = kSeen;
  EXPECT_EQ(
      to_json_text(std::vector{job}),
      R"([{"id":7,"company":"Acme","title":"Engineer","location":"","remote":false,)"
      R"("source":"greenhouse","url":"https://example.com/1","salary":null,"posted_at":null,)"
      R"("first_seen_at":"2024-03-01T09:30:00Z","status":"new","starred":false,"score":null,"band":null}])");
  job.salary = Salary{.min = 90000, .max = std::nullopt, .currency = "EUR", .period = "year"};
  job.score = 72;
  job.band = "Good Fit";
  job.status = Status::Interview;
  const std::string text = to_json_text(job);
  EXPECT_NE(text.find(R"("salary":{"min":90000.0,"max":null,"currency":"EUR","period":"year"})"),
            std::string::npos);
  EXPECT_NE(text.find(R"("status":"interview","starred":false,"score":72.0,"band":"Good Fit")"),
            std::string::npos);
  EXPECT_EQ(to_json_text(std::vector<JobSummary>{}), "[]");
}

TEST(JobRecords, RecordWritesTwentyThreeKeysInOrder) {
  JobRecord job;
  job.first_seen_at = job.last_seen_at = job.status_at = kSeen;
  auto value = parse_json(to_json_text(job));
  ASSERT_TRUE(value);
  EXPECT_EQ(value->size(), 23u);
  const std::string text = to_json_text(job);
  const char* keys[] = {"id",           "dedup_key",   "url",      "source",    "board",
                        "company",      "title",       "location", "remote",    "employment_type",
                        "department",   "description", "salary",   "posted_at", "first_seen_at",
                        "last_seen_at", "liveness",    "status",   "status_at", "starred",
                        "notes",        "score",       "band"};
  std::size_t last = 0;
  for (const char* key : keys) {
    const auto at = text.find("\"" + std::string(key) + "\":");
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_GE(at, last) << key;
    last = at;
  }
  EXPECT_EQ(to_json_text(std::vector{StatusCount{Status::Saved, 3}}),
            R"([{"status":"saved","count":3}])");
}

TEST(JobFilterArg, ReadsByTheArgumentRules) {
  const Case cases[] = {
      {R"({"filter":{"remote_only":false,"starred_only":false}})",
       R"(ok: {"statuses":null,"query":null,"remote_only":false,"starred_only":false,"min_score":null,"limit":null})"},
      // An absent flag reads as false; null is refused.
      {R"({"filter":{}})",
       R"(ok: {"statuses":null,"query":null,"remote_only":false,"starred_only":false,"min_score":null,"limit":null})"},
      {R"({"filter":{"remote_only":null}})",
       "invalid args `filter` for command `list_jobs`: invalid type: null, expected a boolean"},
      {R"({"filter":{"statuses":null,"query":null,"remote_only":true,"starred_only":false,"min_score":null,"limit":null}})",
       R"(ok: {"statuses":null,"query":null,"remote_only":true,"starred_only":false,"min_score":null,"limit":null})"},
      {R"({"filter":{"statuses":["saved","Applied"]}})",
       "invalid args `filter` for command `list_jobs`: unknown variant `Applied`, expected one of "
       "`new`, "
       "`saved`, `evaluated`, `applied`, `responded`, `assessment`, `interview`, `offer`, `hired`, "
       "`rejected`, `discarded`, `skip`"},
      {R"({"filter":{"statuses":[{"saved":null}],"query":"rust"}})",
       R"(ok: {"statuses":["saved"],"query":"rust","remote_only":false,"starred_only":false,"min_score":null,"limit":null})"},
      {R"({"filter":{"statuses":[]}})",
       R"(ok: {"statuses":[],"query":null,"remote_only":false,"starred_only":false,"min_score":null,"limit":null})"},
      {R"({"filter":{"limit":20.0}})",
       "invalid args `filter` for command `list_jobs`: invalid type: floating point `20.0`, "
       "expected i64"},
      {R"({"filter":{"limit":2000,"min_score":70}})",
       R"(ok: {"statuses":null,"query":null,"remote_only":false,"starred_only":false,"min_score":70.0,"limit":2000})"},
      {R"({"filter":{"min_score":"70"}})",
       R"(invalid args `filter` for command `list_jobs`: invalid type: string "70", expected f64)"},
      // Keys are visited in byte order: `limit` before `remote_only`.
      {R"({"filter":{"remote_only":1,"limit":"x"}})",
       R"(invalid args `filter` for command `list_jobs`: invalid type: string "x", expected i64)"},
      {R"({"filter":{"Remote_Only":true,"remoteOnly":true}})",
       R"(ok: {"statuses":null,"query":null,"remote_only":false,"starred_only":false,"min_score":null,"limit":null})"},
      {R"({"filter":[null,null,true,false,null,null]})",
       R"(ok: {"statuses":null,"query":null,"remote_only":true,"starred_only":false,"min_score":null,"limit":null})"},
      {R"({"filter":[null,null,true]})",
       "invalid args `filter` for command `list_jobs`: invalid length 3, expected struct JobFilter "
       "with 6 elements"},
      {R"({"filter":[null,null,true,false,null,null,1]})",
       "invalid args `filter` for command `list_jobs`: invalid length 7, expected fewer elements "
       "in array"},
      {R"({"filter":"all"})",
       R"(invalid args `filter` for command `list_jobs`: invalid type: string "all", expected struct JobFilter)"},
      {R"({})",
       "invalid args `filter` for command `list_jobs`: command list_jobs missing required key "
       "filter"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(arg_outcome<JobFilter>(c.args, "filter", "list_jobs"), c.outcome) << c.args;
}

TEST(ManualJobArg, RequiresUrlCompanyTitleInThatOrder) {
  const Case cases[] = {
      {R"({"job":{"url":"","company":"Acme","title":"Engineer"}})",
       R"(ok: {"url":"","company":"Acme","title":"Engineer","location":"","description":""})"},
      {R"({"job":{"company":"Acme","title":"Engineer"}})",
       "invalid args `job` for command `add_job_manual`: missing field `url`"},
      {R"({"job":{"title":"Engineer"}})",
       "invalid args `job` for command `add_job_manual`: missing field `url`"},
      {R"({"job":{"url":"u"}})",
       "invalid args `job` for command `add_job_manual`: missing field `company`"},
      {R"({"job":{"url":"u","company":"c"}})",
       "invalid args `job` for command `add_job_manual`: missing field `title`"},
      // Present values are tested before absent keys, in byte order.
      {R"({"job":{"company":"Acme","title":"Engineer","location":null}})",
       "invalid args `job` for command `add_job_manual`: invalid type: null, expected a string"},
      {R"({"job":{"company":"Acme","title":5}})",
       "invalid args `job` for command `add_job_manual`: invalid type: integer `5`, expected a "
       "string"},
      {R"({"job":["","Acme","Engineer"]})",
       R"(ok: {"url":"","company":"Acme","title":"Engineer","location":"","description":""})"},
      {R"({"job":["","Acme"]})",
       "invalid args `job` for command `add_job_manual`: invalid length 2, expected struct "
       "ManualJob with 5 elements"},
      {R"({"job":["","Acme","E","L","D","X"]})",
       "invalid args `job` for command `add_job_manual`: invalid length 6, expected fewer elements "
       "in array"},
      {R"({"job":7})",
       "invalid args `job` for command `add_job_manual`: invalid type: integer `7`, expected "
       "struct ManualJob"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(arg_outcome<ManualJob>(c.args, "job", "add_job_manual"), c.outcome) << c.args;
}

TEST(StatusArg, NameOrSingleKeyObject) {
  EXPECT_EQ(arg_outcome<Status>(R"({"status":{"saved":null}})", "status", "set_status"),
            R"(ok: "saved")");
  EXPECT_EQ(
      arg_outcome<Status>(R"({"status":"SAVED"})", "status", "set_status"),
      "invalid args `status` for command `set_status`: unknown variant `SAVED`, expected one of "
      "`new`, "
      "`saved`, `evaluated`, `applied`, `responded`, `assessment`, `interview`, `offer`, `hired`, "
      "`rejected`, `discarded`, `skip`");
}

TEST(BoardRecords, WriteInDeclaredOrderWithNulls) {
  ProviderInfo remotive{"remotive",    "Remotive", "search",    "python",
                        "Remote jobs", false,      std::nullopt};
  ProviderInfo adzuna{"adzuna",
                      "Adzuna",
                      "search",
                      "gb: nurse",
                      "Jobs in 19 countries",
                      true,
                      "Adzuna app id and key"};
  EXPECT_EQ(
      to_json_text(std::vector{remotive, adzuna}),
      R"([{"id":"remotive","name":"Remotive","kind":"search","example":"python","coverage":"Remote jobs","place":false,"needs_key":null},)"
      R"({"id":"adzuna","name":"Adzuna","kind":"search","example":"gb: nurse","coverage":"Jobs in 19 countries","place":true,"needs_key":"Adzuna app id and key"}])");

  BoardRow never_scanned{.id = 3, .provider = "lever", .slug = "acme", .company = "Acme"};
  EXPECT_EQ(
      to_json_text(never_scanned),
      R"({"id":3,"provider":"lever","slug":"acme","company":"Acme","enabled":true,"last_run_at":null,"last_error":null,"last_count":null})");
  BoardRow failed = never_scanned;
  failed.last_run_at = kSeen;
  failed.last_error = "HTTP 404";
  failed.last_count = 12;
  EXPECT_EQ(
      to_json_text(failed),
      R"({"id":3,"provider":"lever","slug":"acme","company":"Acme","enabled":true,"last_run_at":"2024-03-01T09:30:00Z","last_error":"HTTP 404","last_count":12})");

  EXPECT_EQ(to_json_text(BoardRef{"ashby", "acme"}), R"({"provider":"ashby","slug":"acme"})");
  EXPECT_EQ(to_json_text(std::optional<BoardRef>{}), "null");
  EXPECT_EQ(to_json_text(std::vector{SeedBoard{"greenhouse", "acme", "Acme"}}),
            R"([{"provider":"greenhouse","slug":"acme","company":"Acme"}])");
  EXPECT_EQ(to_json_text(ScanSummary{3, 120, 15, 1}),
            R"({"boards":3,"fetched":120,"new_jobs":15,"errors":1})");
  EXPECT_EQ(to_json_text(ScanProgress{2, 3, "Acme", 0, "HTTP 500"}),
            R"({"done":2,"total":3,"company":"Acme","found":0,"error":"HTTP 500"})");
  EXPECT_EQ(to_json_text(ScanProgress{1, 3, "Beta", 4, std::nullopt}),
            R"({"done":1,"total":3,"company":"Beta","found":4,"error":null})");
  EXPECT_EQ(to_json_text(SourceKeyStatus{false}), R"({"adzuna":false})");
}

}  // namespace
}  // namespace marrowin
