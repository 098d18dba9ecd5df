#include "ai/prompts/indented_json.h"

namespace marrowin {

namespace {

constexpr std::size_t kBlanksPerLevel = 2;

void new_line(std::string& out, std::size_t depth) {
  out += '\n';
  out.append(depth * kBlanksPerLevel, ' ');
}

char closing_of(char opening) {
  return opening == '{' ? '}' : ']';
}

}  // namespace

std::string indent_json_text(std::string_view compact) {
  std::string out;
  out.reserve(compact.size() * 2);
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < compact.size(); ++i) {
    const char c = compact[i];
    if (in_string) {
      out += c;
      // An escape's second character can never end the string.
      if (c == '\\' && i + 1 < compact.size()) {
        out += compact[++i];
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        in_string = true;
        out += c;
        break;
      case '{':
      case '[':
        out += c;
        if (i + 1 < compact.size() && compact[i + 1] == closing_of(c)) {
          out += compact[++i];
          break;
        }
        new_line(out, ++depth);
        break;
      case '}':
      case ']':
        new_line(out, --depth);
        out += c;
        break;
      case ',':
        out += c;
        new_line(out, depth);
        break;
      case ':':
        out += ": ";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace marrowin
