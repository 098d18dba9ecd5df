// Events to the browser pages that listen.
#include "apps/desktop/src/front_doors/serve/event_stream.h"

#include <gtest/gtest.h>

namespace marrowin {
namespace {

TEST(EventStream, EveryListeningPageGetsEveryEventInOrder) {
  EventBroadcaster events;
  auto first = events.subscribe();
  auto second = events.subscribe();
  events.emit("scan://progress", R"({"done":1,"total":2})");
  events.emit("letter://progress", R"({"job_id":4,"stage":"drafting"})");

  for (const auto& stream : {first, second}) {
    const auto taken = stream->take();
    EXPECT_EQ(taken.bytes,
              "event: scan://progress\ndata: {\"done\":1,\"total\":2}\n\n"
              "event: letter://progress\ndata: {\"job_id\":4,\"stage\":\"drafting\"}\n\n");
    EXPECT_FALSE(taken.closed);
    EXPECT_EQ(stream->take().bytes, "");
  }
}

TEST(EventStream, PagesThatLeftMissLaterEventsAndCloseEndsEveryStream) {
  EventBroadcaster events;
  auto leaving = events.subscribe();
  auto staying = events.subscribe();
  leaving->close();
  events.emit("scan://progress", "{}");
  EXPECT_EQ(leaving->take().bytes, "");
  EXPECT_NE(staying->take().bytes, "");

  events.close();
  EXPECT_TRUE(staying->take().closed);
  EXPECT_TRUE(events.subscribe()->take().closed);
}

}  // namespace
}  // namespace marrowin
