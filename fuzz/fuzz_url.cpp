// URL parsing, canonical URLs and de-duplication keys: a parsed URL writes
// out as text that parses to itself, and a key is ASCII. The input holds the
// url, then, after NUL bytes, a company and a title.
#include "core/dedup/dedup.h"
#include "core/url/url.h"
#include "fuzz/fuzz_check.h"

namespace {

using marrowin::fuzz::check;

template <class Parse>
void check_reads_back(std::string_view text, Parse parse) {
  const auto url = parse(text);
  if (!url)
    return;
  const std::string href = url->href();
  const auto again = parse(href);
  check(again.has_value(), "a written URL parses");
  check(again->href() == href, "a written URL is written again unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marrowin;
  const auto parts = fuzz::split_at_nul(fuzz::as_text(data, size));
  const std::string_view url = parts[0];
  check_reads_back(url, parse_url);
  check_reads_back(url, parse_any_url);
  (void)canonical_url(url);
  const std::string key =
      dedup_key(parts.size() > 1 ? parts[1] : "", parts.size() > 2 ? parts[2] : "", url);
  for (const char c : key)
    check(static_cast<unsigned char>(c) < 0x80, "a de-duplication key is ASCII");
  return 0;
}
