/*
 * Builds made-up job descriptions in HTML from a seed, and a whole board answer that carries them.
 * A description opens with an intro, takes randomly picked sections until it reaches the wanted
 * size, and ends with a closing; the rough kind mixes in faulty fragments. One generator is passed
 * by reference through the section functions, so each draw shifts the ones after it: adding,
 * dropping or reordering a draw, or changing a table's length, changes the text that a seed gives.
 */
#include "sources/testing/sample_postings.h"

#include <array>
#include <span>

#include "core/json/writer.h"

namespace marrowin::testing {
namespace {

// SplitMix64: the same numbers on every platform, unlike the standard
// library's distributions.
class Rng {
 public:
  // Any seed will do, 0 included: next() adds an odd constant to the state before it mixes the
  // bits.
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. n must not be 0, so pick needs a table that is not empty.
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  template <class T>
  const T& pick(std::span<const T> items) {
    return items[below(items.size())];
  }

 private:
  // This is the whole state: a copied Rng would repeat the same numbers, so the section functions
  // take it by reference.
  std::uint64_t state_;
};

using Texts = std::span<const std::string_view>;

constexpr std::array<std::string_view, 8> kCompanies{
    "Acme", "Northwind", "Globex", "Initech", "Umbrella Health", "Hooli", "Vandelay", "Soylent"};
constexpr std::array<std::string_view, 8> kCities{"Berlin", "Zürich",  "São Paulo", "Kraków",
                                                  "Lisbon", "Toronto", "東京",      "Malmö"};
constexpr std::array<std::string_view, 8> kHeadings{
    "About the role",       "What you&rsquo;ll do", "What we&rsquo;re looking for", "Nice to have",
    "Benefits &amp; perks", "How we work",          "Our interview process",        "About you"};
constexpr std::array<std::string_view, 12> kSentences{
    "You will design, build and run services that handle millions of requests a day.",
    "Our team values <strong>clear code</strong>, careful reviews and calm on-call weeks.",
    "We ship small changes often &ndash; usually several times a day.",
    "You&rsquo;ll work closely with product, design and data science.",
    "We&#39;re a remote-first company with hubs in Europe &amp; North America.",
    "The stack is Go, PostgreSQL, Kafka and a little Rust.",
    "Salaries are benchmarked yearly &mdash; see the range below.",
    "We care about accessibility, privacy and &ldquo;boring&rdquo; technology.",
    "You own features end to end, from the first sketch to the dashboards.",
    "Flexible hours, 30 days of holiday and a learning budget of &euro;1,500.",
    "Our customers include clinics, schools and city governments&hellip;",
    "Most of the team joined through referrals; we&rsquo;d love to meet you.",
};
constexpr std::array<std::string_view, 10> kItems{
    "5+ years of backend experience",
    "Go &amp; PostgreSQL in production",
    "Experience with Kubernetes or Nomad",
    "Strong written communication",
    "You&rsquo;ve mentored other engineers",
    "Comfortable with on-call (one week in eight)",
    "Familiarity with <em>event sourcing</em>",
    "Fluent English; German is a plus",
    "A portfolio or GitHub profile &mdash; optional",
    "Curiosity about healthcare &amp; public services",
};
constexpr std::array<std::string_view, 6> kPhrases{
    "we hire for potential", "no whiteboard puzzles", "a four-day week in summer",
    "our engineering blog",  "the team handbook",     "our salary calculator"};

// Lets callers pass an array as it is: the conversion to a span happens here, while the member
// template cannot deduce its type from an array.
std::string_view pick(Rng& rng, Texts texts) {
  return rng.pick(texts);
}

void paragraph(Rng& rng, std::string& out) {
  out += "<p>";
  const std::size_t count = 2 + rng.below(3);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0)
      out += ' ';
    out += pick(rng, kSentences);
  }
  out += "</p>";
}

// The company is drawn once and named twice; the three cities are separate draws and may repeat.
// The number runs from 2 to 41 and reads with its suffix as 2,000 to 41,000 teams.
void intro(Rng& rng, std::string& out) {
  const std::string_view company = pick(rng, kCompanies);
  out += "<div class=\"content-intro\"><p><strong>About ";
  out += company;
  out += "</strong></p><p>";
  out += company;
  out += " builds software for ";
  out += std::to_string(2 + rng.below(40));
  out += ",000 teams from offices in ";
  out += pick(rng, kCities);
  out += ", ";
  out += pick(rng, kCities);
  out += " &amp; ";
  out += pick(rng, kCities);
  out += ".&nbsp;We&rsquo;re hiring across the company.</p></div>";
}

