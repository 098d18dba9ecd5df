#include "apps/desktop/src/front_doors/serve/streamed_body.h"

#include <utility>

namespace marrowin {

bool StreamedBody::push(std::string_view bytes) {
  {
    std::lock_guard lock(mutex_);
    if (closed_)
      return false;
    pending_.append(bytes);
  }
  notify();
  return true;
}

void StreamedBody::close() {
  {
    std::lock_guard lock(mutex_);
    if (closed_)
      return;
    closed_ = true;
  }
  notify();
}

bool StreamedBody::is_open() const {
  std::lock_guard lock(mutex_);
  return !closed_;
}

void StreamedBody::notify_with(std::function<void()> ready) {
  std::lock_guard lock(mutex_);
  ready_ = std::move(ready);
}

StreamedBody::Taken StreamedBody::take() {
  std::lock_guard lock(mutex_);
  return Taken{std::exchange(pending_, {}), closed_};
}

void StreamedBody::notify() {
  std::function<void()> ready;
  {
    std::lock_guard lock(mutex_);
    ready = ready_;
  }
  if (ready)
    ready();
}

}  // namespace marrowin
