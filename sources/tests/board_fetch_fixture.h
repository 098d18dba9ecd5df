// What the tests of the providers' fetches share: a board fetch through a
// real client that reaches only a loopback fake provider, and postings
// compared field by field, so that a failure names the field that differs
// rather than printing two whole records.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/time.h"
#include "core/records/job_posting.h"
#include "sources/board_fetch.h"
#include "sources/testing/fake_provider.h"
#include "sources/tests/expected_instant.h"

namespace marrowin {

inline std::string time_text(const std::optional<Timestamp>& time) {
  return time ? format_time_z(*time) : "none";
}

inline void expect_posting(const JobPosting& actual, const JobPosting& expected) {
  SCOPED_TRACE("posting " + expected.url);
  EXPECT_EQ(actual.source, expected.source);
  EXPECT_EQ(actual.board, expected.board);
  EXPECT_EQ(actual.external_id, expected.external_id);
  EXPECT_EQ(actual.url, expected.url);
  EXPECT_EQ(actual.company, expected.company);
  EXPECT_EQ(actual.title, expected.title);
  EXPECT_EQ(actual.location, expected.location);
  EXPECT_EQ(actual.remote, expected.remote);
  EXPECT_EQ(actual.employment_type, expected.employment_type);
  EXPECT_EQ(actual.department, expected.department);
  EXPECT_EQ(actual.description, expected.description);
  EXPECT_FALSE(actual.salary.has_value());
  EXPECT_EQ(time_text(actual.posted_at), time_text(expected.posted_at));
}

inline void expect_postings(const Postings& actual, const std::vector<JobPosting>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    expect_posting(actual[i], expected[i]);
}

// One page of a paged board: `count` records made by `record` from their
// index, in the list under `list_key`, and the total under `total_key` when
// there is one.
inline testing::CannedAnswer page_answer(std::string_view list_key, int count,
                                         std::string_view total_key, std::optional<int> total,
                                         const std::function<std::string(int)>& record) {
  std::string body = "{";
  if (total)
    body += "\"" + std::string(total_key) + "\":" + std::to_string(*total) + ",";
  body += "\"" + std::string(list_key) + "\":[";
  for (int i = 0; i < count; ++i)
    body += (i > 0 ? "," : "") + record(i);
  return testing::CannedAnswer::json(body + "]}");
}

class BoardFetchTest : public ::testing::Test {
 protected:
  SourceResult<Postings> fetch(std::string_view provider, std::string_view board,
                               std::string_view company = "Acme Inc.") {
    return fetch_board(*client, provider, board, company, std::nullopt);
  }

  // The board's postings, or a test failure naming the error.
  Postings fetched(std::string_view provider, std::string_view board) {
    auto postings = fetch(provider, board);
    if (!postings) {
      ADD_FAILURE() << source_error_message(postings.error());
      return {};
    }
    return std::move(postings).release_value();
  }

  // The requests of one fetch of a paged board whose `path` answers `pages`
  // in turn; the fetch must succeed with `postings` postings.
  std::vector<testing::RecordedRequest> paged_fetch(std::string_view provider,
                                                    std::string_view board, const std::string& path,
                                                    std::vector<testing::CannedAnswer> pages,
                                                    std::size_t postings) {
    const std::size_t sent_before = fake.requests().size();
    fake.answer_in_turn(path, std::move(pages));
    EXPECT_EQ(fetched(provider, board).size(), postings);
    const auto sent = fake.requests();
    return {sent.begin() + static_cast<std::ptrdiff_t>(sent_before), sent.end()};
  }

  // No pacing: these tests are about what is sent and read, not when.
  static std::unique_ptr<HttpClient> make_client(const testing::FakeProvider& fake) {
    return HttpClient::create(fake.client_options(std::chrono::seconds(0)));
  }

  // Workday tenant hosts have two labels of their own, beyond what a
  // certificate wildcard covers.
  testing::FakeProvider fake{{"acme.wd5.myworkdayjobs.com"}};
  std::unique_ptr<HttpClient> client = make_client(fake);
};

}  // namespace marrowin
