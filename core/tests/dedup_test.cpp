// The de-duplication key and the canonical url by which the store recognises
// a posting it already holds.
#include "core/dedup/dedup.h"

#include <gtest/gtest.h>

#include <string>

#include "core/dedup/slug.h"

namespace marrowin {
namespace {

TEST(Slug, KeepsAsciiLettersAndDigitsOfTheDecomposition) {
  const struct {
    const char* text;
    const char* slug;
  } cases[] = {
      {"", ""},
      {"!!! ---", ""},
      {"Acme, Inc.", "acme-inc"},
      {"  --Hello__World--  ", "hello-world"},
      {"Soci\xc3\xa9t\xc3\xa9 G\xc3\xa9n\xc3\xa9rale", "societe-generale"},
      {"e\xcc\x81t\xc3\xa9", "ete"},  // combining acute accent
      {"\xef\xac\x81nance \xef\xbc\xb2\xef\xbc\x86\xef\xbc\xa4",
       "finance-r-d"},  // ligature, full width
      {"a\xe4\xb8\xad"
       "b \xd0\xaf c",
       "ab-c"},                              // dropped letters join, spaces separate
      {"\xc3\x86r\xc3\xb8 2024", "r-2024"},  // letters without decomposition vanish
      {"\xe2\x91\xa0st", "1st"},             // circled digit
  };
  for (const auto& c : cases)
    EXPECT_EQ(slugify(c.text), c.slug) << c.text;
}

TEST(Slug, TruncatesWithTheHashOfTheWholeSlug) {
  const struct {
    const char* slug;
    std::size_t cap;
    const char* truncated;
  } cases[] = {
      {"abc", 3, "abc"},
      {"", 3, ""},
      {"abcd", 3, "abc-81fe8b"},
      {"ab-cd", 3, "ab-2748c7"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(truncate_slug(c.slug, c.cap), c.truncated) << c.slug;
  EXPECT_EQ(short_hash("abc"), "a9993e");
  EXPECT_EQ(short_hash(""), "da39a3");
}

TEST(Slug, FindsLettersOfOtherScripts) {
  const struct {
    const char* text;
    bool non_latin;
  } cases[] = {
      {"Acme Soci\xc3\xa9t\xc3\xa9 \xc3\x86r\xc3\xb8", false},
      {"\xc2\xa9 \xc2\xae 1\xe2\x82\xac \xe2\x91\xa0", false},  // symbols and digits are no letters
      {"\xc2\xaa", false},                                      // a Latin letter above U+00A9
      {"\xd0\xaf\xd0\xbd\xd0\xb4\xd0\xb5\xd0\xba\xd1\x81", true},  // Cyrillic
      {"Acme \xe6\x9d\xb1\xe4\xba\xac", true},                     // CJK among Latin
      {"\xc2\xb5", true},  // micro sign decomposes to Greek mu
  };
  for (const auto& c : cases)
    EXPECT_EQ(has_non_latin_letters(c.text), c.non_latin) << c.text;
}

TEST(DedupKey, BuildsCompanyAndTitleParts) {
  const std::string a39(39, 'a');
  const std::string b59(59, 'b');
  const struct {
    std::string company;
    std::string title;
    std::string url;
    std::string key;
  } cases[] = {
      {"Acme, Inc.", "Senior Data Engineer", "https://x.test/1", "acme-inc_senior-data-engineer"},
      {"Soci\xc3\xa9t\xc3\xa9 G\xc3\xa9n\xc3\xa9rale",
       "Analyste Cr\xc3\xa9"
       "dit",
       "", "societe-generale_analyste-credit"},
      {"ACME INC", "senior data engineer!", "", "acme-inc_senior-data-engineer"},
      {"Acme", "R&D Engineer", "", "acme_r-d-engineer"},
      // Blank or unreadable company names.
      {"", "Engineer", "", "unknown-company_engineer"},
      {" \t\xc2\xa0", "Engineer", "", "unknown-company_engineer"},
      {"!!!", "Engineer", "", "company-9a7b00_engineer"},
      // Company names in other scripts key by a hash of the folded name.
      {"\xd0\xaf\xd0\xbd\xd0\xb4\xd0\xb5\xd0\xba\xd1\x81", "Engineer", "",
       "company-6d769a_engineer"},
      {" \xd0\xaf\xd0\x9d\xd0\x94\xd0\x95\xd0\x9a\xd0\xa1 ", "Engineer", "",
       "company-6d769a_engineer"},
      {"Acme \xd0\xaf\xd0\xbd\xd0\xb4\xd0\xb5\xd0\xba\xd1\x81", "Engineer", "",
       "acme-9edc8a_engineer"},
      {"\xce\x9f\xce\x94\xce\x9f\xce\xa3", "Engineer", "",
       "company-a38da7_engineer"},  // final sigma
      {"\xd0\x9c\xd0\xbe\xd0\xb8\xcc\x86", "Engineer", "", "company-5ff398_engineer"},  // composed
      // Titles in other scripts take the url's first run of six or more digits.
      {"Acme", "\xe3\x82\xa8\xe3\x83\xb3\xe3\x82\xb8\xe3\x83\x8b\xe3\x82\xa2",
       "https://jobs.example.jp/posting/1234567", "acme_1234567"},
      {"Acme", "Backend \xe5\xb7\xa5\xe7\xa8\x8b\xe5\xb8\x88", "https://x.test/12345/a/98765432",
       "acme_backend-98765432"},
      {"Acme", "Backend \xe5\xb7\xa5\xe7\xa8\x8b\xe5\xb8\x88", "https://x.test/a?id=123456",
       "acme_backend-123456"},
      // ... or else a hash of the url (of the title when the url is empty).
      {"Acme", "\xe3\x82\xa8\xe3\x83\xb3\xe3\x82\xb8\xe3\x83\x8b\xe3\x82\xa2",
       "https://jobs.example.jp/posting/12345", "acme_untitled-6da601"},
      {"Acme", "Backend \xe5\xb7\xa5\xe7\xa8\x8b\xe5\xb8\x88", "", "acme_backend-1d4090"},
      {"Acme", "!!!", "https://example.com/jobs/abc", "acme_untitled-5ce9be"},
      {"Acme", "!!!", "", "acme_untitled-9a7b00"},
      {"Acme", "", "https://example.com/jobs/abc", "acme_https-example-com-jobs-abc"},
      {"Acme", "", "", "acme_untitled-da39a3"},
      // Slugs at and beyond their caps.
      {std::string(40, 'a'), std::string(60, 'b'), "",
       std::string(40, 'a') + "_" + std::string(60, 'b')},
      {a39 + " b", b59 + " c", "", a39 + "-7c2f00_" + b59 + "-4359ac"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dedup_key(c.company, c.title, c.url), c.key) << c.company << " / " << c.title;
  }
}

TEST(DedupKey, SpellingVariantsOfOneJobShareTheKey) {
  const std::string key = dedup_key("Acme", "Senior Data Engineer", "https://a.test/1");
  const struct {
    const char* company;
    const char* title;
  } variants[] = {
      {"ACME", "senior data engineer"},
      {" Acme. ", "Senior Data-Engineer!!"},
      {"\xef\xbc\xa1\xef\xbd\x83\xef\xbd\x8d\xef\xbd\x85", "S\xc3\xa9nior  Data / Engineer"},
  };
  for (const auto& v : variants) {
    EXPECT_EQ(dedup_key(v.company, v.title, "https://b.test/2"), key) << v.company << v.title;
  }
}

TEST(CanonicalUrl, NormalisesHostQueryFragmentAndTrailingSlashes) {
  const struct {
    const char* url;
    const char* canonical;
  } cases[] = {
      {"  https://www.Example.com/jobs/1/#apply \n", "https://example.com/jobs/1"},
      {"https://www.www.example.com../a", "https://example.com/a"},
      {"https://WWW.example.com/", "https://example.com"},
      {"https://wwwexample.com/", "https://wwwexample.com"},
      {"https://www./", "https://www"},
      {"https://example.com:443//", "https://example.com"},
      {"https://example.com/?", "https://example.com"},
      {"http://[::1]:8080/a/", "http://[::1]:8080/a"},
      // Tracking keys go, in any letter case and also when escaped.
      {"https://example.com/jobs?utm_source=x&UTM_Medium=y&GCLID=1&gh_src=a&ref=b&Source=c",
       "https://example.com/jobs"},
      {"https://example.com/jobs/?%75tm_source=x&lever-origin=applied", "https://example.com/jobs"},
      {"https://example.com/jobs/?id=7&utm_source=x", "https://example.com/jobs/?id=7"},
      {"https://example.com/?utm=1&Keep=Y", "https://example.com/?utm=1&Keep=Y"},
      // A posting's id on a careers page that embeds a job board stays.
      {"https://acme.com/careers?gh_jid=4012345&gh_src=x",
       "https://acme.com/careers?gh_jid=4012345"},
      // Surviving pairs are written again in form encoding.
      {"https://example.com/?a=1&&b=2", "https://example.com/?a=1&b=2"},
      {"https://example.com/?q=data%20eng", "https://example.com/?q=data+eng"},
      {"https://example.com/?flag#x", "https://example.com/?flag="},
      {"https://example.com/?x=~&y=caf\xc3\xa9+bar&z=%FF",
       "https://example.com/?x=%7E&y=caf%C3%A9+bar&z=%EF%BF%BD"},
      // The parser's own normalisation comes along.
      {"HTTPS:example.com\\a\\..\\b c", "https://example.com/b%20c"},
      // Every scheme: host, fragment, tracking keys and trailing slashes.
      {"ftp://www.Example.com/a/?utm_source=x&b=1#frag", "ftp://example.com/a/?b=1"},
      {"ftp://www.Example.com/a/?utm_source=x#frag", "ftp://example.com/a"},
      {"mailto:jobs@example.com?Source=x#apply", "mailto:jobs@example.com"},
      {"urn:job:42?id=7&gclid=1", "urn:job:42?id=7"},
      {"file:///C:/jobs/?utm_medium=x", "file:///C:/jobs"},
      {"wss://www.example.com:443/feed/", "wss://example.com/feed"},
      {"foo://www.Host.Example./Jobs/?gclid=1#x", "foo://host.example/Jobs"},
      // The prefix is looked for before the letters are lowered.
      {"foo://WWW.Host.Example/a", "foo://www.host.example/a"},
      // A host left empty: allowed for a scheme of opaque hosts, refused
      // beside user information.
      {"foo://./x", "foo:///x"},
      {"foo://u@./x", "foo://u@./x"},
      {"foo:/a//", "foo:/a"},
      // Texts that are no URL stay as they are, trimmed.
      {" example.com/jobs/1/ ", "example.com/jobs/1/"},
      {"/jobs/1", "/jobs/1"},
      {"", ""},
      {" \xe3\x80\x80 ", ""},
      {"https://exa mple.com/", "https://exa mple.com/"},
      {"foo://exa mple.com/#x", "foo://exa mple.com/#x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(canonical_url(c.url), c.canonical) << c.url;
}

TEST(CanonicalUrl, VariantsOfOneAddressAgree) {
  const char* variants[] = {
      "https://example.com/jobs/42",
      "https://example.com/jobs/42#top",
      "https://www.example.com/jobs/42",
      "https://example.com./jobs/42",
      "https://example.com/jobs/42?utm_campaign=x&fbclid=y",
      "https://example.com/jobs/42///",
      "  HTTPS://EXAMPLE.COM:443/jobs/./42/  ",
  };
  for (const char* url : variants)
    EXPECT_EQ(canonical_url(url), canonical_url(variants[0])) << url;
}

}  // namespace
}  // namespace marrowin
