// The JSON reader: any bytes give a value or an error, and a value written
// out reads back to the same text.
#include "core/json/parse.h"
#include "core/json/writer.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marrowin;
  const auto value = parse_json(fuzz::as_text(data, size));
  if (!value)
    return 0;
  const std::string text = json_text(*value);
  const auto again = parse_json(text);
  fuzz::check(again.has_value(), "written JSON reads back");
  fuzz::check(json_text(*again) == text, "written JSON is written again unchanged");
  return 0;
}
