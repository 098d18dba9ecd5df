// Calls commands through the real dispatcher and table, in process, with an
// in-memory credential store.
#pragma once

#include <future>
#include <memory>
#include <stdexcept>

#include "apps/desktop/src/bridge/command_table.h"
#include "apps/desktop/src/bridge/dispatcher.h"
#include "apps/desktop/src/lib/app_state.h"
#include "apps/desktop/tests/memory_credential_store.h"
#include "core/db/open.h"
#include "core/json/parse.h"
#include "core/tests/db_test_support.h"
#include "sources/http_client.h"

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
        state_(make_app_state(database_.open(), std::unique_ptr<CredentialStore>(credentials_),
                              std::move(sources), database_.folder())) {}

  MemoryCredentialStore& credentials() { return *credentials_; }
  AppState& state() { return *state_; }
  RecordingEvents& events() { return events_; }

  // "ok: {json}" or "error: {sentence}".
  std::string call(std::string_view name, std::string_view args_json = "{}") {
    return start(name, args_json).get();
  }

  // The same answer, for a call that the test lets run meanwhile.
  std::future<std::string> start(std::string_view name, std::string_view args_json = "{}") {
    auto answer = std::make_shared<std::promise<std::string>>();
    auto future = answer->get_future();
    auto args = parse_json(args_json);
    if (!args) {
      answer->set_value("bad fixture: " + args.error().message);
    } else if (!dispatcher_.dispatch(name, std::move(*args), [answer](CommandAnswer a) {
                 answer->set_value(a ? "ok: " + *a : "error: " + a.error());
               })) {
      answer->set_value("error: " + command_not_found_message(name));
    }
    return future;
  }

 private:
  TempDatabase database_;
  MemoryCredentialStore* credentials_;
  std::unique_ptr<AppState> state_;
  RecordingEvents events_;
  Dispatcher dispatcher_{command_table(), CommandContext{*state_, events_}};
};

}  // namespace marrowin
