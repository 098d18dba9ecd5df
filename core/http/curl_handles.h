// Owning wrappers of libcurl's handles, and the pool that keeps connections
// alive between requests.
//
// A curl share may hold TLS sessions and name lookups for handles working
// on several threads at once, but libcurl does not support sharing its
// connection cache between concurrent threads. Connections therefore stay
// with the easy handle that opened them: a finished handle goes back to the
// pool, and a later request to the same origin takes it out again, so its
// open connection is reused.
//
//   Easy handle = pool.take(origin);
//   ... configure and perform ...
//   pool.give_back(origin, std::move(handle));
#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marrowin {

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// Appends one line to a curl list; false when curl is out of memory.
[[nodiscard]] bool append_line(Slist& list, const std::string& line);

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

class EasyHandlePool {
 public:
  // An idle handle that last talked to the origin, else the most recently
  // used idle one, else a new one; always with curl's default options.
  // Null only when curl is out of memory.
  Easy take(std::string_view origin);
  void give_back(std::string origin, Easy handle);

 private:
  // Enough for a scan's concurrent fetches and a detail view beside them.
  static constexpr std::size_t kMaxIdle = 8;

  std::mutex mutex_;
  std::vector<std::pair<std::string, Easy>> idle_;  // oldest first
};

}  // namespace marrowin
