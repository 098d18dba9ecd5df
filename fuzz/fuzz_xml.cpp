// The XML reader and the two feeds read with it: any bytes give texts or
// postings, never a crash. The first byte picks the tag looked for, from the
// tags the feeds use (any other tag is the program's own mistake, which
// stops it on purpose).
#include <array>

#include "fuzz/fuzz_check.h"
#include "sources/personio.h"
#include "sources/teamtailor.h"
#include "sources/text/xml_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marrowin;
  static constexpr std::array<std::string_view, 12> kTags{
      "position", "name",  "office", "jobDescription", "value",         "createdAt",
      "item",     "title", "link",   "pubDate",        "tt:department", "tt:location"};
  if (size == 0)
    return 0;
  const std::string_view tag = kTags[data[0] % kTags.size()];
  const std::string_view xml = fuzz::as_text(data + 1, size - 1);
  for (const std::string_view inner : xml_tag_text(xml, tag))
    fuzz::check(
        inner.data() >= xml.data() && inner.data() + inner.size() <= xml.data() + xml.size(),
        "an element's text lies inside the document");
  (void)xml_text(xml, tag);
  (void)map_personio_feed(xml, "acme", "Acme");
  (void)map_teamtailor_feed(xml, "acme", "Acme");
  return 0;
}
