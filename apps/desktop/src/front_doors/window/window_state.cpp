#include "apps/desktop/src/front_doors/window/window_state.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "apps/desktop/src/lib/app_configuration.h"
#include "core/base/private_files.h"
#include "core/json/parse.h"
#include "core/json/value.h"
#include "core/json/writer.h"

namespace marrowin {
namespace {

constexpr std::string_view kWindowLabel = kMainWindow.label;

struct StateFlag {
  const char* key;
  bool WindowState::*member;
};

constexpr StateFlag kStateFlags[] = {
    {"maximized", &WindowState::maximized},
    {"visible", &WindowState::visible},
    {"decorated", &WindowState::decorated},
    {"fullscreen", &WindowState::fullscreen},
};

std::optional<int> whole_number(const JsonValue& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer())
    return std::nullopt;
  const auto value = found->get<std::int64_t>();
  if (value < -1'000'000 || value > 1'000'000)
    return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::filesystem::path window_state_file() {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (config_home && *config_home == '/') {
    base = config_home;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home ? home : "") / ".config";
  }
  return base / kAppIdentity.identifier / ".window-state.json";
}

std::optional<WindowState> read_window_state(std::string_view text) {
  auto parsed = parse_json(text);
  if (!parsed || !parsed->is_object())
    return std::nullopt;
  const auto window = parsed->find(kWindowLabel);
  if (window == parsed->end() || !window->is_object())
    return std::nullopt;
  const auto x = whole_number(*window, "x");
  const auto y = whole_number(*window, "y");
  const auto width = whole_number(*window, "width");
  const auto height = whole_number(*window, "height");
  if (!x || !y || !width || !height)
    return std::nullopt;
  WindowState state{.bounds = {.x = *x,
                               .y = *y,
                               .width = std::max(*width, kMainWindow.min_width),
                               .height = std::max(*height, kMainWindow.min_height)}};
  for (const auto& flag : kStateFlags) {
    const auto found = window->find(flag.key);
    if (found != window->end() && found->is_boolean())
      state.*flag.member = found->get<bool>();
  }
  return state;
}

std::string window_state_text(const WindowState& state) {
  JsonValue window = JsonValue::object();
  window["x"] = state.bounds.x;
  window["y"] = state.bounds.y;
  window["width"] = state.bounds.width;
  window["height"] = state.bounds.height;
  for (const auto& flag : kStateFlags)
    window[flag.key] = state.*flag.member;
  JsonValue file = JsonValue::object();
  file[std::string(kWindowLabel)] = std::move(window);
  return json_text(file) + "\n";
}

std::optional<WindowState> load_window_state(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return read_window_state(text.str());
}

// Only the owner may read it, like everything else the program keeps.
Result<void, std::string> save_window_state(const std::filesystem::path& file,
                                            const WindowState& state) {
  if (auto error = make_private_folder(file.parent_path()))
    return Err{"Couldn't create " + file.parent_path().string() + ": " + error.message()};
  if (auto written = write_private_file(file, window_state_text(state)); !written)
    return Err{written.error()};
  return {};
}

}  // namespace marrowin
