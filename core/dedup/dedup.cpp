#include "core/dedup/dedup.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/base/ascii.h"
#include "core/base/utf8.h"
#include "core/dedup/slug.h"
#include "core/url/form_urlencoded.h"
#include "core/url/url.h"

namespace marrowin {
namespace {

constexpr std::size_t kCompanySlugCap = 40;
constexpr std::size_t kTitleSlugCap = 60;
// A run this long in a url is taken for the posting's id.
constexpr std::size_t kMinDigitRun = 6;

std::string company_part(std::string_view company) {
  std::string slug = truncate_slug(slugify(company), kCompanySlugCap);
  if (!slug.empty() && !has_non_latin_letters(company))
    return slug;
  const std::string name = folded_name(company);
  if (name.empty())
    return "unknown-company";
  const std::string hash = short_hash(name);
  return slug.empty() ? "company-" + hash : slug + "-" + hash;
}

std::optional<std::string_view> first_long_digit_run(std::string_view url) {
  for (std::size_t start = 0; start < url.size();) {
    const auto first_digit =
        std::find_if(url.begin() + static_cast<std::ptrdiff_t>(start), url.end(), is_ascii_digit);
    const auto past_run = std::find_if_not(first_digit, url.end(), is_ascii_digit);
    const auto length = static_cast<std::size_t>(past_run - first_digit);
    if (length >= kMinDigitRun) {
      return url.substr(static_cast<std::size_t>(first_digit - url.begin()), length);
    }
    start = static_cast<std::size_t>(past_run - url.begin());
  }
  return std::nullopt;
}

// Titles in other scripts lose their letters to the slug; the posting's id in
// the url, or else a hash of the url, keeps two such jobs apart.
std::string title_part(std::string_view title, std::string_view url) {
  std::string slug = truncate_slug(slugify(title), kTitleSlugCap);
  if (!slug.empty() && !has_non_latin_letters(title))
    return slug;
  if (const auto run = first_long_digit_run(url)) {
    return slug.empty() ? std::string(*run) : slug + "-" + std::string(*run);
  }
  const std::string hash = short_hash(url.empty() ? title : url);
  if (!slug.empty())
    return slug + "-" + hash;
  // A title that slugs to nothing is either empty, when the url's own slug
  // names the posting, or all punctuation and other scripts.
  if (title.empty()) {
    std::string url_slug = slugify(url);
    if (!url_slug.empty())
      return url_slug;
  }
  return "untitled-" + hash;
}

// Query keys that only say where a visitor came from. "gh_jid" is not one of
// them although it looks like it: it names the posting on a careers page that
// embeds a job board, and dropping it would merge all of that board's jobs.
constexpr std::array<std::string_view, 14> kTrackingKeys{
    "src",    "ref",    "trk",    "refid",    "gclid",      "gh_src",       "source",
    "fbclid", "mc_cid", "mc_eid", "referrer", "trackingid", "lever-source", "lever-origin"};

bool is_tracking_param(std::string_view key) {
  const std::string lower = ascii_lowercase(key);
  return lower.starts_with("utm_") ||
         std::find(kTrackingKeys.begin(), kTrackingKeys.end(), lower) != kTrackingKeys.end();
}

std::vector<FormPair> kept_query_pairs(std::string_view query) {
  std::vector<FormPair> pairs = form_urlencoded_parse(query);
  std::erase_if(pairs, [](const FormPair& pair) { return is_tracking_param(pair.name); });
  return pairs;
}

// The host without trailing dots and without any number of leading "www.".
std::string bare_host(std::string_view host) {
  while (!host.empty() && host.back() == '.')
    host.remove_suffix(1);
  while (host.starts_with("www."))
    host.remove_prefix(4);
  return ascii_lowercase(host);
}

}  // namespace

std::string dedup_key(std::string_view company, std::string_view title, std::string_view url) {
  return company_part(company) + "_" + title_part(title, url);
}

std::string canonical_url(std::string_view url) {
  const std::string_view trimmed = trim_white_space(url);
  auto parsed = parse_any_url(trimmed);
  if (!parsed)
    return std::string(trimmed);
  Url& canonical = *parsed;
  // A host the URL refuses (an empty one for http) leaves the parsed one.
  if (canonical.has_host)
    (void)canonical.set_host(bare_host(canonical.host));
  canonical.fragment.reset();
  const std::vector<FormPair> pairs = kept_query_pairs(canonical.query.value_or(""));
  if (pairs.empty()) {
    canonical.query.reset();
  } else {
    canonical.query = form_urlencoded_serialize(pairs);
  }
  std::string text = canonical.href();
  if (!canonical.query) {
    while (text.ends_with('/'))
      text.pop_back();
  }
  return text;
}

}  // namespace marrowin
