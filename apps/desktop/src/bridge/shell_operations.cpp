#include "apps/desktop/src/bridge/shell_operations.h"

#include <algorithm>
#include <array>

#include "core/base/ascii.h"
#include "core/base/path_text.h"
#include "core/records/json_io.h"

namespace marrowin {
namespace {

using Operation = void (*)(std::string_view name, const JsonValue& args, ShellPlatform& platform,
                           const Reply& reply);

template <class T>
CommandAnswer done_or_error(const Result<T, std::string>& result) {
  if (!result)
    return Err{result.error()};
  return std::string("null");
}

CommandAnswer path_or_null(const std::optional<std::string>& path) {
  if (!path)
    return std::string("null");
  std::string out;
  append_json_string(out, *path);
  return out;
}

// Runs `body` with the argument under `key`, or answers the argument error.
template <class T, class Body>
void with_arg(const JsonValue& args, std::string_view key, std::string_view name,
              const Reply& reply, Body body) {
  auto value = take_arg<T>(args, key, name);
  if (!value)
    return reply(Err{std::move(value).error()});
  body(std::move(*value));
}

// The same for a path, or part of one, which must pass check_path_text.
template <class Body>
void with_path_arg(const JsonValue& args, std::string_view key, std::string_view name,
                   const Reply& reply, Body body) {
  with_arg<std::string>(args, key, name, reply, [&](const std::string& path) {
    if (auto checked = check_path_text(path); !checked)
      return reply(Err{checked.release_error()});
    body(path);
  });
}

void open_url(std::string_view name, const JsonValue& args, ShellPlatform& platform,
              const Reply& reply) {
  with_arg<std::string>(args, "url", name, reply, [&](const std::string& url) {
    if (!is_openable_url(url)) {
      return reply(Err{"Not allowed to open " + url + ": only http and https links open"});
    }
    reply(done_or_error(platform.opener.open_url(url)));
  });
}

void reveal_item_in_dir(std::string_view name, const JsonValue& args, ShellPlatform& platform,
                        const Reply& reply) {
  with_path_arg(args, "path", name, reply, [&](const std::string& path) {
    reply(done_or_error(platform.opener.reveal(path)));
  });
}

void open_dialog(std::string_view name, const JsonValue& args, ShellPlatform& platform,
                 const Reply& reply) {
  with_arg<std::vector<FileFilter>>(args, "filters", name, reply, [&](const auto& filters) {
    platform.dialogs.choose_file_to_open(
        filters, [reply](std::optional<std::string> path) { reply(path_or_null(path)); });
  });
}

void save_dialog(std::string_view name, const JsonValue& args, ShellPlatform& platform,
                 const Reply& reply) {
  // The proposed name becomes part of the path the dialog answers.
  with_path_arg(args, "defaultName", name, reply, [&](const std::string& proposed) {
    with_arg<std::vector<FileFilter>>(args, "filters", name, reply, [&](const auto& filters) {
      platform.dialogs.choose_file_to_save(
          proposed, filters,
          [reply](std::optional<std::string> path) { reply(path_or_null(path)); });
    });
  });
}

void notify(std::string_view name, const JsonValue& args, ShellPlatform& platform,
            const Reply& reply) {
  with_arg<std::string>(args, "title", name, reply, [&](const std::string& title) {
    with_arg<std::string>(args, "body", name, reply, [&](const std::string& body) {
      reply(done_or_error(platform.notifier.show(title, body)));
    });
  });
}

// Without a window (a browser shows the page) the window operations do nothing.
void start_dragging(std::string_view, const JsonValue&, ShellPlatform& platform,
                    const Reply& reply) {
  if (platform.window)
    platform.window->start_dragging();
  reply(std::string("null"));
}

void toggle_maximize(std::string_view, const JsonValue&, ShellPlatform& platform,
                     const Reply& reply) {
  if (platform.window)
    platform.window->toggle_maximize();
  reply(std::string("null"));
}

struct NamedOperation {
  std::string_view name;
  Operation run;
};

constexpr std::array kOperations{
    NamedOperation{"shell:open_url", &open_url},
    NamedOperation{"shell:reveal_item_in_dir", &reveal_item_in_dir},
    NamedOperation{"shell:open_dialog", &open_dialog},
    NamedOperation{"shell:save_dialog", &save_dialog},
    NamedOperation{"shell:notify", &notify},
    NamedOperation{"shell:start_dragging", &start_dragging},
    NamedOperation{"shell:toggle_maximize", &toggle_maximize},
};

bool has_space_or_control(std::string_view text) {
  return std::ranges::any_of(text, [](char c) { return c == ' ' || is_ascii_control(c); });
}

}  // namespace

bool is_openable_url(std::string_view url) {
  if (has_space_or_control(url))
    return false;
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (starts_with_ignoring_ascii_case(url, scheme)) {
      const auto rest = url.substr(scheme.size());
      return !rest.empty() && rest.front() != '/';
    }
  }
  return false;
}

bool is_shell_operation(std::string_view name) {
  return std::ranges::find(kOperations, name, &NamedOperation::name) != kOperations.end();
}

bool run_shell_operation(std::string_view name, const JsonValue& args, ShellPlatform& platform,
                         const Reply& reply) {
  const auto found = std::ranges::find(kOperations, name, &NamedOperation::name);
  if (found == kOperations.end())
    return false;
  found->run(name, args, platform, reply);
  return true;
}

}  // namespace marrowin
