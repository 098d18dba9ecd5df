#include "core/http/curl_handles.h"

#include <algorithm>

namespace marrowin {

bool append_line(Slist& list, const std::string& line) {
  curl_slist* grown = curl_slist_append(list.get(), line.c_str());
  if (!grown)
    return false;
  // The grown list starts with the old one, so the old head is not freed.
  static_cast<void>(list.release());
  list.reset(grown);
  return true;
}

Easy EasyHandlePool::take(std::string_view origin) {
  Easy handle;
  {
    std::lock_guard lock(mutex_);
    auto same_origin = std::find_if(idle_.rbegin(), idle_.rend(),
                                    [&](const auto& entry) { return entry.first == origin; });
    if (same_origin != idle_.rend()) {
      handle = std::move(same_origin->second);
      idle_.erase(std::next(same_origin).base());
    } else if (!idle_.empty()) {
      handle = std::move(idle_.back().second);
      idle_.pop_back();
    }
  }
  if (!handle)
    return Easy(curl_easy_init());
  return handle;
}

void EasyHandlePool::give_back(std::string origin, Easy handle) {
  // Forgets the finished request's options, which point into its caller's
  // memory; the connections stay open.
  curl_easy_reset(handle.get());
  std::lock_guard lock(mutex_);
  if (idle_.size() == kMaxIdle)
    idle_.erase(idle_.begin());
  idle_.emplace_back(std::move(origin), std::move(handle));
}

}  // namespace marrowin
