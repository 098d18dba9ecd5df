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
  const SavedSearch saved = split_saved_search(search);
  std::string text(saved.keywords);
  if (saved.place) {
    text += ' ';
    text += *saved.place;
  }
  return text;
}

}  // namespace marrowin
