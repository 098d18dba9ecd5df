#include <cstdlib>
#include <filesystem>

#include "apps/desktop/src/platform/file_dialogs.h"

namespace marrowin {
namespace {

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0')
    return std::nullopt;
  return std::string(value);
}

class ScriptedFileDialogs final : public FileDialogs {
 public:
  void choose_file_to_open(const std::vector<FileFilter>&, PathChoice done) override {
    done(environment("MARROWIN_TEST_OPEN_FILE"));
  }

  // Only the last component of the proposed name is used, so a name can
  // never point outside the folder.
  void choose_file_to_save(const std::string& proposed_name, const std::vector<FileFilter>&,
                           PathChoice done) override {
    auto folder = environment("MARROWIN_TEST_SAVE_DIR");
    const auto file_name = std::filesystem::path(proposed_name).filename();
    if (!folder || file_name.empty())
      return done(std::nullopt);
    done((std::filesystem::path(*folder) / file_name).string());
  }
};

}  // namespace

std::unique_ptr<FileDialogs> make_scripted_file_dialogs() {
  return std::make_unique<ScriptedFileDialogs>();
}

}  // namespace marrowin
