// The dispatch of the board fetch: provider ids are compared exactly, and an
// unknown one fails before anything is sent.
#include "sources/board_fetch.h"

#include <gtest/gtest.h>

#include "sources/tests/board_fetch_fixture.h"

namespace marrowin {
namespace {

using namespace std::string_view_literals;

TEST_F(BoardFetchTest, AnUnknownProviderIdFailsWithTheWholeId) {
  const std::string_view ids[] = {"Greenhouse", "",         "greenhouse ",
                                  " remotive",  "REMOTIVE", "greenhouse\0x"sv,
                                  "lever-eu",   "unknown"};
  for (std::string_view id : ids) {
    auto postings = fetch(id, "acme");
    ASSERT_FALSE(postings) << id;
    EXPECT_EQ(source_error_message(postings.error()), "unknown provider " + std::string(id));
  }
  EXPECT_TRUE(fake.requests().empty());
}

}  // namespace
}  // namespace marrowin