void heading_and_text(Rng& rng, std::string& out) {
  const std::string level = std::to_string(2 + rng.below(3));
  out += "<h" + level + ">";
  out += pick(rng, kHeadings);
  out += "</h" + level + ">";
  paragraph(rng, out);
}

void list(Rng& rng, std::string& out) {
  // Both choices hold for the whole list of 3 to 7 items, while the class attribute below is drawn
  // anew for each item.
  const bool ordered = rng.below(4) == 0;
  const bool wrapped = rng.below(3) == 0;  // <li><p>text</p></li>, as some editors write
  out += "<h3>";
  out += pick(rng, kHeadings);
  out += ordered ? "</h3><ol>" : "</h3><ul>";
  const std::size_t count = 3 + rng.below(5);
  for (std::size_t i = 0; i < count; ++i) {
    out += rng.below(5) == 0 ? "<li class=\"item\">" : "<li>";
    if (wrapped)
      out += "<p>";
    out += pick(rng, kItems);
    if (wrapped)
      out += "</p>";
    out += "</li>";
  }
  out += ordered ? "</ol>" : "</ul>";
}

void links(Rng& rng, std::string& out) {
  out += "<p>Read about <a href=\"https://example.com/";
  out += std::to_string(rng.below(1000));
  out += "?utm_source=board&amp;lang=en\" target=\"_blank\" rel=\"noopener\">";
  out += pick(rng, kPhrases);
  out += "</a>.<br>Questions? Write to <a href=\"mailto:jobs@example.com\">jobs@example.com</a>";
  out += "<br/>We answer within a week.</p>";
}

void table(Rng& rng, std::string& out) {
  out += "<table><tbody><tr><th>Level</th><th>Range</th></tr>";
  const std::size_t rows = 2 + rng.below(3);
  for (std::size_t i = 0; i < rows; ++i) {
    // A draw of 3 gives low 80, and the row reads 80,000 to 105,000. Lows run from 50 to 120 and
    // are drawn for each row, so a higher level may show a lower range.
    const std::size_t low = 50 + 10 * rng.below(8);
    out += "<tr><td>L" + std::to_string(i + 3) + "</td><td>&euro;" + std::to_string(low) +
           ",000&ndash;&euro;" + std::to_string(low + 25) + ",000</td></tr>";
  }
  out += "</tbody></table>";
}

void pay_range(Rng& rng, std::string& out) {
  const std::size_t low = 90 + 10 * rng.below(10);
  out +=
      "<div class=\"content-pay-transparency\"><div class=\"pay-input\"><div "
      "class=\"description\"><p>The range below is the base salary for this role.</p></div>"
      "<div class=\"title\">";
  out += pick(rng, kCities);
  out += " pay range</div><div class=\"pay-range\"><span>$" + std::to_string(low) +
         ",000</span><span class=\"divider\">&mdash;</span><span>$" + std::to_string(low + 40) +
         ",000 USD</span></div></div></div>";
}

void non_ascii(Rng& rng, std::string& out) {
  out += "<p>Wir freuen uns auf deine Bewerbung – Standort ";
  out += pick(rng, kCities);
  out +=
      ". Über uns: naïve Fragen sind willkommen; déjà-vu-freie Meetings, café au lait "
      "und 🚀 Releases. Σύντομα · скоро · 곧</p>";
}

// Draws nothing; the generator is a parameter only to fit the Section type. The text mixes decimal
// and hexadecimal references, among them one for an ampersand and one for a no-break space.
void numeric_entities(Rng&, std::string& out) {
  out +=
      "<p>Benefits &#8211; 30 days&#39; holiday, &#x201C;work from anywhere&#x201D; weeks "
      "&#38; a budget of &#8364;1,500&#x2026;&#160;plus &#x27;wellness&#x27; days.</p>";
}

void section(Rng& rng, std::string& out) {
  const std::string_view element = rng.below(2) ? "section" : "article";
  out += "<" + std::string(element) + "><h4>";
  out += pick(rng, kHeadings);
  out += "</h4>";
  paragraph(rng, out);
  out += "</" + std::string(element) + ">";
}

void styled_spans(Rng& rng, std::string& out) {
  out += "<p><span style=\"font-family: Arial; font-size: 11pt\">";
  out += pick(rng, kSentences);
  out += "</span></p><p>&nbsp;</p><p><b>";
  out += pick(rng, kPhrases);
  out += "</b> <i>and</i> <u>more</u></p><div><br></div>";
}

