// Careers-page links recognised as company boards, read the way a browser's
// address bar reads them.
#include "sources/board_detection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace marrowin {
namespace {

struct LinkCase {
  std::string link;
  std::optional<BoardRef> board;
};

BoardRef ref(std::string provider, std::string slug) {
  return {std::move(provider), std::move(slug)};
}

template <std::size_t N>
void expect_boards(const LinkCase (&cases)[N]) {
  for (const LinkCase& c : cases) {
    EXPECT_EQ(board_from_url(c.link), c.board) << c.link;
  }
}

TEST(BoardFromUrl, EachProvidersCareersLinks) {
  const LinkCase cases[] = {
      {"https://jobs.lever.co/acme/4f1c2d3e-9b7a", ref("lever", "acme")},
      {"https://jobs.eu.lever.co/acme", ref("lever_eu", "acme")},
      {"https://jobs.ashbyhq.com/acme/7c1e?utm_source=x", ref("ashby", "acme")},
      {"https://apply.workable.com/acme/j/ABC123/", ref("workable", "acme")},
      {"https://apply.workable.com/j/ABC123", std::nullopt},
      {"https://apply.workable.com/api/v1/widget/accounts/acme", std::nullopt},
      {"https://jobs.smartrecruiters.com/AcmeCorp/743999-engineer",
       ref("smartrecruiters", "AcmeCorp")},
      {"https://careers.smartrecruiters.com/AcmeCorp", ref("smartrecruiters", "AcmeCorp")},
      {"https://boards.greenhouse.io/acme/jobs/4012345", ref("greenhouse", "acme")},
      {"https://job-boards.greenhouse.io/acme", ref("greenhouse", "acme")},
      {"https://boards.eu.greenhouse.io/acme", ref("greenhouse", "acme")},
      {"https://job-boards.eu.greenhouse.io/acme", ref("greenhouse", "acme")},
      {"https://acme.wd5.myworkdayjobs.com/en-US/Careers/job/Berlin/Engineer_R1",
       ref("workday", "acme.wd5.Careers")},
      {"https://acme.wd5.myworkdayjobs.com/", std::nullopt},
      {"https://myworkdayjobs.com/Careers", std::nullopt},
      {"https://acme.recruitee.com/o/engineer", ref("recruitee", "acme")},
      {"https://www.recruitee.com/", std::nullopt},
      {"https://eu.acme.recruitee.com/", std::nullopt},
      {"https://recruitee.com/acme", std::nullopt},
      {"https://acme.jobs.personio.de/job/123", ref("personio", "acme")},
      {"https://acme.jobs.personio.com", ref("personio", "acme")},
      {"https://www.jobs.personio.de/", std::nullopt},
      {"https://acme.teamtailor.com/jobs", ref("teamtailor", "acme")},
      {"https://careers.acme.com/jobs", std::nullopt},
      {"https://jobs.lever.co.example.com/acme", std::nullopt},
      {"https://example.com/jobs.lever.co/acme", std::nullopt},
      {"https://127.0.0.1/acme", std::nullopt},
  };
  expect_boards(cases);
}

TEST(BoardFromUrl, GreenhouseEmbedsAndApiPaths) {
  const LinkCase cases[] = {
      {"https://boards.greenhouse.io/embed/job_board?for=acme", ref("greenhouse", "acme")},
      {"https://boards.greenhouse.io/embed/job_board", std::nullopt},
      {"https://boards.greenhouse.io/?for=acme", ref("greenhouse", "acme")},
      {"https://boards.greenhouse.io?for=acme", ref("greenhouse", "acme")},
      {"https://boards.greenhouse.io/", std::nullopt},
      // The first "for" counts, decoded as a form value.
      {"https://boards.greenhouse.io/embed/job_board?b=1&for=ac%6De&for=other",
       ref("greenhouse", "acme")},
      {"https://boards.greenhouse.io/embed/job_board?For=acme", std::nullopt},
      {"https://boards.greenhouse.io/embed/job_board?for=ac+me", std::nullopt},
      {"https://boards.greenhouse.io/embed/job_board?for=", std::nullopt},
      // "for" matters only on an embed link; elsewhere the path names the board.
      {"https://boards.greenhouse.io/acme?for=other", ref("greenhouse", "acme")},
      {"https://boards-api.greenhouse.io/v1/boards/acme/jobs", ref("greenhouse", "acme")},
      {"https://boards-api.greenhouse.io/v1/boards/acme", ref("greenhouse", "acme")},
      {"https://boards-api.greenhouse.io/v1/boards", std::nullopt},
      {"https://boards-api.greenhouse.io/v1/boards/", std::nullopt},
      {"https://boards-api.greenhouse.io/v1/boards//acme", std::nullopt},
      {"https://boards-api.greenhouse.io/acme", std::nullopt},
  };
  expect_boards(cases);
}

TEST(BoardFromUrl, ReadsLinksAsABrowserDoes) {
  const LinkCase cases[] = {
      {"HTTPS://JOBS.LEVER.CO/AcmeCorp", ref("lever", "AcmeCorp")},
      {"https://ACME.WD5.MyWorkdayJobs.com/Careers", ref("workday", "acme.wd5.Careers")},
      {"https://ACME.Recruitee.COM/", ref("recruitee", "acme")},
      {" \t https://jobs.lever.co/acme \r\n", ref("lever", "acme")},
      {"\u00a0\u3000https://jobs.lever.co/acme\u2028", ref("lever", "acme")},
      {"https://jobs.le\tver.co/ac\nme", ref("lever", "acme")},
      {"https:jobs.lever.co/acme", ref("lever", "acme")},
      {"https:/jobs.lever.co/acme", ref("lever", "acme")},
      {"https:\\\\jobs.lever.co\\acme\\123", ref("lever", "acme")},
      {"https://jobs.lever.co//acme", ref("lever", "acme")},
      {"https://jobs.lever.co/other/../acme", ref("lever", "acme")},
      {"https://jobs.lever.co/./acme/./", ref("lever", "acme")},
      {"https://jobs.lever.co/%2e%2E/acme", ref("lever", "acme")},
      {"https://jobs.lever%2Eco/acme", ref("lever", "acme")},
      {"https://user:secret@jobs.lever.co:8443/acme#apply", ref("lever", "acme")},
      // Escapes stay escaped in the path, and "%" is no slug character.
      {"https://jobs.lever.co/ac%6De", std::nullopt},
      {"https://jobs.lever.co/ac me", std::nullopt},
      {"https://jobs.lever.co/acm\u00e9", std::nullopt},
      {"https://jobs.lever.co/a..b", std::nullopt},
      {"https://jobs.lever.co/", std::nullopt},
      {"https://jobs.lever.co./acme", std::nullopt},
      {"http://jobs.lever.co/acme", std::nullopt},
      {"http://acme.recruitee.com/", std::nullopt},
      {"ftp://jobs.lever.co/acme", std::nullopt},
      {"jobs.lever.co/acme", std::nullopt},
      {"https://", std::nullopt},
      {"", std::nullopt},
  };
  expect_boards(cases);
}

}  // namespace
}  // namespace marrowin
