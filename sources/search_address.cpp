#include "sources/search_address.h"

#include "core/url/url.h"

namespace marrowin {

SourceResult<std::string> search_address(std::string_view service_address,
                                         const std::vector<FormPair>& pairs) {
  auto url = parse_url(service_address);
  if (!url)
    return Err{SourceError::invalid_url(service_address)};
  // The serializer's output holds only characters that a query keeps as
  // they are, so it becomes the query unchanged.
  url->query = form_urlencoded_serialize(pairs);
  return url->href();
}

}  // namespace marrowin