void closing(Rng& rng, std::string& out) {
  out += "<div class=\"content-conclusion\"><p><em>";
  out += pick(rng, kCompanies);
  out +=
      " is an equal opportunity employer. We welcome applicants of every background, "
      "age, gender identity and ability.</em></p></div>";
}

using Section = void (*)(Rng&, std::string&);

// heading_and_text stands here twice, so it is drawn 2 times in 11 and the others once each. The
// size must match the list: a larger one would fill the rest with null pointers, which build would
// then call.
constexpr std::array<Section, 11> kWellFormed{
    paragraph, heading_and_text, list,    links,        table,           pay_range,
    non_ascii, numeric_entities, section, styled_spans, heading_and_text};

// ---- What feeds get wrong ----

constexpr std::array<std::string_view, 6> kScriptOrStyle{
    "<script type=\"text/javascript\">window.dataLayer = window.dataLayer || [];\n"
    "if (a < b && c > d) { track('<p>apply</p>'); }</script>",
    "<style>\n.x > p { color: #333 }\nli::before { content: \"<li>\" }\n</style>",
    "<STYLE type=text/css>p{margin:0}</Style>",
    "<script>var s = '</div>';</SCRIPT >tail</script>",
    "<script src=\"https://example.com/a.js\"></script>",
    "<style>/* no end",
};

constexpr std::array<std::string_view, 4> kComment{
    "<!-- generated by the board's editor -->",
    "<!--[if mso]><p>Outlook only</p><![endif]-->",
    "<!-- a > b -->",
    "<!-- never closed",
};

// Two entries, the lone li opening and the br after the letter a, stop inside a tag, so the text
// of the next section runs into it.
constexpr std::array<std::string_view, 18> kBrokenMarkup{
    "<p>Salary < 50k and > 30k</p>",
    "<b>bold<b> never closed",
    "</li> stray end",
    "<ul><li>one<li>two</ul>",
    "<li",
    "<<b>>nested<</b>>",
    "<a href=\"x>y\">quoted bracket</a>",
    "<BR><br/><Br />",
    "<P CLASS=X>upper</P >",
    "< p>spaced</ p>",
    "<p\n class=\"wrapped\">tag over two lines</p\n>",
    "<h7>no such heading</h7><h1x>nor this</h1x>",
    "</LI\n>",
    "<li\tdata-x=1>tabbed</li\t>",
    "x < y > z",
    "<>empty<>",
    "a<br",
    "<div><div><p>deep</p></div></div>",
};

constexpr std::array<std::string_view, 10> kWhiteSpace{
    "  \t\t  \n\n\n\n   \r\n\r\n  &nbsp; &nbsp;\u00a0\u00a0   \n",
    "\r\n\r\n\r\n",
    "\r\r\n\n\r",
    "\u2003\u2003 wide \u3000\u3000",
    "\v\f\v",
    "line\u2028separator\u2029paragraph\u0085next",
    "\u180e mongolian \u180e",
    "\n \n\t\n \u00a0\n",
    "<p>\n\n\n</p><p> </p>",
    "\t",
};

// Adds one entry, then has separate one-in-three chances of 50 to 349 spaces and of 5 to 44 line
// breaks, so long runs of both can meet.
void white_space(Rng& rng, std::string& out) {
  out += pick(rng, kWhiteSpace);
  if (rng.below(3) == 0)
    out += std::string(50 + rng.below(300), ' ');
  if (rng.below(3) == 0)
    out += std::string(5 + rng.below(40), '\n');
}

// A hex escape takes in all the hex digits that follow it, so a byte before a digit or a letter
// from a to f needs the literal split in two.
constexpr std::array<std::string_view, 10> kNotUtf8{
    "caf\xE9 cr\xE8me",  // Latin-1
    "\xA0\xA0",          // Latin-1 no-break spaces
    "cut \xE2\x80",      // a sequence cut short
    "\xFF\xFE",          // never in UTF-8
    "\xC0\xAF",          // an overlong form
    "\xED\xA0\x80",      // a surrogate
    "\xC3<b>\xA9",       // halves of one character around a tag
    "\xE2<br>\x80\xA8",  // and around a line break
    "\xC2<i></i>\xA0x",  // a no-break space put together by a removed tag
    "<p\xFF>x</p\xFE>",  // bytes inside tags
};

