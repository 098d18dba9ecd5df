// Reading the wrong side of a Result stops the program with a message in
// every build type, so a mistake cannot read a default or throw from inside
// the variant.
#include "core/base/result.h"

#include <gtest/gtest.h>

#include <string>

namespace marrowin {
namespace {

using Text = Result<std::string, std::string>;
using Nothing = Result<void, std::string>;

TEST(ResultDeathTest, ReadingTheOtherSideAbortsWithItsMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* value_of_failure = "the value of a failure was read";
  const char* error_of_success = "the error of a success was read";

  EXPECT_DEATH((void)Text(Err{std::string("no")}).value(), value_of_failure);
  EXPECT_DEATH((void)*Text(Err{std::string("no")}), value_of_failure);
  EXPECT_DEATH((void)Text(Err{std::string("no")}).release_value(), value_of_failure);
  EXPECT_DEATH((void)Text(std::string("yes")).error(), error_of_success);
  EXPECT_DEATH((void)Text(std::string("yes")).release_error(), error_of_success);
  EXPECT_DEATH((void)Nothing().error(), error_of_success);
  EXPECT_DEATH((void)Nothing().release_error(), error_of_success);
}

TEST(Result, EachSideReadsWhenItHolds) {
  Text value(std::string("yes"));
  Text failure(Err{std::string("no")});
  EXPECT_EQ(*value, "yes");
  EXPECT_EQ(value->size(), 3u);
  EXPECT_EQ(failure.error(), "no");
  EXPECT_EQ(Nothing(Err{std::string("gone")}).error(), "gone");
  EXPECT_TRUE(Nothing().has_value());
}

}  // namespace
}  // namespace marrowin
