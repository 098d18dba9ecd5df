// Hands the back end's events to every browser page that listens over
// server-sent events. Each page's stream has a queue of its own; a stream
// that was closed or a broadcaster that shut down ends the waits at once.
//
//   EventBroadcaster events;
//   auto stream = events.subscribe();
//   events.emit("scan://progress", R"({"done":1,...})");
//   auto next = stream->next_frame(std::chrono::seconds(15));
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/src/bridge/command.h"

namespace marrowin {

// One event as a server-sent event frame: "event: NAME\ndata: JSON\n\n".
std::string event_frame(std::string_view event, std::string_view payload_json);

class EventStream {
 public:
  // The next frame, a keep-alive comment when nothing came within `wait`,
  // or nothing once the stream is closed.
  std::optional<std::string> next_frame(std::chrono::milliseconds wait);
  void close();

 private:
  friend class EventBroadcaster;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::string> frames_;
  bool closed_ = false;
};

class EventBroadcaster final : public EventSink {
 public:
  std::shared_ptr<EventStream> subscribe();
  void unsubscribe(const std::shared_ptr<EventStream>& stream);
  void emit(std::string_view event, std::string payload_json) override;
  // Ends every stream, now and later.
  void close();

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<EventStream>> streams_;
  bool closed_ = false;
};

}  // namespace marrowin
