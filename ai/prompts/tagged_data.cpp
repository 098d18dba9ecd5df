#include "ai/prompts/tagged_data.h"

#include <array>

#include "core/base/ascii.h"

namespace marrowin {

namespace {

// Every tag that encloses data in some prompt. The match is on the start of
// the name, so "candidate" also covers "candidate_profile".
constexpr std::array<std::string_view, 5> kDataTags{"candidate", "job_posting", "resume", "draft",
                                                    "review"};

bool names_data_tag(std::string_view rest) {
  for (const std::string_view tag : kDataTags) {
    if (rest.size() >= tag.size() && equals_ignoring_ascii_case(rest.substr(0, tag.size()), tag)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string neutralize_closing_tags(std::string_view data) {
  std::string out;
  out.reserve(data.size());
  std::size_t done = 0;
  for (std::size_t at = data.find("</"); at != std::string_view::npos;
       at = data.find("</", at + 2)) {
    if (!names_data_tag(data.substr(at + 2)))
      continue;
    out.append(data.substr(done, at - done)).append("<\\/");
    done = at + 2;
  }
  out.append(data.substr(done));
  return out;
}

std::string data_block(std::string_view tag, std::string_view data) {
  std::string block;
  block.append("<").append(tag).append(">\n");
  block += neutralize_closing_tags(data);
  block.append("\n</").append(tag).append(">");
  return block;
}

}  // namespace marrowin
