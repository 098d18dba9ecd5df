// "Show file" on a desktop whose session bus has no file manager: the file's
// folder opens instead, and no D-Bus error reaches the user. The bus is a
// private one without service activation, and the program that opens
// folders is a script that writes down what it was given.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "apps/desktop/src/platform/opener.h"

namespace marrowin {
namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

std::string read_file(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// GLib reads the XDG folders once per process; CTest runs every test in a
// process of its own.
class RevealWithoutFileManager : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/marrowin-reveal-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    write_file(root_ / "bus.conf",
               "<busconfig><type>session</type><listen>unix:tmpdir=" + root_.string() +
                   "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                   "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    const std::string command =
        "dbus-daemon --fork --print-address=1 --print-pid=1 --config-file=" +
        (root_ / "bus.conf").string();
    FILE* daemon = ::popen(command.c_str(), "r");
    ASSERT_NE(daemon, nullptr);
    char address[512] = {};
    char pid[32] = {};
    const bool started = std::fgets(address, sizeof address, daemon) != nullptr &&
                         std::fgets(pid, sizeof pid, daemon) != nullptr;
    ::pclose(daemon);
    ASSERT_TRUE(started) << "dbus-daemon did not start";
    bus_pid_ = std::atoi(pid);
    std::string bus_address = address;
    bus_address.pop_back();  // the newline
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_address.c_str(), 1);
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS"})
      ::setenv(name, (root_ / "share").c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
      ::setenv(name, (root_ / "config").c_str(), 1);
    write_file(exported_file(), "%PDF-1.7\n");
  }

  void TearDown() override {
    if (bus_pid_ > 0)
      ::kill(bus_pid_, SIGTERM);
    std::error_code ignored;  // the bus may still be taking its socket away
    fs::remove_all(root_, ignored);
  }

  // A program for folders, the desktop's choice for them.
  void install_folder_program() {
    const auto script = root_ / "record-folder";
    write_file(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened_list().string() + "'\n");
    fs::permissions(script, fs::perms::owner_all);
    write_file(root_ / "share/applications/marrowin-test-folders.desktop",
               "[Desktop Entry]\nType=Application\nName=Folders\nExec=" + script.string() +
                   " %f\nMimeType=inode/directory;\n");
    write_file(root_ / "config/mimeapps.list",
               "[Default Applications]\ninode/directory=marrowin-test-folders.desktop\n");
  }

  // The program runs as a process of its own: waits for its line.
  std::string opened_folders() const {
    for (int tries = 0; tries < 100 && !fs::exists(opened_list()); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return read_file(opened_list());
  }

  fs::path exported_file() const { return root_ / "exports" / "Resume.pdf"; }
  fs::path opened_list() const { return root_ / "opened"; }

  fs::path root_;
  pid_t bus_pid_ = 0;
};

TEST_F(RevealWithoutFileManager, OpensTheFilesFolder) {
  install_folder_program();
  const auto shown = make_system_opener()->reveal(exported_file());
  ASSERT_TRUE(shown.has_value()) << shown.error();
  EXPECT_EQ(opened_folders(), (root_ / "exports").string() + "\n");
}

TEST_F(RevealWithoutFileManager, WithNothingToOpenFoldersSaysSoInPlainWords) {
  const auto shown = make_system_opener()->reveal(exported_file());
  ASSERT_FALSE(shown.has_value());
  EXPECT_TRUE(shown.error().starts_with("Couldn't show the file: ")) << shown.error();
  for (const char* dbus_word : {"GDBus", "org.freedesktop", "ServiceUnknown"})
    EXPECT_EQ(shown.error().find(dbus_word), std::string::npos) << shown.error();
}

}  // namespace
}  // namespace marrowin
