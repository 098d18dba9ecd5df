// Hands the back end's events to every browser page that listens. Each page
// has a stream of its own, the body of its answer to GET /bridge/events,
// which the server writes as events come; a page that has gone, or a
// broadcaster that shut down, ends it.
//
//   EventBroadcaster events;
//   response.stream = events.subscribe();
//   events.emit("scan://progress", R"({"done":1,...})");
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "apps/desktop/src/command_types/command.h"
#include "apps/desktop/src/front_doors/serve/streamed_body.h"

namespace marrowin {

// One event in the event-stream form: "event: NAME\ndata: JSON\n\n".
std::string event_frame(std::string_view event, std::string_view payload_json);

class EventBroadcaster final : public EventSink {
 public:
  // A stream of every event from now on; closed at once after close().
  std::shared_ptr<StreamedBody> subscribe();
  void emit(std::string_view event, std::string payload_json) override;
  // Ends every stream, now and later.
  void close();

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<StreamedBody>> streams_;
  bool closed_ = false;
};

}  // namespace marrowin
