/*
 * One pattern search decides, with \b outside the group so that it binds every alternative.
 */
#include "sources/text/remote_mention.h"

#include "core/base/pattern.h"

namespace marrowin {

bool mentions_remote(std::string_view text) {
  return constant_pattern<
             "(?i)\\b(remote|anywhere|distributed|work from home|wfh|telecommute)\\b">()
      .search(text);
}

}  // namespace marrowin
