// A fixture for the job search services' tests: a loopback fake that plays
// every provider host, and a client without pacing that reaches only it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "sources/board_fetch.h"
#include "sources/testing/fake_provider.h"
#include "sources/tests/expected_instant.h"

namespace marrowin {

class SearchServiceTest : public ::testing::Test {
 protected:
  static std::unique_ptr<HttpClient> make_client(HttpClientOptions options) {
    return HttpClient::create(std::move(options));
  }

  SourceResult<Postings> fetch(std::string_view provider, std::string_view search,
                               const std::optional<AdzunaSecret>& adzuna = std::nullopt) {
    return fetch_board(*client, provider, search, "ignored company", adzuna);
  }

  // The postings of a fetch that must succeed.
  Postings fetch_postings(std::string_view provider, std::string_view search,
                          const std::optional<AdzunaSecret>& adzuna = std::nullopt) {
    auto postings = fetch(provider, search, adzuna);
    if (!postings) {
      ADD_FAILURE() << source_error_message(postings.error());
      return {};
    }
    return postings.release_value();
  }

  testing::FakeProvider fake;
  std::unique_ptr<HttpClient> client = make_client(fake.client_options(std::chrono::seconds(0)));
};

// A salary as one line that a test compares whole: minimum, maximum,
// currency and period, "-" for each that is none; "none" for no salary.
inline std::string salary_text(const std::optional<Salary>& salary) {
  if (!salary)
    return "none";
  std::ostringstream out;
  out << std::setprecision(15);
  auto put = [&out](const auto& part) {
    if (part)
      out << *part;
    else
      out << '-';
  };
  put(salary->min);
  out << ' ';
  put(salary->max);
  out << ' ';
  put(salary->currency);
  out << ' ';
  put(salary->period);
  return out.str();
}

}  // namespace marrowin
