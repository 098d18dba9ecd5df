// HTML to text, entities and remote mentions: any bytes give a result, and
// well-formed UTF-8 stays well formed.
#include "core/base/utf8.h"
#include "fuzz/fuzz_check.h"
#include "sources/text/entities.h"
#include "sources/text/html_text.h"
#include "sources/text/remote_mention.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marrowin;
  const std::string_view html = fuzz::as_text(data, size);
  const std::string text = html_to_text(html);
  const std::string decoded = decode_entities(std::string(html));
  (void)mentions_remote(html);
  if (to_well_formed_utf8(html) == html) {
    fuzz::check(to_well_formed_utf8(text) == text, "text from well-formed HTML is well formed");
    fuzz::check(to_well_formed_utf8(decoded) == decoded,
                "decoded entities of well-formed text are well formed");
  }
  return 0;
}
