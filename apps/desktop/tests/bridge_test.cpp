// The page's way in: reading a call, routing it to a shell operation or a
// command, and the answer envelope both transports send.
#include "apps/desktop/src/bridge/bridge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

#include "apps/desktop/src/command_types/command_adapter.h"
#include "apps/desktop/src/lib/app_state.h"
#include "apps/desktop/src/platform/credential_store.h"
#include "core/json/parse.h"
#include "sources/http_client.h"

namespace marrowin {
namespace {

class NoEvents final : public EventSink {
 public:
  void emit(std::string_view, std::string) override {}
};

class FakeOpener final : public Opener {
 public:
  Result<void, std::string> open_url(const std::string& url) override {
    opened.push_back(url);
    return {};
  }
  Result<void, std::string> reveal(const std::filesystem::path& file) override {
    revealed.push_back(file.string());
    return Err{std::string("no file manager")};
  }
  std::vector<std::string> opened;
  std::vector<std::string> revealed;
};

class FakeNotifier final : public Notifier {
 public:
  Result<void, std::string> show(const std::string& title, const std::string&) override {
    titles.push_back(title);
    return {};
  }
  std::vector<std::string> titles;
};

class CountingWindow final : public WindowControls {
 public:
  void start_dragging() override { ++drags; }
  void toggle_maximize() override { ++toggles; }
  int drags = 0;
  int toggles = 0;
};

CommandResult<std::string> greet(CommandContext&, std::string name) {
  return "hello " + name;
}

const Command kCommands[] = {
    {"greet", RunsOn::TaskPool, &run_command<greet>, {"name"}},
};

struct BridgeFixture : ::testing::Test {
  AppState state{DbPool(""), nullptr};
  NoEvents events;
  Dispatcher dispatcher{kCommands, CommandContext{state, events}};
  FakeOpener opener;
  FakeNotifier notifier;
  CountingWindow window;
  std::unique_ptr<FileDialogs> dialogs = make_scripted_file_dialogs();
  ShellPlatform platform{opener, *dialogs, notifier, &window};
  Bridge bridge{dispatcher, platform};

