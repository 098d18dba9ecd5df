// The job, board and profile commands through the dispatcher, on a real
// database.
#include <gtest/gtest.h>

#include <set>

#include "apps/desktop/tests/command_harness.h"
#include "core/db/boards.h"
#include "core/db/execute.h"

namespace marrowin {
namespace {

// The id an "ok: N" answer carries.
std::int64_t id_of(const std::string& answer) {
  EXPECT_EQ(answer.rfind("ok: ", 0), 0u) << answer;
  return std::stoll(answer.substr(4));
}

std::string status_history(CommandHarness& h, std::int64_t job_id) {
  auto rows = fetch_all(
      h.state().db,
      "SELECT COALESCE(from_status, '-') || '>' || to_status || ':' || COALESCE(note, '') AS e "
      "FROM status_event WHERE job_id = ? ORDER BY id",
      [](Row& row) -> DbResult<std::string> { return row.text("e"); }, job_id);
  std::string out;
  for (const auto& e : *rows)
    out += e + " ";
  return out;
}

TEST(ManualJobs, StoredTrimmedSavedAndAnsweredWithTheirId) {
  CommandHarness h;
  const auto id = id_of(h.call("add_job_manual", R"({"job":{"url":" https://acme.example/jobs/1 ",
      "company":" Acme ","title":" Engineer ","location":" Remote, EU ","description":" Build. "}})"));
  const std::string job = h.call("get_job", "{\"id\":" + std::to_string(id) + "}");
  EXPECT_NE(
      job.find(
          R"("url":"https://acme.example/jobs/1","source":"manual","board":null,"company":"Acme","title":"Engineer","location":"Remote, EU","remote":true)"),
      std::string::npos)
      << job;
  EXPECT_NE(job.find(R"("description":"Build.")"), std::string::npos);
  EXPECT_NE(job.find(R"("status":"saved")"), std::string::npos);
  EXPECT_EQ(status_history(h, id), "->new: new>saved:added manually ");

  // Without an address the job gets one of its own.
  const auto bare =
      id_of(h.call("add_job_manual",
                   R"({"job":{"url":"","company":"Beta","title":"Analyst","location":"Berlin"}})"));
  const std::string bare_job = h.call("get_job", "{\"id\":" + std::to_string(bare) + "}");
  EXPECT_NE(bare_job.find(R"("url":"manual://)"), std::string::npos) << bare_job;
  EXPECT_NE(bare_job.find(R"("remote":false)"), std::string::npos);

  for (const char* job_args : {R"({"job":{"url":"","company":"Acme","title":"  "}})",
                               R"({"job":{"url":"","company":"","title":"Engineer"}})"}) {
    EXPECT_EQ(h.call("add_job_manual", job_args),
              "error: A job needs at least a title and a company.");
  }
  // The refused jobs stored nothing.
  EXPECT_EQ(h.call("pipeline_counts"), R"(ok: [{"status":"saved","count":2}])");
}

// Jobs typed in one after another without an address are kept apart, however
// quickly they come.
TEST(ManualJobs, JobsWithoutAnAddressAddedAtOnceStayApart) {
  CommandHarness h;
  std::set<std::int64_t> ids;
  for (int i = 0; i < 20; ++i) {
    ids.insert(
        id_of(h.call("add_job_manual", R"({"job":{"url":"","company":"Acme","title":"Role )" +
                                           std::to_string(i) + R"("}})")));
  }
  EXPECT_EQ(ids.size(), 20u);
  EXPECT_EQ(h.call("pipeline_counts"), R"(ok: [{"status":"saved","count":20}])");
}

// Adding a job that is already stored answers that job, and never moves a job
// that is further along the pipeline back to "saved".
TEST(ManualJobs, AJobAlreadyStoredIsAnsweredAndKeepsItsPlace) {
  CommandHarness h;
  const auto first =
      id_of(h.call("add_job_manual", R"({"job":{"url":"","company":"Acme","title":"Engineer"}})"));
  EXPECT_EQ(
      id_of(h.call("add_job_manual", R"({"job":{"url":"","company":"Acme","title":"Engineer"}})")),
      first);

  const auto applied = id_of(h.call(
      "add_job_manual", R"({"job":{"url":"https://x.example/2","company":"X","title":"Lead"}})"));
  EXPECT_EQ(h.call("set_status", "{\"id\":" + std::to_string(applied) + ",\"status\":\"applied\"}"),
            "ok: null");
  EXPECT_EQ(id_of(h.call("add_job_manual",
                         R"({"job":{"url":"https://x.example/2","company":"X","title":"Lead"}})")),
            applied);
  EXPECT_EQ(status_history(h, applied), "->new: new>saved:added manually saved>applied: ");
}

TEST(JobEdits, StatusStarNotesAndCounts) {
  CommandHarness h;
  const auto id = id_of(h.call(
      "add_job_manual", R"({"job":{"url":"https://a.example/1","company":"A","title":"T"}})"));
  const std::string key = "{\"id\":" + std::to_string(id);
  EXPECT_EQ(h.call("set_status", key + R"(,"status":"interview","note":"  call  "})"), "ok: null");
  EXPECT_EQ(h.call("set_status", key + R"(,"status":"interview"})"),
            "ok: null");  // no second event
  EXPECT_EQ(status_history(h, id), "->new: new>saved:added manually saved>interview:  call   ");
  EXPECT_EQ(h.call("set_status", R"({"id":4242,"status":"saved"})"), "error: job 4242 not found");
  EXPECT_EQ(h.call("get_job", R"({"id":41})"), "error: job 41 not found");
  EXPECT_EQ(h.call("set_starred", key + R"(,"starred":true})"), "ok: null");
  EXPECT_EQ(h.call("set_notes", key + R"(,"notes":""})"), "ok: null");
  EXPECT_EQ(h.call("set_starred", R"({"id":4242,"starred":true})"), "ok: null");
  EXPECT_EQ(h.call("pipeline_counts"), R"(ok: [{"status":"interview","count":1}])");
  const std::string starred = h.call("list_jobs", R"({"filter":{"starred_only":true}})");
  EXPECT_NE(starred.find(R"("starred":true)"), std::string::npos) << starred;
  EXPECT_EQ(h.call("list_jobs", R"({"filter":{"remote_only":true}})"), "ok: []");
}

TEST(ProfileCommands, VersionsOnlyChangedProfiles) {
  CommandHarness h;
  EXPECT_EQ(
      h.call("get_profile"),
      R"(ok: {"name":"","email":"","headline":"","location":"","summary":"","links":[],)"
      R"("experience":[],"education":[],"skills":[],"languages":[],"preferences":{"target_roles":[],)"
      R"("locations":[],"remote_ok":false,"relocation_ok":false,"salary_floor":null,"salary_currency":"",)"
      R"("work_authorization":"","needs_sponsorship":false,"career_goals":[],"energizing":[],"draining":[],"deal_breakers":[]}})");
  EXPECT_EQ(h.call("save_profile", R"({"profile":{}})"), "ok: 1");
  EXPECT_EQ(
      h.call("save_profile", R"({"profile":{"name":"Ada","skills":["C++","SQL"],"extra":1}})"),
      "ok: 2");
  EXPECT_EQ(h.call("save_profile", R"({"profile":{"skills":["C++","SQL"],"name":"Ada"}})"),
            "ok: 2");
  EXPECT_EQ(h.call("save_profile", R"({"profile":{"name":"Ada","skills":["SQL","C++"]}})"),
            "ok: 3");
  EXPECT_EQ(h.call("save_profile", R"({"profile":{"name":"Ada ","skills":["SQL","C++"]}})"),
            "ok: 4");
  EXPECT_NE(h.call("get_profile").find(R"("name":"Ada ")"), std::string::npos);
}

TEST(BoardCommands, ListEnableAndRemove) {
  CommandHarness h;
  EXPECT_EQ(h.call("list_boards"), "ok: []");
  ASSERT_TRUE(upsert_board(h.state().db, "lever", "acme", "Acme"));
  EXPECT_EQ(h.call("set_board_enabled", R"({"id":1,"enabled":false})"), "ok: null");
  EXPECT_EQ(
      h.call("list_boards"),
      R"(ok: [{"id":1,"provider":"lever","slug":"acme","company":"Acme","enabled":false,"last_run_at":null,"last_error":null,"last_count":null}])");
  EXPECT_EQ(h.call("remove_board", R"({"id":1})"), "ok: null");
  EXPECT_EQ(h.call("remove_board", R"({"id":1})"), "ok: null");
  EXPECT_EQ(h.call("list_boards"), "ok: []");
}

// A malformed call answers the argument error and changes nothing.
TEST(CommandArguments, MalformedCallsChangeNothing) {
  CommandHarness h;
  const struct {
    const char* name;
    const char* args;
    const char* error;
  } cases[] = {
      {"list_jobs", R"({"filter":{"limit":8.5}})",
       "invalid args `filter` for command `list_jobs`: invalid type: floating point `8.5`, "
       "expected i64"},
      {"get_job", R"({"id":"3"})",
       "invalid args `id` for command `get_job`: invalid type: string \"3\", expected i64"},
      {"set_status", R"({"id":1})",
       "invalid args `status` for command `set_status`: command set_status missing required key "
       "status"},
      {"set_status", R"({"id":1,"status":"saved","note":5})",
       "invalid args `note` for command `set_status`: invalid type: integer `5`, expected a "
       "string"},
      {"set_starred", R"({"id":1,"starred":"yes"})",
       "invalid args `starred` for command `set_starred`: invalid type: string \"yes\", expected a "
       "boolean"},
      {"set_notes", R"({"id":1,"notes":null})",
       "invalid args `notes` for command `set_notes`: invalid type: null, expected a string"},
      {"add_job_manual", R"({"job":{"company":"A","title":"T"}})",
       "invalid args `job` for command `add_job_manual`: missing field `url`"},
      {"remove_board", R"({})",
       "invalid args `id` for command `remove_board`: command remove_board missing required key "
       "id"},
      {"set_board_enabled", R"({"id":1,"enabled":null})",
       "invalid args `enabled` for command `set_board_enabled`: invalid type: null, expected a "
       "boolean"},
      {"save_profile", R"({"profile":{"name":null}})",
       "invalid args `profile` for command `save_profile`: invalid type: null, expected a string"},
      {"save_profile", R"({"profile":"Ada"})",
       "invalid args `profile` for command `save_profile`: invalid type: string \"Ada\", expected "
       "struct Profile"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(h.call(c.name, c.args), std::string("error: ") + c.error) << c.name;
  EXPECT_EQ(h.call("list_jobs", R"({"filter":{}})"), "ok: []");
  EXPECT_EQ(h.call("list_boards"), "ok: []");
  EXPECT_EQ(h.call("save_profile", R"({"profile":{}})"), "ok: 1");
}

}  // namespace
}  // namespace marrowin
