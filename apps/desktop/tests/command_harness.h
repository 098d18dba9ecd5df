// Calls commands through the real dispatcher and table, in process, with an
// in-memory credential store.
#pragma once

#include <future>
#include <stdexcept>

#include "apps/desktop/src/bridge/command_table.h"
#include "apps/desktop/src/bridge/dispatcher.h"
#include "apps/desktop/src/lib/app_state.h"
#include "apps/desktop/tests/memory_credential_store.h"
#include "core/db/open.h"
#include "core/json/parse.h"
#include "core/tests/db_test_support.h"

namespace marrowin {

class RecordingEvents final : public EventSink {
 public:
  void emit(std::string_view event, std::string payload_json) override {
    std::lock_guard lock(mutex_);
    events_.push_back(std::string(event) + " " + payload_json);
  }
  std::vector<std::string> events() {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> events_;
};

// A fresh database in a temporary folder, removed at the end.
class TempDatabase {
 public:
  const std::filesystem::path& folder() const { return folder_.path(); }
  DbPool open() const {
    auto pool = open_database(folder_.path() / "marrowin.db");
    if (!pool)
      throw std::runtime_error(describe(pool.error()));
    return std::move(*pool);
  }

 private:
  testing::TempFolder folder_;
};

class CommandHarness {
 public:
  // `sources` configures the job sources' client, for example to reach a
  // loopback fake provider.
  explicit CommandHarness(HttpClientOptions sources = {})
      : credentials_(new MemoryCredentialStore),
        state_{.db = database_.open(),
               .credentials = std::unique_ptr<CredentialStore>(credentials_),
               .source_client = HttpClient::create(std::move(sources)).release_value(),
               .ai_client = ai_http_client({}),
               .data_dir = database_.folder()} {}

  MemoryCredentialStore& credentials() { return *credentials_; }
  AppState& state() { return state_; }
  RecordingEvents& events() { return events_; }

  // "ok: {json}" or "error: {sentence}".
  std::string call(std::string_view name, std::string_view args_json = "{}") {
    std::promise<CommandAnswer> answer;
    auto future = answer.get_future();
    auto args = parse_json(args_json);
    if (!args)
      return "bad fixture: " + args.error().message;
    if (!dispatcher_.dispatch(name, std::move(*args),
                              [&](CommandAnswer a) { answer.set_value(std::move(a)); })) {
      return "error: " + command_not_found_message(name);
    }
    auto result = future.get();
    return result ? "ok: " + *result : "error: " + result.error();
  }

 private:
  TempDatabase database_;
  MemoryCredentialStore* credentials_;
  AppState state_;
  RecordingEvents events_;
  Dispatcher dispatcher_{command_table(), CommandContext{state_, events_}};
};

}  // namespace marrowin
