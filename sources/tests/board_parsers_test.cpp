// The Workday board text and the Adzuna search: parsing, addresses and links.
#include <gtest/gtest.h>

#include "sources/adzuna_search.h"
#include "sources/workday_board.h"

namespace marrowin {
namespace {

TEST(WorkdayBoard, ParsesTenantWdLabelAndSite) {
  auto board = parse_workday_board("acme.wd5.Careers");
  ASSERT_TRUE(board);
  EXPECT_EQ(*board, (WorkdayBoard{"acme", "wd5", "Careers"}));
  EXPECT_EQ(workday_origin(*board), "https://acme.wd5.myworkdayjobs.com");
  EXPECT_EQ(workday_base_url(*board), "https://acme.wd5.myworkdayjobs.com/wday/cxs/acme/Careers");
  EXPECT_TRUE(parse_workday_board("acme.wd.Careers"));
  for (const char* refused : {"acme.WD5.Careers", "acme.xd5.Careers", "acme.wd5", ".wd5.Careers",
                              "acme.wd5.", "acme.wd5.Careers.Extra", "acme..wd5.Careers", ""}) {
    auto failed = parse_workday_board(refused);
    ASSERT_FALSE(failed) << refused;
    EXPECT_EQ(source_error_message(failed.error()), std::string("invalid board slug ") + refused);
  }
}

TEST(WorkdayBoard, CareersLinksGiveTheirBoard) {
  const std::string host = "acme.wd5.myworkdayjobs.com";
  const struct {
    std::string host;
    std::vector<std::string_view> segments;
    std::optional<std::string> board;
  } cases[] = {
      {host, {"en-US", "Careers", "job", "Berlin", "Engineer_R1"}, "acme.wd5.Careers"},
      {host, {"Careers", "job", "Berlin", "Engineer_R1"}, "acme.wd5.Careers"},
      {host, {"wday", "cxs", "acme", "Careers", "jobs"}, "acme.wd5.Careers"},
      {host, {"wday", "cxs", "acme"}, "acme.wd5.wday"},
      {host, {"en-US"}, "acme.wd5.en-US"},
      {host, {}, std::nullopt},
      {host, {"en-us", "Careers"}, "acme.wd5.en-us"},
      {host, {"Care%20ers"}, std::nullopt},
      {"eu.acme.wd5.myworkdayjobs.com", {"Careers"}, std::nullopt},
      {"acme.xd5.myworkdayjobs.com", {"Careers"}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(workday_board_from_url(c.host, c.segments), c.board) << c.host;
  }
}

TEST(AdzunaSearch, CountryCurrencyAndRest) {
  auto india = parse_adzuna_search("in:backend engineer @ Bengaluru");
  ASSERT_TRUE(india);
  EXPECT_EQ(*india, (AdzunaSearch{"in", "INR", "backend engineer @ Bengaluru"}));
  auto britain = parse_adzuna_search("  GB : nurse: night shifts ");
  ASSERT_TRUE(britain);
  EXPECT_EQ(*britain, (AdzunaSearch{"gb", "GBP", "nurse: night shifts"}));
  auto empty_rest = parse_adzuna_search("de:");
  ASSERT_TRUE(empty_rest);
  EXPECT_EQ(empty_rest->rest, "");
  for (const char* refused : {"backend engineer", "uk:nurse", ":nurse", "xx:y"}) {
    auto failed = parse_adzuna_search(refused);
    ASSERT_FALSE(failed) << refused;
    EXPECT_EQ(failed.error(), SourceError::invalid_board(refused));
  }
}

}  // namespace
}  // namespace marrowin
