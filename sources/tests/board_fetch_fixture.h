// A board fetch against the loopback fake provider: the real client, the
// real dispatch and the providers' real requests, with canned answers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sources/board_fetch.h"
#include "sources/testing/fake_provider.h"

namespace marrowin {

class BoardFetchTest : public ::testing::Test {
 protected:
  SourceResult<Postings> fetch(std::string_view provider, std::string_view board,
                               std::string_view company = "Acme") {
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

  static std::unique_ptr<HttpClient> make_client(const testing::FakeProvider& fake) {
    auto client = HttpClient::create(fake.client_options(std::chrono::nanoseconds(0)));
    if (!client)
      ADD_FAILURE() << client.error();
    return std::move(client).release_value();
  }

  // Workday tenant hosts have two labels of their own, beyond what a
  // certificate wildcard covers.
  testing::FakeProvider fake{{"acme.wd5.myworkdayjobs.com"}};
  std::unique_ptr<HttpClient> client = make_client(fake);
};

}  // namespace marrowin
