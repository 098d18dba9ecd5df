#include "apps/desktop/src/front_doors/serve/event_stream.h"

#include <algorithm>

namespace marrowin {
std::string event_frame(std::string_view event, std::string_view payload_json) {
  // The payload is compact JSON, which holds no line break, so one data
  // line carries it whole.
  std::string frame = "event: ";
  frame += event;
  frame += "\ndata: ";
  frame += payload_json;
  frame += "\n\n";
  return frame;
}

std::optional<std::string> EventStream::next_frame(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  ready_.wait_for(lock, wait, [this] { return closed_ || !frames_.empty(); });
  if (closed_)
    return std::nullopt;
  if (frames_.empty())
    return std::string(": keep-alive\n\n");
  std::string frame = std::move(frames_.front());
  frames_.pop_front();
  return frame;
}

void EventStream::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  ready_.notify_all();
}

std::shared_ptr<EventStream> EventBroadcaster::subscribe() {
  auto stream = std::make_shared<EventStream>();
  std::lock_guard lock(mutex_);
  if (closed_) {
    stream->close();
  } else {
    streams_.push_back(stream);
  }
  return stream;
}

void EventBroadcaster::unsubscribe(const std::shared_ptr<EventStream>& stream) {
  {
    std::lock_guard lock(mutex_);
    std::erase(streams_, stream);
  }
  stream->close();
}

void EventBroadcaster::emit(std::string_view event, std::string payload_json) {
  const std::string frame = event_frame(event, payload_json);
  std::lock_guard lock(mutex_);
  for (const auto& stream : streams_) {
    {
      std::lock_guard stream_lock(stream->mutex_);
      stream->frames_.push_back(frame);
    }
    stream->ready_.notify_one();
  }
}

void EventBroadcaster::close() {
  std::vector<std::shared_ptr<EventStream>> streams;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    streams.swap(streams_);
  }
  for (const auto& stream : streams) {
    stream->close();
  }
}

}  // namespace marrowin
