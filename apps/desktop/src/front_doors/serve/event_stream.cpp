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

std::shared_ptr<StreamedBody> EventBroadcaster::subscribe() {
  auto stream = std::make_shared<StreamedBody>();
  std::lock_guard lock(mutex_);
  if (closed_) {
    stream->close();
    return stream;
  }
  // Streams of pages that have gone are forgotten here and at each event.
  std::erase_if(streams_, [](const auto& s) { return !s->is_open(); });
  streams_.push_back(stream);
  return stream;
}

void EventBroadcaster::emit(std::string_view event, std::string payload_json) {
  const std::string frame = event_frame(event, payload_json);
  std::lock_guard lock(mutex_);
  std::erase_if(streams_, [&](const auto& stream) { return !stream->push(frame); });
}

void EventBroadcaster::close() {
  std::vector<std::shared_ptr<StreamedBody>> streams;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    streams.swap(streams_);
  }
  for (const auto& stream : streams)
    stream->close();
}

}  // namespace marrowin
