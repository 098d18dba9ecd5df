// scan_all as the page calls it: the boards' fetches with the stored source
// settings, against loopback boards.
#include <gtest/gtest.h>

#include "apps/desktop/tests/command_harness.h"
#include "core/db/settings.h"
#include "sources/testing/fake_provider.h"

namespace marrowin {
namespace {

TEST(ScanCommand, TheArbeitsagenturClientIdIsASettingWithItsDefault) {
  testing::FakeProvider fake;
  fake.answer("/jobboerse/jobsuche-service/pc/v6/jobs",
              testing::CannedAnswer::json(R"({"stellenangebote":[]})"));
  CommandHarness h(fake.client_options(std::chrono::nanoseconds(0)));
  ASSERT_EQ(h.call("add_board",
                   R"({"provider":"arbeitsagentur","slug":"Entwickler @ Köln","company":""})"),
            "ok: 1");

  EXPECT_EQ(h.call("scan_all"), R"(ok: {"boards":1,"fetched":0,"new_jobs":0,"errors":0})");
  ASSERT_TRUE(put_setting(h.state().db, "arbeitsagentur_client_id", " my-client "));
  EXPECT_EQ(h.call("scan_all"), R"(ok: {"boards":1,"fetched":0,"new_jobs":0,"errors":0})");

  const auto requests = fake.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].header("X-API-Key"), "pfannkuch-morgenst");
  EXPECT_EQ(requests[1].header("X-API-Key"), "my-client");
  EXPECT_EQ(h.events().events().size(), 2u);
}

}  // namespace
}  // namespace marrowin
