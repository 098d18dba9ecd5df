// Remote-work mentions: whole words, any case, any script around them.
#include "sources/text/remote_mention.h"

#include <gtest/gtest.h>

namespace marrowin {
namespace {

TEST(MentionsRemote, WholeWordsInAnyCase) {
  const struct {
    const char* text;
    bool remote;
  } cases[] = {
      {"Remote (EU)", true},
      {"REMOTE-first", true},
      {"Work from home", true},
      {"WFH possible", true},
      {"Anywhere", true},
      {"fully distributed team", true},
      {"telecommute", true},
      {"Berlin / remote", true},
      {"Remoteness", false},
      {"Berlin", false},
      {"work  from home", false},
      {"", false},
      // Letters of any script are word characters: no boundary before "remote".
      {"\u00e9remote", false},
      {"remote\u00e9", false},
      {"\u00e9 remote", true},
      // An ill-formed byte is no word character.
      {"\xffremote", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mentions_remote(c.text), c.remote) << c.text;
}

}  // namespace
}  // namespace marrowin
