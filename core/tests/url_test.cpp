// Parsing URLs as a browser's address bar does, http and https and every
// other scheme, and the form-urlencoded query format.
#include "core/url/url.h"

#include <gtest/gtest.h>

#include "core/url/form_urlencoded.h"

namespace marrowin {
namespace {

struct Parsed {
  const char* input;
  const char* href;
};

struct Refused {
  const char* input;
  UrlError error;
};

using Parser = Result<Url, UrlError> (*)(std::string_view);

void expect_hrefs(std::initializer_list<Parsed> cases, Parser parse = parse_url) {
  for (const Parsed& c : cases) {
    const auto url = parse(c.input);
    ASSERT_TRUE(url.has_value()) << c.input;
    EXPECT_EQ(url->href(), c.href) << c.input;
    // What is written reads back as itself.
    EXPECT_EQ(parse(url->href())->href(), c.href) << c.input;
  }
}

void expect_refused(std::initializer_list<Refused> cases, Parser parse = parse_url) {
  for (const Refused& c : cases) {
    const auto url = parse(c.input);
    ASSERT_FALSE(url.has_value()) << c.input << " gave " << url->href();
    EXPECT_EQ(static_cast<int>(url.error()), static_cast<int>(c.error)) << c.input;
  }
}

TEST(UrlParse, SplitsEveryComponent) {
  const auto url = parse_url("HTTPS://us er:p@ss:w@Example.COM:8443/a/b%2F?q=1#top");
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(url->scheme, "https");
  EXPECT_EQ(url->username, "us%20er");
  EXPECT_EQ(url->password, "p%40ss%3Aw");
  EXPECT_EQ(url->host, "example.com");
  EXPECT_EQ(url->port, 8443);
  EXPECT_EQ(url->path, (std::vector<std::string>{"a", "b%2F"}));
  EXPECT_EQ(url->pathname(), "/a/b%2F");
  EXPECT_EQ(url->query, "q=1");
  EXPECT_EQ(url->fragment, "top");
  EXPECT_EQ(url->href(), "https://us%20er:p%40ss%3Aw@example.com:8443/a/b%2F?q=1#top");
}

TEST(UrlParse, ReadsWhatTheAddressBarAccepts) {
  expect_hrefs({
      {"https://example.com", "https://example.com/"},
      {" \x01 HTTPS://Example.COM/Path \x1f ", "https://example.com/Path"},
      {"ht\ttps://exa\nmple.com/p\ra\tth", "https://example.com/path"},
      {"https:example.com/a", "https://example.com/a"},
      {"https:/example.com", "https://example.com/"},
      {"https:\\\\example.com\\a\\b", "https://example.com/a/b"},
      {"https:////\\example.com///a", "https://example.com///a"},
      {"https://example.com?", "https://example.com/?"},
      {"https://example.com#", "https://example.com/#"},
      {"https://example.com/a?b\\c#d?e#f", "https://example.com/a?b\\c#d?e#f"},
      {"https://:secret@example.com", "https://:secret@example.com/"},
      {"https://user:@example.com", "https://user@example.com/"},
      {"https://@example.com", "https://example.com/"},
  });
}

TEST(UrlParse, DropsDefaultPortsOnly) {
  expect_hrefs({
      {"https://example.com:443/", "https://example.com/"},
      {"http://example.com:80", "http://example.com/"},
      {"http://example.com:0080/", "http://example.com/"},
      {"https://example.com:80/", "https://example.com:80/"},
      {"http://example.com:443/", "http://example.com:443/"},
      {"https://example.com:/", "https://example.com/"},
      {"https://example.com:65535", "https://example.com:65535/"},
      {"https://example.com:0", "https://example.com:0/"},
  });
}

TEST(UrlParse, ResolvesDotSegments) {
  expect_hrefs({
      {"https://example.com/a/b/../c/./d", "https://example.com/a/c/d"},
      {"https://example.com/a/%2e%2E/b/%2E", "https://example.com/b/"},
      {"https://example.com/a/.%2e/", "https://example.com/"},
      {"https://example.com/a/%2e./b", "https://example.com/b"},
      {"https://example.com/../../a", "https://example.com/a"},
      {"https://example.com/a/..", "https://example.com/"},
      {"https://example.com/a/.", "https://example.com/a/"},
      {"https://example.com/./?q", "https://example.com/?q"},
      {"https://example.com/a\\..\\b", "https://example.com/b"},
      {"https://example.com/.../..b/%2e%2e%2e", "https://example.com/.../..b/%2e%2e%2e"},
  });
}

TEST(UrlParse, EncodesEachComponentWithItsOwnSet) {
  expect_hrefs({
      // Path: space, quotes, angle brackets, "?"-free specials, and non-ASCII.
      {"https://example.com/a b/\xc3\xa9/\"<>/{x}^|`",
       "https://example.com/a%20b/%C3%A9/%22%3C%3E/%7Bx%7D%5E|%60"},
      // Existing escapes, valid or not, pass unchanged.
      {"https://example.com/%7Efoo%zz%", "https://example.com/%7Efoo%zz%"},
      // Query of a special scheme: also the apostrophe, but not "{}|^`".
      {"https://example.com/?q=a b'c\"<>{}|^`\xc3\xa9",
       "https://example.com/?q=a%20b%27c%22%3C%3E{}|^`%C3%A9"},
      // Fragment: the backtick too, but not the apostrophe or "#".
      {"https://example.com/#a b'\"<>`{}#", "https://example.com/#a%20b'%22%3C%3E%60{}#"},
      // User information: every delimiter of the authority.
      {"https://u;=[]|^`{}:p:x@example.com",
       "https://u%3B%3D%5B%5D%7C%5E%60%7B%7D:p%3Ax@example.com/"},
      {"https://a@b:c@d@example.com", "https://a%40b:c%40d@example.com/"},
      // Bytes that are not UTF-8 become U+FFFD.
      {"https://example.com/\xff?\xc3", "https://example.com/%EF%BF%BD?%EF%BF%BD"},
      // Controls other than tab and newline are kept, escaped.
      {"https://example.com/a\x01"
       "b",
       "https://example.com/a%01b"},
  });
}

TEST(UrlParse, MapsInternationalHosts) {
  expect_hrefs({
      {"https://B\xc3\xbc"
       "cher.de/",
       "https://xn--bcher-kva.de/"},
      {"https://xn--BCHER-KVA.de", "https://xn--bcher-kva.de/"},
      // Full-width letters and the ideographic full stop map to ASCII.
      {"https://\xef\xbc\xa5\xef\xbd\x98\xef\xbc\x8e"
       "com",
       "https://ex.com/"},
      // Nontransitional: the sharp s is kept, not turned into "ss".
      {"https://fa\xc3\x9f.de", "https://xn--fa-hia.de/"},
      // A soft hyphen is ignored.
      {"https://ex\xc2\xad"
       "ample.com",
       "https://example.com/"},
      {"https://%E2%98%83.com", "https://xn--n3h.com/"},
      {"https://ex%41mple.com", "https://example.com/"},
      {"https://-a-.com", "https://-a-.com/"},
      {"https://a..b./", "https://a..b./"},
  });
  expect_refused({
      {"https://a\xd7\x90.com/", UrlError::InvalidHost},  // Latin and Hebrew in one label
      {"https://a\xe2\x80\x8d"
       "b.com",
       UrlError::InvalidHost},                           // a joiner out of context
      {"https://\xc2\xad/", UrlError::InvalidHost},      // nothing left after mapping
      {"https://xn--ls8h-.com", UrlError::InvalidHost},  // broken punycode
  });
}

TEST(UrlParse, ReadsIpv4Forms) {
  expect_hrefs({
      {"http://0x7f.1/", "http://127.0.0.1/"},
      {"http://0300.0250.0.1", "http://192.168.0.1/"},
      {"http://3232235521", "http://192.168.0.1/"},
      {"http://192.168.1", "http://192.168.0.1/"},
      {"http://1.2.3.4./", "http://1.2.3.4/"},
      {"http://0x/", "http://0.0.0.0/"},
      {"http://4294967295", "http://255.255.255.255/"},
      {"http://0XFF.0.0.00001", "http://255.0.0.1/"},
      {"http://%31%32%37.0.0.1", "http://127.0.0.1/"},
      {"http://09.example", "http://09.example/"},
      {"http://1.2.3.4.com", "http://1.2.3.4.com/"},
  });
  expect_refused({
      {"http://256.0.0.1", UrlError::InvalidHost},
      {"http://1.2.3.256", UrlError::InvalidHost},
      {"http://4294967296", UrlError::InvalidHost},
      {"http://0x100000000", UrlError::InvalidHost},
      {"http://99999999999999999999999", UrlError::InvalidHost},
      {"http://1.2.3.4.5", UrlError::InvalidHost},
      {"http://08", UrlError::InvalidHost},
      {"http://foo.09", UrlError::InvalidHost},
      {"http://foo.0x", UrlError::InvalidHost},
      {"http://1..2", UrlError::InvalidHost},
  });
}

TEST(UrlParse, ReadsIpv6AndWritesShortestForm) {
  expect_hrefs({
      {"http://[0:0:0:0:0:0:0:1]:8080/", "http://[::1]:8080/"},
      {"http://[2001:DB8:0:0:1:0:0:1]", "http://[2001:db8::1:0:0:1]/"},
      {"http://[0:0:1:0:0:0:0:0]", "http://[0:0:1::]/"},
      {"http://[1:0:2:0:3:0:4:0]", "http://[1:0:2:0:3:0:4:0]/"},
      {"http://[::ffff:192.168.0.1]/", "http://[::ffff:c0a8:1]/"},
      {"http://[1::]", "http://[1::]/"},
      {"http://[::]", "http://[::]/"},
      {"https://[0001:00:0:0::0:0:abcd]:443", "https://[1::abcd]/"},
  });
  expect_refused({
      {"http://[::1", UrlError::InvalidHost},
      {"http://[1:2:3:4:5:6:7:8:9]", UrlError::InvalidHost},
      {"http://[1:2:3:4:5:6:7]", UrlError::InvalidHost},
      {"http://[::1::]", UrlError::InvalidHost},
      {"http://[:1]", UrlError::InvalidHost},
      {"http://[1:]", UrlError::InvalidHost},
      {"http://[12345::]", UrlError::InvalidHost},
      {"http://[::ffff:1.2.3]", UrlError::InvalidHost},
      {"http://[::ffff:1.2.3.04]", UrlError::InvalidHost},
      {"http://[::1.2.3.4.5]", UrlError::InvalidHost},
      {"http://[1:2:3:4:5:6:7:1.2.3.4]", UrlError::InvalidHost},
      {"http://[g::]", UrlError::InvalidHost},
      {"http://a[::1]", UrlError::InvalidHost},
  });
}

TEST(UrlParse, RefusesWhatIsNoHttpUrl) {
  expect_refused({
      {"", UrlError::MissingScheme},
      {"example.com/jobs", UrlError::MissingScheme},
      {"/jobs/1", UrlError::MissingScheme},
      {"1https://example.com", UrlError::MissingScheme},
      {"://example.com", UrlError::MissingScheme},
      {"mailto:jobs@example.com", UrlError::UnsupportedScheme},
      {"ftp://example.com/", UrlError::UnsupportedScheme},
      {"ftp://a b/", UrlError::UnsupportedScheme},
      {"localhost:8080", UrlError::UnsupportedScheme},
      {"https://", UrlError::MissingHost},
      {"https:///?q", UrlError::MissingHost},
      {"https:?q", UrlError::MissingHost},
      {"https://user@/", UrlError::MissingHost},
      {"https://:443/", UrlError::MissingHost},
      {"https://exa mple.com", UrlError::InvalidHost},
      {"https://exa%20mple.com", UrlError::InvalidHost},
      {"https://ex%25ample.com", UrlError::InvalidHost},
      {"https://a<b.com", UrlError::InvalidHost},
      {"https://a^b.com", UrlError::InvalidHost},
      {"https://a|b.com", UrlError::InvalidHost},
      {"https://a%00b.com", UrlError::InvalidHost},
      {"https://example.com:65536/", UrlError::InvalidPort},
      {"https://example.com:99999999999999999999/", UrlError::InvalidPort},
      {"https://example.com:12a/", UrlError::InvalidPort},
      {"https://example.com:1:2", UrlError::InvalidPort},
  });
}

TEST(UrlParseAnyScheme, SpecialSchemesReadLikeHttp) {
  expect_hrefs(
      {
          {"FTP://www.Example.COM:21/a/../b?x y#z", "ftp://www.example.com/b?x%20y#z"},
          {"ftp:\\\\example.com\\a", "ftp://example.com/a"},
          {"ftp://example.com:80/", "ftp://example.com:80/"},
          {"ws://example.com:80", "ws://example.com/"},
          {"wss://B\xc3\xbc"
           "cher.de:443/?q='",
           "wss://xn--bcher-kva.de/?q=%27"},
          {"https://example.com/?q='", "https://example.com/?q=%27"},
      },
      parse_any_url);
  expect_refused({{"ftp://", UrlError::MissingHost}, {"ws://a b/", UrlError::InvalidHost}},
                 parse_any_url);
}

TEST(UrlParseAnyScheme, FileUrlsHaveAnEmptyHostAndKeepTheirDriveLetter) {
  expect_hrefs(
      {
          {"file:", "file:///"},
          {"FILE:/a/./b", "file:///a/b"},
          {"file:a/b", "file:///a/b"},
          {"file://localhost/etc/x", "file:///etc/x"},
          {"file://Example.COM/a", "file://example.com/a"},
          {"file:///C:/a/../../b", "file:///C:/b"},
          {"file://C|/x", "file:///C:/x"},
          {"file:c:\\foo\\bar", "file:///c:/foo/bar"},
          {"file:///x?q#f", "file:///x?q#f"},
      },
      parse_any_url);
  expect_refused({{"file://exa mple/", UrlError::InvalidHost}}, parse_any_url);
}

TEST(UrlParseAnyScheme, OtherSchemesKeepTheirHostOrAnOpaquePath) {
  expect_hrefs(
      {
          {"mailto:Jobs@Example.com?subject=a b#x", "mailto:Jobs@Example.com?subject=a%20b#x"},
          {"urn:isbn:0451450523", "urn:isbn:0451450523"},
          {"data:text/plain,a%20b", "data:text/plain,a%20b"},
          {"Foo://Host.EXAMPLE:8080/a/./b/../c", "foo://Host.EXAMPLE:8080/a/c"},
          {"foo://h:0", "foo://h:0"},
          {"foo://h/a\\b", "foo://h/a\\b"},
          {"foo://", "foo://"},
          {"foo:///x", "foo:///x"},
          {"foo://[0:0::1]/", "foo://[::1]/"},
          {"sc://%/", "sc://%/"},
          {"sc://\xc3\xa9/\xc3\xa9", "sc://%C3%A9/%C3%A9"},
          {"foo:/a/b", "foo:/a/b"},
          // A path that starts empty keeps "/." so that it is not read as a host.
          {"foo:/.//x", "foo:/.//x"},
          {"foo:/a/..//x", "foo:/.//x"},
          // The last space before a query or fragment is escaped.
          {"foo:a b ?q", "foo:a b%20?q"},
          {"foo:a\x01\xc3\xa9", "foo:a%01%C3%A9"},
      },
      parse_any_url);
  expect_refused(
      {
          {"foo://ex ample/", UrlError::InvalidHost},
          {"foo://a^b/", UrlError::InvalidHost},
          {"foo://[::1/", UrlError::InvalidHost},
          {"foo://user@/x", UrlError::MissingHost},
          {"foo://:21/", UrlError::MissingHost},
          {"foo://h:x/", UrlError::InvalidPort},
          {"foo://h:65536/", UrlError::InvalidPort},
          {"1foo:x", UrlError::MissingScheme},
      },
      parse_any_url);
}

TEST(UrlParseAnyScheme, ComponentsOfAnOpaqueUrl) {
  const auto url = parse_any_url("mailto:a@b.com?to=c");
  ASSERT_TRUE(url.has_value());
  EXPECT_FALSE(url->is_special());
  EXPECT_FALSE(url->has_host);
  EXPECT_EQ(url->opaque_path, "a@b.com");
  EXPECT_TRUE(url->path.empty());
  EXPECT_EQ(url->pathname(), "a@b.com");
  EXPECT_EQ(url->query, "to=c");
}

TEST(UrlSetHost, ParsesTheNewHostOrKeepsTheOld) {
  auto url = parse_url("https://www.example.com/a");
  ASSERT_TRUE(url.has_value());
  ASSERT_TRUE(url->set_host("Example.COM").has_value());
  EXPECT_EQ(url->href(), "https://example.com/a");
  for (const char* refused : {"", "a b", "[::1"}) {
    EXPECT_FALSE(url->set_host(refused).has_value()) << refused;
    EXPECT_EQ(url->host, "example.com") << refused;
  }
}

TEST(UrlSetHost, FollowsTheRulesOfEachScheme) {
  const struct {
    const char* url;
    const char* host;
    const char* href;  // unchanged when the host is refused
  } cases[] = {
      {"ftp://a/x", "B.example", "ftp://b.example/x"},
      {"ftp://a/x", "", "ftp://a/x"},
      {"file://a/x", "localhost", "file:///x"},
      {"file://a/x", "", "file:///x"},
      {"foo://a/x", "B.Example", "foo://B.Example/x"},
      {"foo://a/x", "", "foo:///x"},
      {"foo://u@a/x", "", "foo://u@a/x"},
      {"foo://a:1/x", "", "foo://a:1/x"},
      {"foo://a/x", "b c", "foo://a/x"},
      {"foo:/x", "a", "foo:/x"},
      {"mailto:x", "a", "mailto:x"},
  };
  for (const auto& c : cases) {
    auto url = parse_any_url(c.url);
    ASSERT_TRUE(url.has_value()) << c.url;
    (void)url->set_host(c.host);
    EXPECT_EQ(url->href(), c.href) << c.url << " with " << c.host;
  }
}

TEST(FormUrlencoded, SerializesWithPlusAndUpperCaseEscapes) {
  const struct {
    std::vector<FormPair> pairs;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{{"", ""}}, "="},
      {{{"q", "data eng"}, {"page", "2"}}, "q=data+eng&page=2"},
      {{{"a", "*-._~!'()"}}, "a=*-._%7E%21%27%28%29"},
      {{{"k+&=", "\xc3\xa9@/\\:"}}, "k%2B%26%3D=%C3%A9%40%2F%5C%3A"},
      {{{"bad", "\xff"}}, "bad=%EF%BF%BD"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(form_urlencoded_serialize(c.pairs), c.text) << c.text;
}

TEST(FormUrlencoded, ParsesPiecesPlusAndEscapes) {
  const struct {
    const char* text;
    std::vector<FormPair> pairs;
  } cases[] = {
      {"", {}},
      {"&&", {}},
      {"a=1&&b=2", {{"a", "1"}, {"b", "2"}}},
      {"a&=x&b=c=d", {{"a", ""}, {"", "x"}, {"b", "c=d"}}},
      {"q=data%20eng+x&a+b%2B=%41", {{"q", "data eng x"}, {"a b+", "A"}}},
      {"%zz=%4&k=%C3%A9", {{"%zz", "%4"}, {"k", "\xc3\xa9"}}},
      {"%FF=%C3", {{"\xef\xbf\xbd", "\xef\xbf\xbd"}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(form_urlencoded_parse(c.text), c.pairs) << c.text;
}

}  // namespace
}  // namespace marrowin
