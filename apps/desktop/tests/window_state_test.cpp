// The window's saved state between runs.
#include "apps/desktop/src/front_doors/window/window_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "apps/desktop/src/lib/app_configuration.h"

namespace marrowin {
namespace {

TEST(WindowState, ReadsBackWhatItWritesWithEveryFlag) {
  for (const WindowState& state : {WindowState{{40, -12, 1400, 900}, true, true, true, false},
                                   WindowState{{0, 0, 1000, 700}, false, false, false, true},
                                   WindowState{{5, 6, 1320, 860}, false, true, false, false}}) {
    EXPECT_EQ(read_window_state(window_state_text(state)), state) << window_state_text(state);
  }
  EXPECT_EQ(window_state_text({{10, 20, 1200, 700}, true, true, false, true}),
            R"({"main":{"decorated":false,"fullscreen":true,"height":700,"maximized":true,)"
            R"("visible":true,"width":1200,"x":10,"y":20}})"
            "\n");
}

TEST(WindowState, AFlagMissingOrNotABooleanKeepsItsDefault) {
  const WindowState defaults{{1, 2, 1400, 900}};
  EXPECT_EQ(read_window_state(R"({"main":{"x":1,"y":2,"width":1400,"height":900}})"), defaults);
  EXPECT_EQ(read_window_state(R"({"main":{"x":1,"y":2,"width":1400,"height":900,)"
                              R"("maximized":1,"visible":"no","decorated":null,"fullscreen":[]}})"),
            defaults);
}

TEST(WindowState, RaisesASizeBelowTheMinimumAndIgnoresWhatItCannotRead) {
  EXPECT_EQ(read_window_state(R"({"main":{"x":1,"y":2,"width":300,"height":200}})"),
            (WindowState{{1, 2, kMainWindow.min_width, kMainWindow.min_height}}));
  for (const std::string_view text :
       {"", "{}", "[]", R"({"other":{"x":1,"y":2,"width":1400,"height":900}})",
        R"({"main":{"x":1,"y":2,"width":1400}})",
        R"({"main":{"x":1.5,"y":2,"width":1400,"height":900}})",
        R"({"main":{"x":"1","y":2,"width":1400,"height":900}})",
        R"({"main":{"x":1,"y":2,"width":99999999999,"height":900}})", "{\"main\":"}) {
    EXPECT_FALSE(read_window_state(text).has_value()) << text;
  }
}

TEST(WindowState, IsKeptInTheConfigFolderAndSurvivesARestart) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("marrowin-window-state-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  const auto file = window_state_file();
  EXPECT_EQ(file, folder / "app.marrowin.desktop" / ".window-state.json");
  EXPECT_FALSE(load_window_state(file).has_value());

  const WindowState state{{10, 20, 1200, 700}, false, true, true, true};
  const mode_t umask_before = ::umask(022);
  ASSERT_TRUE(save_window_state(file, state).has_value());
  ::umask(umask_before);
  EXPECT_EQ(load_window_state(file), state);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  // Only the owner may read where the window was.
  using std::filesystem::perms;
  EXPECT_EQ(std::filesystem::status(file).permissions(), perms::owner_read | perms::owner_write);
  EXPECT_EQ(std::filesystem::status(file.parent_path()).permissions(), perms::owner_all);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace marrowin
