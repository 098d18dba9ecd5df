// Every provider's answers, read into its wire records and mapped to
// postings by the real fetch of its board. The first byte picks the provider
// from the catalogue; the rest, cut at NUL bytes, are the bodies of its
// requests in turn. Whatever the bodies, the board gives postings of
// well-formed text or one error.
#include "core/base/utf8.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/offline_answers.h"
#include "sources/board_fetch.h"
#include "sources/catalogue.h"

namespace {

using marrowin::fuzz::check;

void check_well_formed(const std::string& text) {
  check(marrowin::to_well_formed_utf8(text) == text, "posting text is well-formed UTF-8");
}

void check_well_formed(const std::optional<std::string>& text) {
  if (text)
    check_well_formed(*text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marrowin;
  static const auto client =
      HttpClient::create(HttpClientOptions{.min_interval = std::chrono::nanoseconds{0}});
  if (size == 0)
    return 0;
  const auto& catalogue = provider_catalogue();
  const ProviderInfo& provider = catalogue[data[0] % catalogue.size()];
  const std::vector<std::string_view> bodies =
      fuzz::split_at_nul(fuzz::as_text(data + 1, size - 1));
  fuzz::answer_with(bodies);

  // A board text each provider accepts: a company's slug, a Workday board,
  // or the catalogue's own example of a saved search.
  const std::string_view board = provider.kind == kSearchKind ? std::string_view(provider.example)
                                 : provider.id == "workday"   ? "acme.wd5.Careers"
                                                              : "acme";
  const std::optional<AdzunaSecret> adzuna = AdzunaSecret{"id", "key"};
  const auto postings = fetch_board(*client, provider.id, board, "Acme", adzuna);
  fuzz::answer_with({});
  if (!postings)
    return 0;
  for (const JobPosting& posting : *postings) {
    check_well_formed(posting.url);
    check_well_formed(posting.company);
    check_well_formed(posting.title);
    check_well_formed(posting.location);
    check_well_formed(posting.description);
    check_well_formed(posting.department);
    check_well_formed(posting.employment_type);
    if (posting.posted_at)
      check(within_calendar_range(*posting.posted_at).has_value(), "a posting time is in range");
  }
  return 0;
}
