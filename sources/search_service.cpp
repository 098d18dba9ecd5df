#include "sources/search_service.h"

#include <algorithm>

#include "sources/board_text.h"

namespace marrowin {

std::string service_url(std::string_view host, std::string_view path,
                        const std::vector<FormPair>& query) {
  std::string url = "https://";
  url += host;
  url += path;
  if (!query.empty()) {
    url += '?';
    url += form_urlencoded_serialize(query);
  }
  return url;
}

std::string keywords_then_place(std::string_view search) {
  const SearchSpec spec = split_search_spec(search);
  std::string text(spec.keywords);
  if (spec.place) {
    text += ' ';
    text += *spec.place;
  }
  return text;
}

}  // namespace marrowin
