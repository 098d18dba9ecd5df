// Opening a job whose board lists postings without their text fetches the
// description once, stores it, and survives a failing fetch.
#include <gtest/gtest.h>

#include "apps/desktop/tests/command_harness.h"
#include "core/db/job_upsert.h"
#include "core/dedup/keyed_posting.h"
#include "sources/testing/fake_provider.h"

namespace marrowin {
namespace {

std::int64_t store_listing(const DbPool& db, const std::string& source, const std::string& url) {
  JobPosting posting;
  posting.source = source;
  posting.board = "acme";
  posting.url = url;
  posting.company = "Acme";
  posting.title = "Engineer " + url.substr(url.size() - 3);
  return (*store_job(db, keyed_posting(posting)))->id;
}

TEST(JobBackfill, OpeningAJobFetchesAndStoresItsDescriptionOnce) {
  testing::FakeProvider fake;
  fake.answer(
      "/v1/companies/acme/postings/123",
      testing::CannedAnswer::json(
          R"({"jobAd":{"sections":{"jobDescription":{"text":"<p>Build &amp; run.</p>"}}}})"));
  CommandHarness h(fake.client_options(std::chrono::nanoseconds(0)));
  const auto id = store_listing(h.state().db, "smartrecruiters",
                                "https://jobs.smartrecruiters.com/acme/123-engineer");
  const std::string args = "{\"id\":" + std::to_string(id) + "}";

  EXPECT_NE(h.call("get_job", args).find(R"("description":"Build & run.")"), std::string::npos);
  // Stored: the second opening sends no request.
  EXPECT_NE(h.call("get_job", args).find(R"("description":"Build & run.")"), std::string::npos);
  EXPECT_EQ(fake.requests().size(), 1u);
}

TEST(JobBackfill, AFailingFetchLeavesTheJobAsStored) {
  testing::FakeProvider fake;  // every path answers 404
  CommandHarness h(fake.client_options(std::chrono::nanoseconds(0)));
  const auto smartrecruiters = store_listing(h.state().db, "smartrecruiters",
                                             "https://jobs.smartrecruiters.com/acme/456-engineer");
  const auto greenhouse =
      store_listing(h.state().db, "greenhouse", "https://boards.greenhouse.io/acme/jobs/789");

  const std::string failed = h.call("get_job", "{\"id\":" + std::to_string(smartrecruiters) + "}");
  EXPECT_NE(failed.find(R"(ok: {"id":)"), std::string::npos) << failed;
  EXPECT_NE(failed.find(R"("description":"")"), std::string::npos);
  EXPECT_EQ(fake.requests().size(), 1u);
  // Other sources never fetch.
  EXPECT_NE(
      h.call("get_job", "{\"id\":" + std::to_string(greenhouse) + "}").find(R"("description":"")"),
      std::string::npos);
  EXPECT_EQ(fake.requests().size(), 1u);
}

}  // namespace
}  // namespace marrowin