// The numeric references out of range are a surrogate, a number too large for 32 bits, and
// hexadecimal 110000, one past the last code point. The doubly escaped entries come out
// differently when a reader decodes twice instead of once. In the last entry, references come
// together only after the tags inside them are removed.
constexpr std::array<std::string_view, 12> kEntityOddities{
    "Tom &amp;amp; Jerry",
    "&#38;amp; and &#38;lt;",
    "&AMP; &NBSP; &Lt;",
    "&nbsp without semicolon",
    "&#xD800; &#1234567890123; &#x110000;",
    "&#x; &#; &#12 &#xG;",
    "&#\u0663\u0664; arabic digits",
    "&&lt;&&amp;",
    "&lt;p&gt;escaped inside html&lt;/p&gt;",
    "&#60;b&#62;made by references&#60;/b&#62;",
    "&#0;nul",
    "&am<b></b>p; and &#<i></i>65;",
};

// One text of a table, as a section.
template <const auto& table>
void one_of(Rng& rng, std::string& out) {
  // The table is a template argument, so each table yields a function of its own that fits the
  // Section type, whatever the table's length.
  out += pick(rng, table);
}

// The kind is drawn first and the entry second, so a given comment makes up 1 in 24 faults (6
// times 4), but a given piece of broken markup only 1 in 108 (6 times 18).
constexpr std::array<Section, 6> kFaults{one_of<kScriptOrStyle>, one_of<kComment>,
                                         one_of<kBrokenMarkup>,  white_space,
                                         one_of<kNotUtf8>,       one_of<kEntityOddities>};

// min_size counts bytes and is tested before the closing is added, so the result is longer than
// it; 0 gives just the intro and the closing. Each section adds at least one byte, so the loop
// ends.
std::string build(Rng& rng, std::size_t min_size, bool rough) {
  std::string html;
  intro(rng, html);
  while (html.size() < min_size) {
    if (rough && rng.below(3) == 0)
      rng.pick(std::span<const Section>(kFaults))(rng, html);
    else
      rng.pick(std::span<const Section>(kWellFormed))(rng, html);
    if (rng.below(6) == 0)
      html += '\n';
  }
  closing(rng, html);
  return html;
}

}  // namespace

// For one seed, a larger min_size extends the same text: the sections agree up to the point where
// the shorter one closes.
std::string sample_posting_html(std::uint64_t seed, std::size_t min_size) {
  Rng rng(seed);
  return build(rng, min_size, false);
}

std::string rough_posting_html(std::uint64_t seed, std::size_t min_size) {
  // Starts from another state than sample_posting_html does, so the two texts of one seed differ
  // from the intro on.
  Rng rng(seed ^ 0x5DEECE66Dull);
  return build(rng, min_size, true);
}

std::string escape_html(std::string_view html) {
  std::string escaped;
  escaped.reserve(html.size() + html.size() / 4);
  // Each source character is looked at once, so the ampersands written here are not escaped again.
  // One already in the text is: a reference such as &lt; becomes &amp;lt;.
  for (const char c : html) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string greenhouse_board_answer(std::size_t jobs, std::size_t description_size) {
  std::string body = R"({"jobs":[)";
  for (std::size_t i = 0; i < jobs; ++i) {
    if (i > 0)
      body += ',';
    const std::string id = std::to_string(4000000 + i);
    // The same id fills the address, both id fields, the requisition and the title. Jobs 0, 3, 6
    // and so on are remote, the others in Berlin.
    body += R"({"absolute_url":"https://boards.greenhouse.io/acme/jobs/)" + id +
            R"(","data_compliance":[{"type":"gdpr","requires_consent":false}],"id":)" + id +
            R"(,"internal_job_id":)" + id + R"(,"location":{"name":")" +
            (i % 3 ? "Berlin, Germany" : "Remote - Europe") +
            R"("},"metadata":null,"updated_at":"2024-06-01T09:00:00-04:00","requisition_id":"R-)" +
            id + R"(","title":"Senior Software Engineer )" + id +
            R"(","first_published":"2024-05-01T10:00:00-04:00","content":)";
    // The job's index is the seed, so the same arguments give the same answer. The HTML is escaped
    // first and written as a JSON string second, so a reader has to undo the JSON before the HTML.
    // description_size is a minimum for the text before either step, and the content comes out
    // longer.
    append_json_string(body, escape_html(sample_posting_html(i, description_size)));
    body += R"(,"departments":[{"id":1,"name":"Engineering","child_ids":[],"parent_id":null}],)"
            R"("offices":[{"id":9,"name":"Berlin","location":"Berlin"}]})";
  }
  body += R"(],"meta":{"total":)" + std::to_string(jobs) + "}}";
  return body;
}

}  // namespace marrowin::testing
