// Events to browser pages over server-sent events.
#include "apps/desktop/src/front_doors/serve/event_stream.h"

#include <gtest/gtest.h>

namespace marrowin {
namespace {

constexpr std::chrono::milliseconds no_wait{0};

TEST(EventStream, EveryListeningPageGetsEveryEventInOrder) {
  EventBroadcaster events;
  auto first = events.subscribe();
  auto second = events.subscribe();
  events.emit("scan://progress", R"({"done":1,"total":2})");
  events.emit("letter://progress", R"({"job_id":4,"stage":"drafting"})");

  for (const auto& stream : {first, second}) {
    EXPECT_EQ(stream->next_frame(no_wait),
              "event: scan://progress\ndata: {\"done\":1,\"total\":2}\n\n");
    EXPECT_EQ(stream->next_frame(no_wait),
              "event: letter://progress\ndata: {\"job_id\":4,\"stage\":\"drafting\"}\n\n");
    EXPECT_EQ(stream->next_frame(no_wait), ": keep-alive\n\n");
  }
}

TEST(EventStream, ClosedStreamsEndAndMissLaterEvents) {
  EventBroadcaster events;
  auto leaving = events.subscribe();
  auto staying = events.subscribe();
  events.unsubscribe(leaving);
  events.emit("scan://progress", "{}");
  EXPECT_EQ(leaving->next_frame(no_wait), std::nullopt);
  EXPECT_NE(staying->next_frame(no_wait), std::nullopt);

  events.close();
  EXPECT_EQ(staying->next_frame(std::chrono::hours(1)), std::nullopt);
  EXPECT_EQ(events.subscribe()->next_frame(std::chrono::hours(1)), std::nullopt);
}

}  // namespace
}  // namespace marrowin