  std::string call(std::string_view text) {
    auto parsed = read_bridge_call(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    if (!parsed)
      return {};
    std::promise<std::string> answer;
    bridge.invoke(std::move(*parsed),
                  [&](CommandAnswer a) { answer.set_value(answer_envelope(a)); });
    return answer.get_future().get();
  }
};

TEST(BridgeCall, ReadsTheCommandAndItsArguments) {
  struct Case {
    std::string_view text;
    std::optional<std::string_view> error;
  };
  const Case cases[] = {
      {R"({"command":"greet","args":{"name":"Ada"}})", std::nullopt},
      {R"({"command":"pipeline_counts"})", std::nullopt},
      {R"({"command":"greet","args":[]})", "the call's arguments are not an object"},
      {R"({"command":"greet","args":null})", "the call's arguments are not an object"},
      {R"({"args":{}})", "the call names no command"},
      {R"({"command":7})", "the call names no command"},
      {R"([])", "the call is not an object"},
      {"{not json", "the call is not JSON: key must be a string at line 1 column 2"},
      // Half of an emoji, as a paste of broken text leaves it in a field.
      {R"({"command":"save_profile","args":{"profile":{"name":"Sam \ud83d"}}})",
       "The text holds a broken character that can't be stored, such as half of an emoji. "
       "Delete it and try again."},
  };
  for (const auto& c : cases) {
    auto call = read_bridge_call(c.text);
    EXPECT_EQ(call.has_value(), !c.error) << c.text;
    if (c.error && !call) {
      EXPECT_EQ(call.error(), *c.error);
    }
    if (call) {
      EXPECT_TRUE(call->args.is_object());
    }
  }
}

TEST(BridgeCall, WrapsResultsAndSentencesInOneEnvelope) {
  EXPECT_EQ(answer_envelope(std::string("[1,2]")), R"({"ok":[1,2]})");
  EXPECT_EQ(answer_envelope(std::string("null")), R"({"ok":null})");
  EXPECT_EQ(answer_envelope(Err{std::string("Can't read \"cv.pdf\"\n")}),
            R"({"error":"Can't read \"cv.pdf\"\n"})");
}

TEST_F(BridgeFixture, RoutesCommandsAndRefusesUnknownNames) {
  EXPECT_EQ(call(R"({"command":"greet","args":{"name":"Ada"}})"), R"({"ok":"hello Ada"})");
  EXPECT_EQ(
      call(R"({"command":"greet"})"),
      R"({"error":"invalid args `name` for command `greet`: command greet missing required key name"})");
  EXPECT_EQ(call(R"({"command":"Greet"})"), R"({"error":"Command Greet not found"})");
  EXPECT_EQ(call(R"({"command":"shell:open_path","args":{"path":"/etc"}})"),
            R"({"error":"Command shell:open_path not found"})");
  // A name of megabytes is quoted in part.
  const std::string long_name(10 * 1024 * 1024, 'x');
  EXPECT_EQ(call(R"({"command":")" + long_name + "\"}"),
            R"({"error":"Command )" + std::string(100, 'x') + "\u2026 not found\"}");
}

TEST_F(BridgeFixture, OpensOnlyHttpAndHttpsLinks) {
  struct Case {
    std::string_view url;
    bool opens;
  };
  const Case cases[] = {
      {"https://jobs.example.org/1?ref=a", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG/", true},
      {"mailto:hr@example.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://exa mple.org", false},
      {"https://example.org/\n", false},
      {" https://example.org", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_openable_url(c.url), c.opens) << c.url;
  }
  EXPECT_EQ(call(R"({"command":"shell:open_url","args":{"url":"https://example.org/j"}})"),
            R"({"ok":null})");
  EXPECT_EQ(
      call(R"({"command":"shell:open_url","args":{"url":"mailto:hr@example.org"}})"),
      R"({"error":"Not allowed to open mailto:hr@example.org: only http and https links open"})");
  EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.org/j"});
}

TEST_F(BridgeFixture, PassesOnTheFailuresOfThePlatform) {
  EXPECT_EQ(call(R"({"command":"shell:reveal_item_in_dir","args":{"path":"/tmp/cv.pdf"}})"),
            R"({"error":"no file manager"})");
  EXPECT_EQ(
      call(R"({"command":"shell:reveal_item_in_dir","args":{}})"),
      R"({"error":"invalid args `path` for command `shell:reveal_item_in_dir`: command shell:reveal_item_in_dir missing required key path"})");
}

TEST_F(BridgeFixture, PathsHoldingANulAreRefusedBeforeThePlatformSeesThem) {
  const std::string refused = R"({"error":"A file path can't contain a NUL character."})";
  EXPECT_EQ(call(R"({"command":"shell:reveal_item_in_dir","args":{"path":"/tmp/cv\u0000.pdf"}})"),
            refused);
  EXPECT_TRUE(opener.revealed.empty());
  ::setenv("MARROWIN_TEST_SAVE_DIR", "/tmp/out", 1);
  EXPECT_EQ(
      call(R"({"command":"shell:save_dialog","args":{"defaultName":"cv\u0000.pdf","filters":[]}})"),
      refused);
  ::unsetenv("MARROWIN_TEST_SAVE_DIR");
}

TEST_F(BridgeFixture, ScriptedDialogsAnswerFromTheEnvironment) {
  const std::string pdf = R"([{"name":"PDF","extensions":["pdf"]}])";
  ::unsetenv("MARROWIN_TEST_OPEN_FILE");
  ::unsetenv("MARROWIN_TEST_SAVE_DIR");
  EXPECT_EQ(call(R"({"command":"shell:open_dialog","args":{"filters":)" + pdf + "}}"),
            R"({"ok":null})");
  EXPECT_EQ(call(R"({"command":"shell:save_dialog","args":{"defaultName":"cv.pdf","filters":)" +
                 pdf + "}}"),
            R"({"ok":null})");

  ::setenv("MARROWIN_TEST_OPEN_FILE", "/tmp/in/resume.md", 1);
  ::setenv("MARROWIN_TEST_SAVE_DIR", "/tmp/out", 1);
  EXPECT_EQ(call(R"({"command":"shell:open_dialog","args":{"filters":)" + pdf + "}}"),
            R"({"ok":"/tmp/in/resume.md"})");
  EXPECT_EQ(call(R"({"command":"shell:save_dialog","args":{"defaultName":"cv.pdf","filters":)" +
                 pdf + "}}"),
            R"({"ok":"/tmp/out/cv.pdf"})");
  // A proposed name never leads out of the folder.
  EXPECT_EQ(
      call(
          R"({"command":"shell:save_dialog","args":{"defaultName":"../../etc/cv.pdf","filters":[]}})"),
      R"({"ok":"/tmp/out/cv.pdf"})");
  EXPECT_EQ(
      call(R"({"command":"shell:open_dialog","args":{"filters":[{"name":"PDF"}]}})"),
      R"({"error":"invalid args `filters` for command `shell:open_dialog`: missing field `extensions`"})");
  ::unsetenv("MARROWIN_TEST_OPEN_FILE");
  ::unsetenv("MARROWIN_TEST_SAVE_DIR");
}

TEST_F(BridgeFixture, WindowOperationsReachTheWindowAndNothingWithoutOne) {
  EXPECT_EQ(call(R"({"command":"shell:start_dragging"})"), R"({"ok":null})");
  EXPECT_EQ(call(R"({"command":"shell:toggle_maximize"})"), R"({"ok":null})");
  EXPECT_EQ(window.drags, 1);
  EXPECT_EQ(window.toggles, 1);

  platform.window = nullptr;
  EXPECT_EQ(call(R"({"command":"shell:toggle_maximize"})"), R"({"ok":null})");
  EXPECT_EQ(call(R"({"command":"shell:notify","args":{"title":"Follow up","body":"x"}})"),
            R"({"ok":null})");
  EXPECT_EQ(window.toggles, 1);
  EXPECT_EQ(notifier.titles, std::vector<std::string>{"Follow up"});
}

}  // namespace
}  // namespace marrowin
