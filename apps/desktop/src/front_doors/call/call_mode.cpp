#include "apps/desktop/src/front_doors/call/call_mode.h"

#include <cstdio>
#include <future>
#include <mutex>

#include "apps/desktop/src/bridge/command_table.h"
#include "apps/desktop/src/bridge/dispatcher.h"
#include "apps/desktop/src/lib/startup.h"
#include "core/json/parse.h"

namespace marrowin {
namespace {

class StderrEvents final : public EventSink {
 public:
  void emit(std::string_view event, std::string payload_json) override {
    std::lock_guard lock(mutex_);
    std::fprintf(stderr, "event %.*s %s\n", static_cast<int>(event.size()), event.data(),
                 payload_json.c_str());
    std::fflush(stderr);
  }

 private:
  std::mutex mutex_;
};

int fail(const std::string& sentence) {
  std::fprintf(stderr, "%s\n", sentence.c_str());
  return 1;
}

}  // namespace

int run_call_mode(std::span<const std::string_view> args) {
  if (args.empty() || args.size() > 2)
    return fail("usage: marrowin call COMMAND [ARGS_JSON]");
  const std::string_view name = args[0];
  auto arguments = parse_json(args.size() == 2 ? args[1] : "{}");
  if (!arguments)
    return fail("invalid arguments JSON: " + arguments.error().message);
  if (!arguments->is_object())
    return fail("invalid arguments JSON: expected an object");

  auto app = start_app(LogEcho::None);
  if (!app)
    return fail(app.error());

  StderrEvents events;
  Dispatcher dispatcher(command_table(), CommandContext{*app->state, events});
  std::promise<CommandAnswer> answer;
  auto future = answer.get_future();
  const bool handled = dispatcher.dispatch(
      name, std::move(*arguments), [&](CommandAnswer a) { answer.set_value(std::move(a)); });
  if (!handled)
    return fail(command_not_found_message(name));
  CommandAnswer result = future.get();
  if (!result)
    return fail(result.error());
  std::fprintf(stdout, "%s\n", result->c_str());
  return 0;
}

}  // namespace marrowin
